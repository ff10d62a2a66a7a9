#pragma once

#include "core/list_kind.h"

#include <QString>

namespace vexa::filepath {

// Every path is relative to the program folder, which start-up makes the
// current folder before anything reads or writes a file.

QString source_folder();          // vexa_source
QString images_folder();          // vexa_source/images
QString ui_translation_folder();  // vexa_source/ui_translation
QString image(const QString &file_name);

QString working_folder();         // .vexa
QString out_folder();
QString themes_folder();
QString emu_folder();
QString emu_sl_folder();
QString emu_source_folder();
QString docs_folder();
QString out_txt();
QString roms_xml();
QString roms_sl_xml();

QString config_file(ListKind kind);
QString cache_data(ListKind kind);
QString cache_available(ListKind kind);
// What the ROM audit needs of MAME's list, and the last audit's results.
QString cache_audit(ListKind kind);
QString cache_audit_results(ListKind kind);
QString hide_list(ListKind kind);
QString hide_list_all(ListKind kind);
QString translation_file(ListKind kind);
// The list export that MAME writes during the first run.
QString list_xml(ListKind kind);

// Document index caches; `document` is one of the document types
// ("history.xml", "history.dat", "sysinfo.dat", ...).
QString document_index_cache(ListKind kind, const QString &document);

} // namespace vexa::filepath
