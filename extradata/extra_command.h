#pragma once

#include "core/global_variable.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// command.dat: the move lists of machines, one entry per "$info=" header up
// to the next header, its moves in "$cmd" … "$end" blocks and written with
// symbol codes ("_2_3_6_P") that are replaced by display texts ("↓↘→拳").
namespace vexa::extra_command {

// Section number (1, 2, …) → the section's lines, each with its line end.
using Move_list = QMap<int, QStringList>;

std::optional<Move_list> get_content_by_file_name(const QString &path, const QString &id);
std::optional<Move_list> get_content_by_file_name_use_index(const QString &path, const QString &id,
                                                           qint64 position);
// Machine name → position of its header line; also serves
// command_english.dat.
std::optional<DocumentIndex> get_index(const QString &path);

// The lines with every symbol code replaced, code after code in table order.
QStringList command_replace(const QStringList &lines);
// One section per "$cmd" block (markers may be indented); a block without
// lines uses up its number but makes no section. Nothing when no section
// has lines.
std::optional<Move_list> command_format(const QStringList &lines);

} // namespace vexa::extra_command
