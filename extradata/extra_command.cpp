/*
 * Turns the raw lines of a machine's entry into numbered sections of readable moves. Both readers,
 * by scan or by indexed position, feed the same steps: symbol codes are replaced first, then the
 * lines are split at their markers. An entry that was not found and one without moves both come
 * out as nothing.
 */
#include "extradata/extra_command.h"

#include "extradata/extra_command_symbols.h"
#include "extradata/extra_dat_entry.h"

namespace vexa::extra_command {

namespace {

bool marker_after_blanks(const QString &line, QLatin1StringView marker)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    // For a line of blanks only, `i` equals the size; the slice is then empty and matches no
    // marker.
    return QStringView(line).sliced(i).startsWith(marker);
}

std::optional<Move_list> sections_of(const std::optional<QStringList> &lines)
{
    if (!lines)
        return std::nullopt;
    return command_format(command_replace(*lines));
}

} // namespace

std::optional<Move_list> get_content_by_file_name(const QString &path, const QString &id)
{
    // An entry can hold several blocks, each with its own "$end", so reading must go on to the
    // next header; stopping at the first end line would lose the later blocks.
    return sections_of(dat::scan_machine_entry(path, id, dat::Scan_stop::Next_header));
}

std::optional<Move_list> get_content_by_file_name_use_index(const QString &path, const QString &id, qint64 position)
{
    return sections_of(dat::read_machine_entry_at(path, id, position));
}

std::optional<DocumentIndex> get_index(const QString &path)
{
    return dat::build_machine_index(path);
}

QStringList command_replace(const QStringList &lines)
{
    QStringList replaced = lines;
    // The skip relies on each code in the table containing one of these three characters; a code
    // without them would stay unreplaced in most lines. Later codes also search the text put in by
    // earlier ones.
    for (QString &line : replaced) {
        // Most lines of a move list are plain text; only lines with a code
        // character are worth the walk through the table.
        if (!line.contains(QLatin1Char('_')) && !line.contains(QLatin1Char('^')) && !line.contains(QLatin1Char('@')))
            continue;
        for (const auto &[code, text] : replace_dict())
            line.replace(code, text);
    }
    return replaced;
}

std::optional<Move_list> command_format(const QStringList &lines)
{
    Move_list sections;
    int number = 0;
    bool inside = false;
    for (const QString &line : lines) {
        // A new "$cmd" starts the next section even if the last block was never closed.
        if (marker_after_blanks(line, QLatin1StringView("$cmd"))) {
            inside = true;
            ++number;
            continue;
        }
        if (!inside)
            continue;
        if (marker_after_blanks(line, QLatin1StringView("$end"))) {
            inside = false;
            continue;
        }
        // The map entry is made by the first line stored. Three blocks of which the second is
        // empty therefore give sections 1 and 3.
        sections[number] << line;
    }
    if (sections.isEmpty())
        return std::nullopt;
    return sections;
}

} // namespace vexa::extra_command
