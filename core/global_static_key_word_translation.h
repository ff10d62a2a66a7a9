#pragma once

#include "core/list_kind.h"

#include <QHash>
#include <QString>

namespace vexa {

class Translation_Dict;

// Display names of the internal key words: column names, index categories,
// picture types and document types. Each name is a built-in Chinese text
// passed through the interface translation, so a language file renames
// them too. A key a table lacks is shown as the key itself.
using KeyWordTable = QHash<QString, QString>;

// Builders: the tables for a list kind, translated through `dict`. They do
// not touch the process-wide state, so they can be checked on their own.
KeyWordTable build_columns_translation(ListKind kind, const Translation_Dict &dict);
KeyWordTable build_index_translation(ListKind kind, const Translation_Dict &dict);
KeyWordTable build_extra_image_types_translation(const Translation_Dict &dict);
KeyWordTable build_extra_text_types_translation(const Translation_Dict &dict);
KeyWordTable build_extra_text_types_2_translation(const Translation_Dict &dict);

// The process-wide tables, built through translation_holder() on first use
// and then fixed for the life of the process. First use must come after
// start-up loaded the language file (no pane is built before that).
const KeyWordTable &columns_translation(ListKind kind);
const KeyWordTable &index_translation(ListKind kind);
const KeyWordTable &extra_image_types_translation();
const KeyWordTable &extra_text_types_translation();
const KeyWordTable &extra_text_types_2_translation();

// Look-ups with the fallback to the key itself.
QString column_display_name(ListKind kind, const QString &column);
QString index_display_name(ListKind kind, const QString &category);
QString image_type_display_name(const QString &type);
QString text_type_display_name(const QString &document);
QString text_type_2_display_name(const QString &document);

} // namespace vexa
