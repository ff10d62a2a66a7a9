/*
 * Settles where the program keeps its files: beside itself when a write there succeeds, otherwise
 * in a folder of the user's. may_write_beside() finds out by writing a probe, user_data_folder()
 * names the user's folder, and folder_layout() builds the paths from the folders and the choice it
 * is handed. The folders named are not created here.
 */
#include "core/folder_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vexa {

bool folder_is_writable(const QString &folder)
{
    // The process id keeps two programs started together off each other's probe.
    QFile probe(folder + QStringLiteral("/.vexa_write_probe_") + QString::number(QCoreApplication::applicationPid()));
    // NewOnly refuses a name that exists, so the probe cannot empty a file already there.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

QString user_data_folder(const QString &xdg_data_home, const QString &home)
{
    // An unset or relative XDG_DATA_HOME is passed over: with home /home/u the result is
    // /home/u/.local/share/vexa.
    const QString base = !xdg_data_home.isEmpty() && QDir::isAbsolutePath(xdg_data_home)
                             ? xdg_data_home
                             : home + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/vexa"));
}

QString user_data_folder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString home = qEnvironmentVariable("HOME");
    return user_data_folder(qEnvironmentVariable("XDG_DATA_HOME"), home.isEmpty() ? QDir::homePath() : home);
#else
    // The system's own place for a user's program data (AppData\Local, Application Support).
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vexa"));
#endif
}

bool may_write_beside(const QString &program_folder)
{
    const QString beside = program_folder + QStringLiteral("/.vexa");
    return folder_is_writable(QFileInfo(beside).isDir() ? beside : program_folder);
}

FolderLayout folder_layout(const QString &program_folder, const QString &user_folder, bool beside)
{
    FolderLayout layout;
    layout.program_folder = program_folder;
    layout.beside_program = beside;
    layout.base_folder = beside ? program_folder : user_folder;
    // ".vexa" is relative, so it resolves against the current folder; the user folder is taken as
    // given.
    layout.working_folder = beside ? QStringLiteral(".vexa") : user_folder;

    const QString shipped_beside = program_folder + QStringLiteral("/vexa_source");
    const QString installed = QDir::cleanPath(program_folder + QLatin1Char('/') + QLatin1String(installed_source_folder));
    // A source folder beside the program wins; the installed one is taken when the first is
    // missing and it exists itself.
    if (!QFileInfo(shipped_beside).isDir() && QFileInfo(installed).isDir())
        layout.source_folder = installed;
    else
        layout.source_folder = beside ? QStringLiteral("vexa_source") : shipped_beside;
    return layout;
}

} // namespace vexa
