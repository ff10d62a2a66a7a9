#include "core/read_user_config.h"

#include "core/text_decode.h"
#include "core/text_encoding.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace vexa {

namespace {

constexpr int key_width = 29;

QByteArray line_end()
{
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

// Whole numbers as the integer keys accept them: either sign, a decimal
// fraction truncated toward zero, True and False as 1 and 0.
std::optional<qint64> read_integer(const QString &text)
{
    if (text == QLatin1String("True"))
        return 1;
    if (text == QLatin1String("False"))
        return 0;
    if (auto n = parse_whole_number(text))
        return n;
    if (auto d = parse_decimal_number(text)) {
        const double t = std::trunc(*d);
        if (std::fabs(t) < 9.0e18)
            return static_cast<qint64>(t);
    }
    return std::nullopt;
}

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
        if (text == QLatin1String("True") || text == QLatin1String("False"))
            return ConfigValue::boolean(text == QLatin1String("True"));
        return std::nullopt;
    case ConfigRule::Int:
        if (auto n = read_integer(text))
            return ConfigValue::integer(*n);
        return std::nullopt;
    case ConfigRule::UInt:
        if (auto n = read_integer(text); n && *n >= 0)
            return ConfigValue::integer(*n);
        return std::nullopt;
    case ConfigRule::Scale:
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
    if (i == key_end || i == n)
        return false;
    qsizetype end = n;
    while (end > i && line.at(end - 1).isSpace())
        --end;
    key = line.mid(key_start, key_end - key_start);
    value = line.mid(i, end - i);
    return true;
}

QHash<QString, QString> parse_ini(const QByteArray &bytes)
{
    QHash<QString, QString> raw;
    const auto text = decode_strict(strip_utf8_bom(bytes), QStringLiteral("utf-8"));
    if (!text)
        return raw;
    QString key;
    QString value;
    for (const QString &line : split_lines(*text)) {
        if (split_config_line(line, key, value))
            raw.insert(key, value);
    }
    return raw;
}

QHash<QString, QString> read_ini(const QString &path)
{
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return {};
    return parse_ini(bytes);
}

ConfigRecord validate_configure(const QHash<QString, QString> &raw, const ConfigDefaults &defaults,
                                ListKind kind)
{
    ConfigRecord live;
    for (const QString &key : defaults.order) {
        std::optional<ConfigValue> value;
        if (const auto it = raw.constFind(key); it != raw.constEnd())
            value = convert(key, it.value(), kind);
        live.set(key, value ? *value : defaults.values.value(key));
    }
    return live;
}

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
    others.sort();
    keys += others;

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

ConfigureFile read_configure_file(const QString &path, ListKind kind, Platform platform)
{
    const ConfigDefaults defaults = get_configure_file_default_value(kind, platform);
    ConfigureFile result;
    result.defaults = ConfigRecord(defaults.values);
    result.order = defaults.order;
    if (QFileInfo(path).isFile()) {
        result.live = get_configure_file_value(path, defaults, kind);
    } else {
        write_ini(path, result.defaults, result.order);
        result.live = result.defaults;
    }
    return result;
}

} // namespace vexa
