/*
 * Splits a machine's entry into sections by its headings instead of by its blocks. The lines of
 * all blocks are first joined into one list, with symbol codes already replaced, and that list is
 * then cut wherever a heading stands directly above a rule.
 */
#include "extradata/extra_command_english.h"

#include "extradata/extra_dat_entry.h"

namespace vexa::extra_command_english {

namespace {

// "- " then at least one character, then " -", from the start of the line.
bool looks_like_heading(const QString &line)
{
    if (!line.startsWith(QLatin1String("- ")))
        return false;
    // The search starts at index 3 so that index 2 holds at least one character: "- A -" matches,
    // "- -" does not. Text after the closing dash is accepted, which is why the caller also asks
    // for a rule below.
    const qsizetype close = line.indexOf(QLatin1String(" -"), 3);
    return close >= 0 && !QStringView(line).first(close).contains(QLatin1Char('\n'));
}

bool is_rule(const QString &line)
{
    static const QChar bar(0x2500);
    // The size includes the line end, so seven bars and an LF pass this test but fail at the
    // eighth character.
    if (line.size() < 8)
        return false;
    for (int i = 0; i < 8; ++i)
        if (line.at(i) != bar)
            return false;
    return true;
}

std::optional<Move_list> sections_of(const std::optional<QStringList> &lines)
{
    if (!lines)
        return std::nullopt;
    const std::optional<QStringList> moves = command_format_1(extra_command::command_replace(*lines));
    if (!moves)
        return std::nullopt;
    return command_format_2(*moves);
}

} // namespace

std::optional<Move_list> get_content_by_file_name(const QString &path, const QString &id)
{
    return sections_of(dat::scan_machine_entry(path, id, dat::Scan_stop::Next_header));
}

std::optional<Move_list> get_content_by_file_name_use_index(const QString &path, const QString &id, qint64 position)
{
    return sections_of(dat::read_machine_entry_at(path, id, position));
}

std::optional<QStringList> command_format_1(const QStringList &lines)
{
    QStringList moves;
    bool inside = false;
    for (const QString &line : lines) {
        // Blocks only switch collecting on and off here; their borders leave no trace in the
        // result, so a section may run across several of them.
        if (line.startsWith(QLatin1String("$cmd"))) {
            inside = true;
            continue;
        }
        if (line.startsWith(QLatin1String("$end"))) {
            inside = false;
            continue;
        }
        if (inside)
            moves << line;
    }
    if (moves.isEmpty())
        return std::nullopt;
    return moves;
}

Move_list command_format_2(const QStringList &lines)
{
    Move_list sections;
    int number = 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (i > 0 && looks_like_heading(line) && i + 1 < lines.size() && is_rule(lines.at(i + 1)))
            ++number;
        // The heading is stored in the section it opens, so no number is ever left without lines.
        sections[number] << line;
    }
    return sections;
}

} // namespace vexa::extra_command_english
