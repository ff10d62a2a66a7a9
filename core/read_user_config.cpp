/*
 * Turns a configuration file into a checked record and a record back into file text. Bytes are
 * decoded strictly, split into lines and then into key and value texts; validate_configure
 * converts each known key by its rule and puts the default in place of a missing or invalid value.
 * format_ini does the reverse for write_ini. read_configure_file ties these together at start-up,
 * where an unreadable file must be kept aside before the defaults are written to the same path.
 */
#include "core/read_user_config.h"

#include "core/text_decode.h"
#include "core/text_encoding.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace vexa {

namespace {

// Pads keys so that values line up: with the extra space after it, a value starts at column 31. A
// longer key is not cut, and that space still parts it from its value.
constexpr int key_width = 29;

QByteArray line_end()
{
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

// No value means the text breaks the key's rule; validate_configure then takes the default for
// that key alone.
std::optional<ConfigValue> convert(const QString &key, const QString &text, ListKind kind)
{
    switch (config_rule(key)) {
    case ConfigRule::Text:
        return ConfigValue::text(text);
    case ConfigRule::Encoding:
        if (encoding_known(text))
            return ConfigValue::text(text);
        return std::nullopt;
    case ConfigRule::Bool:
        // Only these two spellings count; "true" or "1" leaves the default in place.
        if (text == QLatin1String("True") || text == QLatin1String("False"))
            return ConfigValue::boolean(text == QLatin1String("True"));
        return std::nullopt;
    case ConfigRule::Int:
        if (auto n = parse_integer_setting(text))
            return ConfigValue::integer(*n);
        return std::nullopt;
    case ConfigRule::UInt:
        if (auto n = parse_integer_setting(text); n && *n >= 0)
            return ConfigValue::integer(*n);
        return std::nullopt;
    case ConfigRule::Scale:
        // A parsed number at or below 0.01 becomes 0.0 rather than the default: 0.005 gives 0.0,
        // while 1.25 stays as it is.
        if (auto d = parse_decimal_number(text))
            return ConfigValue::real(*d <= 0.01 ? 0.0 : *d);
        return std::nullopt;
    case ConfigRule::Seq:
        if (auto items = parse_quoted_sequence(text, QLatin1Char('('), QLatin1Char(')')))
            return ConfigValue::seq(*items);
        return std::nullopt;
    case ConfigRule::List:
        if (auto items = parse_quoted_sequence(text, QLatin1Char('['), QLatin1Char(']')))
            return ConfigValue::list(*items);
        return std::nullopt;
    case ConfigRule::Widths: {
        const auto entries = parse_quoted_map(text);
        if (!entries)
            return std::nullopt;
        const ColumnWidths defaults = default_column_widths(kind);
        ColumnWidths widths;
        // An unusable width takes the column's default without spoiling the other columns. With a
        // default of 80 for A, the entries A 50, B 60, A 0 come out as A 80, B 60.
        for (const RawMapEntry &entry : *entries) {
            std::optional<qint64> width = parse_whole_number(entry.value_token);
            if (!width || *width <= 0) {
                width.reset();
                for (const auto &[name, w] : defaults)
                    if (name == entry.key)
                        width = w;
            }
            if (!width)
                continue; // a column without a default width and no usable value is dropped
            bool replaced = false;
            for (auto &[name, w] : widths) {
                if (name == entry.key) {
                    w = *width; // a repeated column keeps its first place, the later value wins
                    replaced = true;
                }
            }
            if (!replaced)
                widths.append({entry.key, *width});
        }
        return ConfigValue::widths(widths);
    }
    }
    return std::nullopt;
}

} // namespace

// key and value are set only when the result is true. For "  mame_path   a b  " the key is
// "mame_path" and the value "a b": inner blanks stay, outer ones go.
bool split_config_line(const QString &line, QString &key, QString &value)
{
    // Same effect as matching ^\s*(\S+)\s+(\S.*?)\s*$, without a backtracking
    // pattern that slows to a crawl on hand-edited lines of megabytes.
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && line.at(i).isSpace())
        ++i;
    const qsizetype key_start = i;
    while (i < n && !line.at(i).isSpace())
        ++i;
    const qsizetype key_end = i;
    if (key_end == key_start)
        return false;
    while (i < n && line.at(i).isSpace())
        ++i;
    // The end is reached both by a key alone and by a key with only blanks after it.
    if (i == key_end || i == n)
        return false;
    qsizetype end = n;
    while (end > i && line.at(end - 1).isSpace())
        --end;
    key = line.mid(key_start, key_end - key_start);
    value = line.mid(i, end - i);
    return true;
}

namespace {

// The pairs of a file's text; nothing when the text is no UTF-8.
std::optional<QHash<QString, QString>> parse_ini_checked(const QByteArray &bytes)
{
    const auto text = decode_strict(strip_utf8_bom(bytes), QStringLiteral("utf-8"));
    if (!text)
        return std::nullopt;
    QHash<QString, QString> raw;
    QString key;
    QString value;
    for (const QString &line : split_lines(*text)) {
        // A repeated key keeps its last value. There is no comment syntax: a line such as "# some
        // note" yields the key "#", which validate_configure passes over unless the defaults list
        // it.
        if (split_config_line(line, key, value))
            raw.insert(key, value);
    }
    return raw;
}

} // namespace

QHash<QString, QString> parse_ini(const QByteArray &bytes)
{
    return parse_ini_checked(bytes).value_or(QHash<QString, QString>());
}

std::optional<QHash<QString, QString>> read_ini_checked(const QString &path)
{
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return std::nullopt;
    return parse_ini_checked(bytes);
}

QHash<QString, QString> read_ini(const QString &path)
{
    return read_ini_checked(path).value_or(QHash<QString, QString>());
}

QString keep_unreadable_file(const QString &path)
{
    // A name of its own, so an older kept file is never replaced.
    QString kept = path + QStringLiteral(".bad");
    // Tries .bad, then .bad.2 up to .bad.999, and gives up with an empty name when all of these
    // are taken.
    for (int n = 2; QFileInfo::exists(kept); ++n) {
        if (n > 999)
            return {};
        kept = path + QStringLiteral(".bad.%1").arg(n);
    }
    // Neither call replaces an existing file. When the copy succeeds after a failed rename, the
    // original stays in place for the caller to write over.
    if (QFile::rename(path, kept) || QFile::copy(path, kept))
        return kept;
    return {};
}

ConfigRecord validate_configure(const QHash<QString, QString> &raw, const ConfigDefaults &defaults,
                                ListKind kind)
{
    ConfigRecord live;
    // Going by the defaults' order, not by the file, gives each listed key a value and drops keys
    // the defaults do not list, so a later save of this record leaves those out.
    for (const QString &key : defaults.order) {
        std::optional<ConfigValue> value;
        if (const auto it = raw.constFind(key); it != raw.constEnd())
            value = convert(key, it.value(), kind);
        live.set(key, value ? *value : defaults.values.value(key));
    }
    return live;
}

// A missing, unreadable or undecodable file gives an empty map here and so the defaults, with no
// sign of which it was.
ConfigRecord get_configure_file_value(const QString &path, const ConfigDefaults &defaults, ListKind kind)
{
    return validate_configure(read_ini(path), defaults, kind);
}

QByteArray format_ini(const ConfigRecord &record, const QStringList &order)
{
    QStringList keys = order;
    QStringList others;
    for (auto it = record.values().constBegin(); it != record.values().constEnd(); ++it)
        if (!order.contains(it.key()))
            others.append(it.key());
    // A hash has no fixed iteration order, so sorting keeps these lines in the same place from one
    // save to the next.
    others.sort();
    keys += others;

    // The UTF-8 byte-order mark, which parse_ini_checked strips again on reading.
    QByteArray out("\xEF\xBB\xBF");
    for (const QString &key : keys) {
        if (!record.contains(key))
            continue;
        out += key.leftJustified(key_width, QLatin1Char(' ')).toUtf8();
        out += ' ';
        out += record.value(key).notation().toUtf8();
        out += line_end();
    }
    return out;
}

bool write_ini(const QString &path, const ConfigRecord &record, const QStringList &order)
{
    return write_file_atomically(path, format_ini(record, order));
}

namespace {

const QHash<QString, qint64> &switch_fallbacks()
{
    static const QHash<QString, qint64> fallbacks = {
        {QStringLiteral("tk_scaling_use_flag"), 0},
        {QStringLiteral("use_colour_flag"), 0},
        {QStringLiteral("extra_delay_time_use_flag"), 1},
        {QStringLiteral("extra_image_search_file_first"), 1},
        {QStringLiteral("extra_image_keep_aspect_ratio"), 0},
        {QStringLiteral("extra_image_keep_aspect_ratio_2"), 0},
    };
    return fallbacks;
}

} // namespace

std::optional<qint64> switch_fallback(const QString &key)
{
    if (const auto it = switch_fallbacks().constFind(key); it != switch_fallbacks().constEnd())
        return *it;
    return std::nullopt;
}

void mend_switches(ConfigRecord &record)
{
    // The loop walks the fallback table, not the record, so setting values cannot upset it. If
    // both hold 5, use_colour_flag becomes 0 and extra_delay_time_use_flag becomes 1; absent keys
    // are not added.
    for (auto it = switch_fallbacks().constBegin(); it != switch_fallbacks().constEnd(); ++it) {
        const qint64 value = record.number(it.key());
        if (record.contains(it.key()) && value != 0 && value != 1)
            record.set(it.key(), ConfigValue::integer(it.value()));
    }
}

ConfigureFile read_configure_file(const QString &path, ListKind kind, Platform platform)
{
    const ConfigDefaults defaults = get_configure_file_default_value(kind, platform);
    ConfigureFile result;
    result.defaults = ConfigRecord(defaults.values);
    result.order = defaults.order;
    result.found = ConfigureFile::Found::Made;
    if (QFileInfo(path).isFile()) {
        if (const auto raw = read_ini_checked(path)) {
            result.live = validate_configure(*raw, defaults, kind);
            mend_switches(result.live);
            result.found = ConfigureFile::Found::Read;
            return result;
        }
        // Every setting falls back to its default, and the next save
        // replaces the file: keep what the user wrote beside it first.
        result.kept_as = keep_unreadable_file(path);
        if (result.kept_as.isEmpty()) {
            std::fprintf(stderr, "configuration file cannot be read, default settings are used; it could not be kept: %s\n",
                         qPrintable(path));
            // The defaults stay in memory only, because writing them would destroy the one copy of
            // the user's text.
            result.found = ConfigureFile::Found::NotKept;
            result.live = result.defaults;
            return result;
        }
        std::fprintf(stderr, "configuration file cannot be read, default settings are used; it is kept as %s\n",
                     qPrintable(result.kept_as));
        result.found = ConfigureFile::Found::KeptAside;
    }
    // Reached only when no regular file was at the path or its content has been kept aside, so no
    // user text is lost by writing.
    write_ini(path, result.defaults, result.order);
    result.live = result.defaults;
    return result;
}

} // namespace vexa
