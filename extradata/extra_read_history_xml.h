#pragma once

#include "core/global_variable.h"
#include "core/list_kind.h"

#include <QString>

#include <optional>

// history.xml: "entry" elements, each naming machines in "systems"
// ("system name=…") and software items in "software" ("item list=… name=…"),
// with the history in "text". A machine is found by its short name, a
// software item by "list name".
namespace vexa::extra_read_history_xml {

// The text of the first entry naming `id`, parsing the file from its start
// one entry at a time; empty for an entry without text; nothing when no
// entry names it before the end or a parse error.
std::optional<QString> getinfo(const QString &path, const QString &id, ListKind kind);

// The text of the entry that begins at `position`, only if that entry names
// `id`; nothing otherwise (a stale position never gives another entry's text).
std::optional<QString> getinfo_by_index(const QString &path, const QString &id, qint64 position, ListKind kind);

// Both maps of one pass: id → position of the entry that names it (the last
// entry wins). An entry's position is 0 for the first and otherwise the
// start of the line after the previous entry's end tag.
struct History_xml_index
{
    DocumentIndex machines;
    DocumentIndex software;
};
std::optional<History_xml_index> get_both_indexes(const QString &path, QString *error = nullptr);

// The map for the list kind; nothing when the file cannot be parsed.
std::optional<DocumentIndex> get_index(const QString &path, ListKind kind, QString *error = nullptr);

} // namespace vexa::extra_read_history_xml
