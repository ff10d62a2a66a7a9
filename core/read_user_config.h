#pragma once

#include "core/config_keys.h"
#include "core/config_value.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vexa {

// A configuration record: key → value, with typed accessors. Unknown keys
// read as an empty text.
class ConfigRecord
{
public:
    ConfigRecord() = default;
    explicit ConfigRecord(QHash<QString, ConfigValue> values) : values_(std::move(values)) {}

    bool contains(const QString &key) const { return values_.contains(key); }
    ConfigValue value(const QString &key) const { return values_.value(key); }
    void set(const QString &key, const ConfigValue &value) { values_.insert(key, value); }

    QString text(const QString &key) const { return value(key).to_text(); }
    bool flag(const QString &key) const { return value(key).to_bool(); }
    qint64 number(const QString &key) const { return value(key).to_int(); }
    double real(const QString &key) const { return value(key).to_real(); }
    QStringList items(const QString &key) const { return value(key).items(); }
    ColumnWidths widths(const QString &key) const { return value(key).column_widths(); }
    // A path key with its double quotes removed, as every user of a path does.
    QString path(const QString &key) const { return text(key).remove(QLatin1Char('"')); }

    const QHash<QString, ConfigValue> &values() const { return values_; }
    bool operator==(const ConfigRecord &other) const { return values_ == other.values_; }

private:
    QHash<QString, ConfigValue> values_;
};

// Splits one file line into key and value text; false for a line that
// carries no value (blank, or a key alone).
bool split_config_line(const QString &line, QString &key, QString &value);

// The key → value texts of a file's bytes (UTF-8, a byte-order mark
// allowed); bytes that are not valid UTF-8 give an empty map.
QHash<QString, QString> parse_ini(const QByteArray &bytes);

// Reads a file into key → value text. A file that cannot be opened or is not
// valid UTF-8 gives an empty map, so every key takes its default.
QHash<QString, QString> read_ini(const QString &path);

// Converts and checks raw texts by each key's rule; the result holds exactly
// the known keys, each from the file when valid, else its default.
ConfigRecord validate_configure(const QHash<QString, QString> &raw, const ConfigDefaults &defaults,
                                ListKind kind);

ConfigRecord get_configure_file_value(const QString &path, const ConfigDefaults &defaults, ListKind kind);

// The file's bytes for a record, in key order (other keys after, sorted).
QByteArray format_ini(const ConfigRecord &record, const QStringList &order);

// Writes the file whole through a temporary file; false when it failed, in
// which case the previous file is untouched.
bool write_ini(const QString &path, const ConfigRecord &record, const QStringList &order);

struct ConfigureFile
{
    ConfigRecord live;
    ConfigRecord defaults;
    QStringList order;
};

// Start-up's read: the validated file when it exists as a regular file;
// otherwise the defaults are written to it first and a copy is returned.
ConfigureFile read_configure_file(const QString &path, ListKind kind, Platform platform = running_platform());

} // namespace vexa
