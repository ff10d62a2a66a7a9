#include "extradata/extra_dat_entry.h"

#include "extradata/extra_line_reader.h"

#include <cctype>

namespace vexa::dat {

namespace {

using Line = Dat_line_reader::Line;

bool is_comment(const Line &line)
{
    return line.bytes.startsWith('#');
}

QString decode(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

// The line as the viewer inserts it: its text and, when it had one, an LF.
QString with_end(const Line &line)
{
    QString text = decode(line.bytes);
    if (line.has_end)
        text += QLatin1Char('\n');
    return text;
}

// Only a line whose first non-blank is "$" can be a header; a line that
// starts with a multi-byte character is decoded to see whether that
// character is a blank. Spares the decoding of every text line.
bool may_be_header(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == ' ' || u == '\t' || u == '\r' || u == '\v' || u == '\f')
            continue;
        if (u == '$')
            return true;
        if (u < 0x80)
            return false;
        return decode(bytes).trimmed().startsWith(QLatin1Char('$'));
    }
    return false;
}

bool is_ascii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The index building of a plain ASCII header line, without decoding it:
// the blanks QString::trimmed() removes are the ASCII ones here, so this
// finds the same names as the decoded path, at a fraction of the cost of
// one string per line (an index build meets tens of thousands of headers).
void add_ascii_info_names(DocumentIndex &index, QByteArrayView bytes, qint64 start)
{
    static const QByteArrayView head("$info=");
    const QByteArrayView stripped = bytes.trimmed();
    if (!stripped.startsWith(head))
        return;
    QByteArrayView names = stripped.sliced(head.size());
    if (names.isEmpty() || std::isspace(static_cast<unsigned char>(names.front())))
        return;
    while (!names.isEmpty()) {
        const qsizetype comma = names.indexOf(',');
        const QByteArrayView key = (comma < 0 ? names : names.first(comma)).trimmed();
        if (!key.isEmpty())
            index.insert(QString::fromLatin1(key), start);
        if (comma < 0)
            break;
        names = names.sliced(comma + 1);
    }
}

QStringView trimmed_end(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.first(n);
}

// The names part after the "=" at `equals`, when it begins with a non-blank.
std::optional<QStringView> names_after(QStringView line, qsizetype equals)
{
    const QStringView rest = line.sliced(equals + 1);
    if (rest.isEmpty() || rest.front().isSpace())
        return std::nullopt;
    return trimmed_end(rest);
}

bool names_contain(QStringView names, const QString &wanted, bool trim)
{
    for (const QStringView name : names.tokenize(QLatin1Char(','))) {
        if ((trim ? name.trimmed() : name) == wanted)
            return true;
    }
    return false;
}

bool starts_after_blanks(const QString &line, QLatin1StringView marker)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    return QStringView(line).sliced(i).startsWith(marker);
}

// A software id splits at its first blank into list and software name.
bool split_software_id(const QString &id, QString &list, QString &name)
{
    const qsizetype blank = id.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    list = id.left(blank);
    name = id.mid(blank + 1);
    return true;
}

// The lines after the first header `matches` accepts, up to the first line
// `ends` accepts (which is left out), reading the file as text from its
// start; comments are passed over. Nothing when no header matches.
template<typename Matches, typename Ends>
std::optional<Lines> scan_entry(const QString &path, Matches matches, Ends ends)
{
    Dat_line_reader reader(Dat_line_reader::Line_ends::Universal);
    if (!reader.open(path))
        return std::nullopt;
    Line line;
    bool found = false;
    Lines lines;
    while (reader.next(line)) {
        if (line.overlong || is_comment(line))
            continue;
        if (!found) {
            found = matches(line.bytes);
            continue;
        }
        if (ends(line.bytes))
            break;
        lines << with_end(line);
    }
    if (!found)
        return std::nullopt;
    return lines;
}

// Walks the lines from `position` as index reading sees them (only LF ends
// a line; comments are passed over) and hands each to `visit`, with the
// line's text without surrounding blanks when it may be a header (empty
// otherwise), until `visit` returns false. False when the file cannot be
// opened at that position.
template<typename Visit>
bool walk_from(const QString &path, qint64 position, Visit visit)
{
    Dat_line_reader reader;
    if (!reader.open(path, position))
        return false;
    Line line;
    while (reader.next(line)) {
        if (line.overlong || is_comment(line))
            continue;
        const QString stripped = may_be_header(line.bytes) ? decode(line.bytes).trimmed() : QString();
        if (!visit(line, stripped))
            break;
    }
    return true;
}

// Hands every line that may be a header to `take`, which files its names
// in the index; nothing when the file cannot be read to its end.
template<typename Take>
std::optional<DocumentIndex> index_headers(const QString &path, Take take)
{
    Dat_line_reader reader;
    if (!reader.open(path))
        return std::nullopt;
    DocumentIndex index;
    Line line;
    while (reader.next(line)) {
        if (!line.overlong && may_be_header(line.bytes))
            take(index, line);
    }
    if (reader.failed())
        return std::nullopt;
    return index;
}

} // namespace

std::optional<QStringView> info_names(QStringView line)
{
    static const QLatin1StringView head("$info=");
    if (!line.startsWith(head))
        return std::nullopt;
    return names_after(line, head.size() - 1);
}

std::optional<Software_header> software_header(QStringView line)
{
    if (!line.startsWith(QLatin1Char('$')))
        return std::nullopt;
    for (qsizetype equals = line.lastIndexOf(QLatin1Char('=')); equals >= 2;
         equals = line.lastIndexOf(QLatin1Char('='), equals - 1)) {
        if (const std::optional<QStringView> names = names_after(line, equals))
            return Software_header{line.sliced(1, equals - 1), *names};
    }
    return std::nullopt;
}

std::optional<Lines> scan_machine_entry(const QString &path, const QString &id, Scan_stop stop)
{
    if (id.isEmpty())
        return std::nullopt;
    static const QByteArrayView info("$info=");
    const auto names_id = [&id](QByteArrayView bytes) {
        if (!bytes.startsWith(info))
            return false;
        const QString text = decode(bytes);
        const std::optional<QStringView> names = info_names(text);
        return names && names_contain(*names, id, false);
    };
    const auto ends = [stop](QByteArrayView bytes) {
        if (stop == Scan_stop::End_line)
            return bytes.startsWith("$end");
        return bytes.startsWith(info) && info_names(decode(bytes)).has_value();
    };
    return scan_entry(path, names_id, ends);
}

std::optional<Lines> read_machine_entry_at(const QString &path, const QString &id, qint64 position)
{
    if (id.isEmpty())
        return std::nullopt;
    bool found = false;
    Lines lines;
    const bool opened = walk_from(path, position, [&](const Line &line, const QString &stripped) {
        if (const std::optional<QStringView> names = info_names(stripped)) {
            // The next header ends the entry; a first header of another
            // name means the position is stale.
            if (found || !names_contain(*names, id, true))
                return false;
            found = true;
            return true;
        }
        if (found)
            lines << with_end(line);
        return true;
    });
    if (!opened || !found)
        return std::nullopt;
    return lines;
}

std::optional<Lines> scan_software_entry(const QString &path, const QString &id)
{
    QString list;
    QString name;
    if (!split_software_id(id, list, name))
        return std::nullopt;
    const QString head = QLatin1Char('$') + list + QLatin1Char('=');
    const QByteArray head_bytes = head.toUtf8();
    const auto names_item = [&](QByteArrayView bytes) {
        if (!bytes.startsWith(head_bytes))
            return false;
        const QString text = decode(bytes);
        const std::optional<QStringView> names = names_after(text, head.size() - 1);
        return names && names_contain(*names, name, false);
    };
    return scan_entry(path, names_item, [](QByteArrayView bytes) { return bytes.startsWith("$end"); });
}

std::optional<Lines> read_software_entry_at(const QString &path, const QString &id, qint64 position)
{
    QString list;
    QString name;
    if (!split_software_id(id, list, name))
        return std::nullopt;
    bool found = false;
    Lines lines;
    const bool opened = walk_from(path, position, [&](const Line &line, const QString &stripped) {
        if (const std::optional<Software_header> header = software_header(stripped)) {
            if (!found && header->list == list && names_contain(header->names, name, false))
                found = true;
            return true;
        }
        if (found)
            lines << with_end(line);
        return !line.bytes.startsWith("$end");
    });
    if (!opened || !found)
        return std::nullopt;
    return lines;
}

std::optional<DocumentIndex> build_machine_index(const QString &path)
{
    return index_headers(path, [](DocumentIndex &index, const Line &line) {
        if (is_ascii(line.bytes)) {
            add_ascii_info_names(index, line.bytes, line.start);
            return;
        }
        const QString stripped = decode(line.bytes).trimmed();
        const std::optional<QStringView> names = info_names(stripped);
        if (!names)
            return;
        for (const QStringView part : names->tokenize(QLatin1Char(','))) {
            const QStringView key = part.trimmed();
            if (!key.isEmpty())
                index.insert(key.toString(), line.start);
        }
    });
}

std::optional<DocumentIndex> build_software_index(const QString &path)
{
    return index_headers(path, [](DocumentIndex &index, const Line &line) {
        const QString stripped = decode(line.bytes).trimmed();
        const std::optional<Software_header> header = software_header(stripped);
        if (!header || header->list == QLatin1String("info"))
            return;
        const QString prefix = header->list.toString() + QLatin1Char(' ');
        for (const QStringView part : header->names.tokenize(QLatin1Char(','))) {
            if (!part.isEmpty())
                index.insert(prefix + part.toString(), line.start);
        }
    });
}

std::optional<Lines> bio_block(const Lines &lines)
{
    Lines taken;
    bool inside = false;
    for (const QString &line : lines) {
        if (!inside) {
            inside = line.startsWith(QLatin1String("$bio"));
            continue;
        }
        if (line.startsWith(QLatin1String("$end")))
            break;
        taken << line;
    }
    if (taken.isEmpty())
        return std::nullopt;
    return taken;
}

std::optional<Lines> mame_or_drv_block(const Lines &lines)
{
    Lines taken;
    bool inside = false;
    for (const QString &line : lines) {
        if (!inside) {
            inside = starts_after_blanks(line, QLatin1StringView("$mame"))
                     || starts_after_blanks(line, QLatin1StringView("$drv"));
            continue;
        }
        if (starts_after_blanks(line, QLatin1StringView("$end")))
            break;
        taken << line;
    }
    if (taken.isEmpty())
        return std::nullopt;
    return taken;
}

std::optional<Lines> all_mame_blocks(const Lines &lines)
{
    Lines taken;
    bool inside = false;
    for (const QString &line : lines) {
        if (starts_after_blanks(line, QLatin1StringView("$mame")))
            inside = true;
        else if (starts_after_blanks(line, QLatin1StringView("$end")))
            inside = false;
        else if (inside)
            taken << line;
    }
    if (taken.isEmpty())
        return std::nullopt;
    return taken;
}

} // namespace vexa::dat
