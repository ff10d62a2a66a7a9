#include "launch/mame_path.h"

#include "core/global_variable.h"

#include <QFileInfo>

namespace vexa {

MamePath get_mame_path_and_working_directory(const ConfigRecord &config)
{
    MamePath result;
    const QString mame = config.path(QStringLiteral("mame_path"));
    const QString working = config.path(QStringLiteral("mame_working_directory"));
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
