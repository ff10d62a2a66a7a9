/*
 * Finds the folder of the running executable by asking the system first, then from argv0, and last
 * by taking the current folder.
 */
#include "core/program_folder.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vexa {

QString program_folder(const char *argv0)
{
#ifdef Q_OS_WIN
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    // A result equal to the buffer size means the path was cut off, so it is not used.
    if (n > 0 && n < std::size(buffer))
        return QFileInfo(QString::fromWCharArray(buffer, int(n))).absolutePath();
#else
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return QFileInfo(QString::fromStdString(exe.string())).absolutePath();
#endif
    if (argv0 && *argv0)
        return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    return QDir::currentPath();
}

} // namespace vexa
