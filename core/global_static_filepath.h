#pragma once

#include "core/list_kind.h"

#include <QString>

namespace vexa::filepath {

// Every path is relative to the current folder, which start-up chooses
// (the program folder, or the user's data folder for a program that cannot
// write beside itself) before anything reads or writes a file; the shipped
// data and the working folder may then be absolute paths elsewhere.

// The two folders start-up chose (see FolderLayout); until then
// "vexa_source" and ".vexa".
void use_folders(const QString &source, const QString &working);

QString source_folder();          // vexa_source
QString images_folder();          // vexa_source/images
QString ui_translation_folder();  // vexa_source/ui_translation
QString image(const QString &file_name);
QString manual_folder();          // vexa_source/docs: the users' manual, made at build time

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

// A file of the shipped data named in a setting as "vexa_source/...", the
// form a program beside its data stores: found in the shipped data wherever
// it is. Other settings come back as they are.
QString shipped_file(const QString &setting);
// The "vexa_source/..." form of a chosen file inside the shipped data, so a
// setting stays true wherever the data is; empty for a file elsewhere.
QString setting_for_shipped_file(const QString &path);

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
