#pragma once

#include "extradata/extra_command.h"

// command_english.dat: the same entries and symbol codes as command.dat,
// with "$cmd" and "$end" at the very start of their lines; its sections are
// marked by a heading ("- SPECIAL MOVES -") over a line of at least eight
// box-drawing "─".
namespace vexa::extra_command_english {

using extra_command::Move_list;

std::optional<Move_list> get_content_by_file_name(const QString &path, const QString &id);
std::optional<Move_list> get_content_by_file_name_use_index(const QString &path, const QString &id,
                                                           qint64 position);

// Every line inside "$cmd" … "$end" blocks, in one list; nothing if none.
std::optional<QStringList> command_format_1(const QStringList &lines);
// Section 1 starts with the first line; each later heading starts the next.
Move_list command_format_2(const QStringList &lines);

} // namespace vexa::extra_command_english
