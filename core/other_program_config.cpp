/*
 * Reads the MAME program set in the other program's configuration and returns it only when it
 * differs from that list kind's own default.
 */
#include "core/other_program_config.h"

#include "core/config_keys.h"
#include "core/global_static_filepath.h"
#include "core/read_user_config.h"

#include <QFileInfo>

namespace vexa {

QString default_mame_path(ListKind kind)
{
    return get_configure_file_default_value(kind).values.value(QStringLiteral("mame_path")).to_text();
}

std::optional<QString> mame_path_of_other_program(ListKind kind)
{
    const ListKind other = kind == ListKind::Mame ? ListKind::SoftwareList : ListKind::Mame;
    const QString path = filepath::config_file(other);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const ConfigRecord record = get_configure_file_value(path, get_configure_file_default_value(other), other);
    const QString program = record.text(QStringLiteral("mame_path"));
    // A configuration that cannot be decoded, or that lacks the key, reads as the defaults, so it
    // ends here with no value.
    if (program.trimmed().isEmpty() || program == default_mame_path(other))
        return std::nullopt;
    return program;
}

} // namespace vexa
