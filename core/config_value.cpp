/*
 * Holds one setting as a tagged value and converts between that value and its written form. The
 * factories set the tag and the one field that matches it; the to_ readers branch on the tag and
 * answer a mismatch with a fallback, not an error. notation() writes with quote_item() and
 * shortest_real_text(), and the parse functions read text back, sequences and maps through
 * LiteralScanner. A parser returns an empty optional when the text does not fit, which leaves the
 * choice of fallback to its caller.
 */
#include "core/config_value.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vexa {

ConfigValue ConfigValue::text(const QString &value)
{
    ConfigValue v(Kind::Text);
    v.text_ = value;
    return v;
}

ConfigValue ConfigValue::boolean(bool value)
{
    ConfigValue v(Kind::Bool);
    v.bool_ = value;
    return v;
}

ConfigValue ConfigValue::integer(qint64 value)
{
    ConfigValue v(Kind::Int);
    v.int_ = value;
    return v;
}

ConfigValue ConfigValue::real(double value)
{
    ConfigValue v(Kind::Real);
    v.real_ = value;
    return v;
}

ConfigValue ConfigValue::seq(const QStringList &items)
{
    ConfigValue v(Kind::Seq);
    v.items_ = items;
    return v;
}

ConfigValue ConfigValue::list(const QStringList &items)
{
    ConfigValue v(Kind::List);
    v.items_ = items;
    return v;
}

ConfigValue ConfigValue::widths(const ColumnWidths &widths)
{
    ConfigValue v(Kind::Widths);
    v.widths_ = widths;
    return v;
}

QString ConfigValue::to_text() const
{
    return kind_ == Kind::Text ? text_ : notation();
}

bool ConfigValue::to_bool() const
{
    switch (kind_) {
    case Kind::Bool: return bool_;
    case Kind::Int: return int_ != 0;
    case Kind::Real: return real_ != 0;
    case Kind::Text: {
        // Switch keys kept as text hold "0" and "1". A hand edit is read as
        // the whole-number keys are: "True" and "False", a fraction cut
        // toward zero; on when not 0. Any other text is no number, and the
        // switches' default is on.
        const QString t = text_.trimmed();
        if (t.isEmpty())
            return false;
        if (const auto n = parse_integer_setting(t))
            return *n != 0;
        return true;
    }
    default: return !items_.isEmpty() || !widths_.isEmpty();
    }
}

qint64 ConfigValue::to_int() const
{
    switch (kind_) {
    case Kind::Int: return int_;
    case Kind::Bool: return bool_ ? 1 : 0;
    case Kind::Real: return static_cast<qint64>(real_);
    // "1.9" and "True" both read as 1. A text that is no number gives 0, where to_bool() takes the
    // same text as on.
    case Kind::Text: return parse_integer_setting(text_.trimmed()).value_or(0);
    default: return 0;
    }
}

double ConfigValue::to_real() const
{
    switch (kind_) {
    case Kind::Real: return real_;
    case Kind::Int: return static_cast<double>(int_);
    case Kind::Bool: return bool_ ? 1 : 0;
    case Kind::Text: return parse_decimal_number(text_.trimmed()).value_or(0);
    default: return 0;
    }
}

QString quote_item(const QString &item)
{
    // Single quotes unless the text holds one and no double quote, as the
    // familiar literal notation does.
    const bool has_single = item.contains(QLatin1Char('\''));
    // The text it's is written "it's", with no escape needed; a text with both kinds of quote goes
    // in single quotes and has its single quotes escaped below.
    const QChar quote = has_single && !item.contains(QLatin1Char('"')) ? QLatin1Char('"')
                                                                        : QLatin1Char('\'');
    QString out;
    out.reserve(item.size() + 2);
    out += quote;
    for (const QChar c : item) {
        // The backslash is escaped as well, or quoted() would drop it on reading: a\b is written
        // 'a\\b'.
        if (c == QLatin1Char('\\') || c == quote)
            out += QLatin1Char('\\');
        out += c;
    }
    out += quote;
    return out;
}

QString shortest_real_text(double value)
{
    // A whole value is written without a fraction, so 2.0 gives "2". The 1e15 limit keeps the cast
    // inside qint64; larger values, and infinity, go to the general format.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ConfigValue::notation() const
{
    switch (kind_) {
    case Kind::Text: return text_;
    case Kind::Bool: return bool_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int: return QString::number(int_);
    case Kind::Real: return shortest_real_text(real_);
    case Kind::Seq:
    case Kind::List: {
        QStringList quoted;
        for (const QString &item : items_)
            quoted.append(quote_item(item));
        QString body = quoted.join(QStringLiteral(", "));
        if (kind_ == Kind::Seq) {
            // The comma marks a one-item sequence, ('a',), as Python's tuple notation does;
            // parse_quoted_sequence() reads it with or without.
            if (items_.size() == 1)
                body += QLatin1Char(',');
            return QLatin1Char('(') + body + QLatin1Char(')');
        }
        return QLatin1Char('[') + body + QLatin1Char(']');
    }
    case Kind::Widths: {
        QStringList entries;
        for (const auto &[name, width] : widths_)
            entries.append(quote_item(name) + QStringLiteral(": ") + QString::number(width));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

bool ConfigValue::operator==(const ConfigValue &o) const
{
    // Kinds are compared first, so integer 1 and boolean true differ though to_int() gives 1 for
    // both. Widths compare as lists, so a changed column order is a difference too.
    if (kind_ != o.kind_)
        return false;
    switch (kind_) {
    case Kind::Text: return text_ == o.text_;
    case Kind::Bool: return bool_ == o.bool_;
    case Kind::Int: return int_ == o.int_;
    case Kind::Real: return real_ == o.real_;
    case Kind::Seq:
    case Kind::List: return items_ == o.items_;
    case Kind::Widths: return widths_ == o.widths_;
    }
    return false;
}

std::optional<qint64> parse_whole_number(const QString &text)
{
    // The pattern settles the notation, digits with one optional sign. The conversion is then left
    // to catch a number that does not fit qint64, such as 9223372036854775808.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> parse_decimal_number(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> parse_integer_setting(const QString &text)
{
    if (text == QLatin1String("True"))
        return 1;
    if (text == QLatin1String("False"))
        return 0;
    if (auto n = parse_whole_number(text))
        return n;
    if (auto d = parse_decimal_number(text)) {
        // "-2.7" becomes -2 and "1e3" becomes 1000. The bound sits below the qint64 limit of about
        // 9.22e18, so the cast is defined; "1e19" gives no value.
        const double t = std::trunc(*d);
        if (std::fabs(t) < 9.0e18)
            return static_cast<qint64>(t);
    }
    return std::nullopt;
}

namespace {

// A small scanner over the literal notations of sequences and maps.
class LiteralScanner
{
public:
    explicit LiteralScanner(const QString &text) : s_(text) {}

    void skip_space()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
    }
    bool at_end() { skip_space(); return i_ >= s_.size(); }
    bool accept(QChar c)
    {
        skip_space();
        if (i_ < s_.size() && s_.at(i_) == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool peek(QChar c)
    {
        skip_space();
        return i_ < s_.size() && s_.at(i_) == c;
    }
    std::optional<QString> quoted()
    {
        skip_space();
        if (i_ >= s_.size())
            return std::nullopt;
        const QChar quote = s_.at(i_);
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"'))
            return std::nullopt;
        QString out;
        for (qsizetype j = i_ + 1; j < s_.size(); ++j) {
            const QChar c = s_.at(j);
            // Undoes quote_item(): the character after a backslash is taken as it stands, so \n
            // gives the letter n, not a line break. A backslash that ends the text leaves the
            // quote unclosed and fails.
            if (c == QLatin1Char('\\')) {
                if (++j >= s_.size())
                    return std::nullopt;
                out += s_.at(j);
            } else if (c == quote) {
                i_ = j + 1;
                return out;
            } else {
                out += c;
            }
        }
        return std::nullopt;
    }
    // A bare token up to the next comma or closing brace.
    QString token(QChar close)
    {
        skip_space();
        const qsizetype start = i_;
        while (i_ < s_.size() && s_.at(i_) != QLatin1Char(',') && s_.at(i_) != close)
            ++i_;
        return s_.mid(start, i_ - start).trimmed();
    }

private:
    // A reference, so the scanned text must outlive the scanner; both parsers pass their own
    // parameter.
    const QString &s_;
    qsizetype i_ = 0;
};

} // namespace

std::optional<QStringList> parse_quoted_sequence(const QString &text, QChar open, QChar close)
{
    LiteralScanner scan(text);
    if (!scan.accept(open))
        return std::nullopt;
    QStringList items;
    // Looking for the close first lets "()" give an empty list and lets a comma stand before the
    // close, as in ('a',). Where no comma follows an item the close must, so ('a' 'b') gives no
    // value.
    while (!scan.accept(close)) {
        auto item = scan.quoted();
        if (!item)
            return std::nullopt;
        items.append(*item);
        if (!scan.accept(QLatin1Char(','))) {
            if (!scan.accept(close))
                return std::nullopt;
            break;
        }
    }
    if (!scan.at_end())
        return std::nullopt;
    return items;
}

std::optional<QList<RawMapEntry>> parse_quoted_map(const QString &text)
{
    LiteralScanner scan(text);
    const QChar close = QLatin1Char('}');
    if (!scan.accept(QLatin1Char('{')))
        return std::nullopt;
    QList<RawMapEntry> entries;
    while (!scan.accept(close)) {
        auto key = scan.quoted();
        if (!key || !scan.accept(QLatin1Char(':')))
            return std::nullopt;
        QString value;
        if (scan.peek(QLatin1Char('\'')) || scan.peek(QLatin1Char('"'))) {
            auto quoted = scan.quoted();
            if (!quoted)
                return std::nullopt;
            // Quoting again gives the token one fixed form and keeps it apart from a bare one:
            // "50" in double quotes becomes '50' in single quotes, while a bare 50 stays 50.
            value = quote_item(*quoted);
        } else {
            value = scan.token(close);
            if (value.isEmpty())
                return std::nullopt;
        }
        // Repeated keys are not merged: {'a': 1, 'a': 2} gives two entries, in text order.
        entries.append({*key, value});
        if (!scan.accept(QLatin1Char(','))) {
            if (!scan.accept(close))
                return std::nullopt;
            break;
        }
    }
    if (!scan.at_end())
        return std::nullopt;
    return entries;
}

} // namespace vexa
