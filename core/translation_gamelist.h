#pragma once

// Game-name translations are applied to the data set's rows; that is the
// design, so this module reads the data room's row type.
#include "data/machine_dict.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexa::translation_gamelist {

// Game-name translation files: one "id<TAB>translated name" per line.

// Parses the decoded text of a file into id (trimmed, lower-cased) →
// translated name (trimmed). Each line is trimmed; the id is the text before
// the first tab, the name runs to the next tab or the line end; both must be
// non-empty. Lines without a tab are skipped and a later line for the same
// id wins.
QHash<QString, QString> parse_translation_text(const QString &text);

// Reads a file. Without an encoding (or with a UTF-8 name) the file is UTF-8
// with an optional byte-order mark and a byte that is not valid UTF-8
// becomes a "\xNN" escape; with another encoding the bytes must all be valid
// in it. No value when the file cannot be read or decoded.
std::optional<QHash<QString, QString>> read_translation_file(const QString &path,
                                                             const QString &encoding = QString());

// Writes the table into the rows' "translation" column: a row whose id the
// table has gets the table's name, every other row its "description", so a
// new table replaces all earlier translations. Without a "description"
// column nothing changes; without a "translation" column one is appended to
// `columns` and to every row. The rows keep their order, but they are
// rebuilt with a new text pool: text references (StrRef) and QString
// references taken from the old rows are no longer valid afterwards.
void add_translation(const QHash<QString, QString> &table, MachineDict &rows, QStringList &columns);

// How many of the table's ids are ids of the rows.
int count_known_ids(const QHash<QString, QString> &table, const MachineDict &rows);

} // namespace vexa::translation_gamelist
