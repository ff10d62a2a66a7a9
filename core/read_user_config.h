#pragma once

#include "core/config_keys.h"
#include "core/config_value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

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
// The same, with no value for a file that cannot be opened or decoded.
std::optional<QHash<QString, QString>> read_ini_checked(const QString &path);

// Moves a file that cannot be read out of the way under a name of its own
// beside it ("vexa.ini.bad", then "vexa.ini.bad.2", ...), so that writing
// the defaults loses nothing; returns that name, empty when it failed.
QString keep_unreadable_file(const QString &path);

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

// The switches that menu checks show hold 0 or 1. A key of them that holds
// another number takes the value the menu gives it: use_colour_flag, the
// scaling switch and the aspect-ratio switches 0, the delay and
// search-file-first switches 1. No value for a key that is no such switch.
std::optional<qint64> switch_fallback(const QString &key);
// Gives every such switch that holds another number its fallback; start-up
// does it once, before anything reads them.
void mend_switches(ConfigRecord &record);

struct ConfigureFile
{
    ConfigRecord live;
    ConfigRecord defaults;
    QStringList order;
    // How the file was found: read; missing, so made with the defaults;
    // unreadable and kept aside as `kept_as`; or unreadable and left where
    // it is because it could not be kept, so nothing may write over it.
    enum class Found { Read, Made, KeptAside, NotKept };
    Found found = Found::Read;
    QString kept_as;
};

// Start-up's read: the validated file when it exists as a regular file;
// otherwise the defaults are written to it first and a copy is returned. A
// file that exists but cannot be read or decoded is first kept aside
// (keep_unreadable_file); when that fails, the defaults are used without
// writing over it. `found` says which of these happened. The switches are
// mended (mend_switches) in every case.
ConfigureFile read_configure_file(const QString &path, ListKind kind, Platform platform = running_platform());

} // namespace vexa
