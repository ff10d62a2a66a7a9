#pragma once

#include "core/config_value.h"
#include "core/list_kind.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vexa {

// How a key's text in the file is converted and checked.
enum class ConfigRule { Text, Encoding, Bool, Int, UInt, Scale, Seq, Widths, List };

ConfigRule config_rule(const QString &key);

// Which platform's defaults to build. The running platform by default;
// tests ask for the other one too.
enum class Platform { Windows, Other };
Platform running_platform();

struct ConfigDefaults
{
    QStringList order;                    // the known keys, in file order
    QHash<QString, ConfigValue> values;   // key → default value
};

// The key order and the default record for a list kind and platform.
ConfigDefaults get_configure_file_default_value(ListKind kind, Platform platform = running_platform());

// The default column widths of a list kind.
ColumnWidths default_column_widths(ListKind kind);

} // namespace vexa
