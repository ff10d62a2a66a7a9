#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexa {

// Column name → width in pixels, in display order.
using ColumnWidths = QList<QPair<QString, qint64>>;

// One configuration value. The file is hand-editable, so every kind has a
// fixed written notation (see notation()) and a forgiving parser.
class ConfigValue
{
public:
    enum class Kind { Text, Bool, Int, Real, Seq, List, Widths };

    ConfigValue() = default;
    static ConfigValue text(const QString &value);
    static ConfigValue boolean(bool value);
    static ConfigValue integer(qint64 value);
    static ConfigValue real(double value);
    static ConfigValue seq(const QStringList &items);
    static ConfigValue list(const QStringList &items);
    static ConfigValue widths(const ColumnWidths &widths);

    Kind kind() const { return kind_; }
    // Text of a text value; the notation of any other kind.
    QString to_text() const;
    // A text value is read as a whole-number key is (parse_integer_setting),
    // on when not 0; a text that is no number is on, empty text off.
    bool to_bool() const;
    qint64 to_int() const;
    double to_real() const;
    const QStringList &items() const { return items_; }
    const ColumnWidths &column_widths() const { return widths_; }

    // The value as written in the configuration file.
    QString notation() const;

    bool operator==(const ConfigValue &other) const;

private:
    explicit ConfigValue(Kind kind) : kind_(kind) {}

    Kind kind_ = Kind::Text;
    QString text_;
    bool bool_ = false;
    qint64 int_ = 0;
    double real_ = 0;
    QStringList items_;
    ColumnWidths widths_;
};

// Quotes a text the way the file writes items of sequences, lists and maps.
QString quote_item(const QString &item);

// Parsers of the written notations. Each returns no value when the text is
// not in the notation.
std::optional<qint64> parse_whole_number(const QString &text);    // "12", "-3"
std::optional<double> parse_decimal_number(const QString &text);  // "12", "1.5", "-.5", "1e3"
// A whole number as the integer keys accept it: either sign, a decimal
// fraction cut toward zero, "True" and "False" as 1 and 0.
std::optional<qint64> parse_integer_setting(const QString &text);
// Parenthesised ("(...)") or bracketed ("[...]") sequence of quoted texts.
std::optional<QStringList> parse_quoted_sequence(const QString &text, QChar open, QChar close);

// A braced map of quoted keys to values; a value is kept as its raw token.
struct RawMapEntry
{
    QString key;
    QString value_token;
};
std::optional<QList<RawMapEntry>> parse_quoted_map(const QString &text);

// The shortest decimal text that reads back as the same number.
QString shortest_real_text(double value);

} // namespace vexa
