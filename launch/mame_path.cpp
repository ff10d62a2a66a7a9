#include "launch/mame_path.h"

#include "core/global_variable.h"

#include <QFileInfo>

namespace vexa {

namespace {

// Path settings lose their double quotes (a path pasted with its quotes
// still works), except a path that exists as written: a folder name may
// itself hold a double quote.
QString path_setting(const ConfigRecord &config, const QString &key)
{
    const QString written = config.text(key);
    if (written.contains(QLatin1Char('"')) && QFileInfo::exists(written))
        return written;
    return config.path(key);
}

} // namespace

MamePath get_mame_path_and_working_directory(const ConfigRecord &config)
{
    MamePath result;
    const QString mame = path_setting(config, QStringLiteral("mame_path"));
    const QString working = path_setting(config, QStringLiteral("mame_working_directory"));
    const QFileInfo program(mame);
    const bool program_exists = !mame.isEmpty() && program.isFile();
    result.program = program_exists ? program.absoluteFilePath() : mame;

    const QFileInfo folder(working);
    if (!working.isEmpty() && folder.isDir())
        result.working_folder = folder.absoluteFilePath();
    else if (program_exists)
        result.working_folder = program.absolutePath();
    return result;
}

MamePath get_mame_path_and_working_directory()
{
    return get_mame_path_and_working_directory(global_variable().user_configure_data);
}

} // namespace vexa
