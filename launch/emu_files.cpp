/*
 * Maps names from the data set to the folders that hold command files, and lists the files in such
 * a folder. Each name is checked before it is joined to its base folder, and a refused one gives
 * no value instead of a path. Callers must therefore test the result before building a numbered
 * file name from it.
 */
#include "launch/emu_files.h"

#include "core/global_static_filepath.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace vexa::emu_files {

namespace {

// A colon is refused because on Windows it can introduce a drive, as in "C:".
bool is_safe_part(const QString &part)
{
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
           && !part.contains(QLatin1Char(':'));
}

} // namespace

QString common_folder()
{
    return filepath::emu_folder();
}

std::optional<QString> source_folder(const QString &sourcefile)
{
    QString value = sourcefile;
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = value.split(QLatin1Char('/'));
    QString &last = parts.last();
    // Only the last extension goes: "a.b.cpp" becomes "a.b".
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        last.truncate(dot);
    // Checked after the extension is cut, so ".cpp", now empty, is refused too, as is the empty
    // first part of "/a.cpp".
    for (const QString &part : parts)
        if (!is_safe_part(part))
            return std::nullopt;
    return filepath::emu_source_folder() + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

std::optional<QString> software_list_folder(const QString &list_name)
{
    if (!is_safe_part(list_name) || list_name.contains(QLatin1Char('/')) || list_name.contains(QLatin1Char('\\')))
        return std::nullopt;
    return filepath::emu_sl_folder() + QLatin1Char('/') + list_name;
}

QString numbered_file(const QString &folder, int number)
{
    return folder + QLatin1Char('/') + QString::number(number) + QStringLiteral(".txt");
}

QStringList list_command_files(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    if (!dir.exists())
        return names;
    // Holds all ten names, found or not, so the second pass does not list them again; "10.txt"
    // belongs to that pass.
    QSet<QString> numbered;
    for (int n = 0; n <= 9; ++n) {
        const QString name = QString::number(n) + QStringLiteral(".txt");
        numbered.insert(name);
        if (QFileInfo(dir.filePath(name)).isFile())
            names << name;
    }
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : files)
        if (name.toLower().endsWith(QLatin1String(".txt")) && !numbered.contains(name))
            names << name;
    return names;
}

} // namespace vexa::emu_files
