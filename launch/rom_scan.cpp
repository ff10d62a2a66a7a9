#include "launch/rom_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

namespace vexa {

namespace {

// One entry of a folder listing: its name and whether it is a folder.
struct FolderEntry
{
    QString name;
    bool folder = false;
};

// Lists one folder's direct entries. The type comes from the listing itself
// where the file system gives it, so no entry is opened or stat'ed one by one.
template <typename Visit>
void list_folder(const QString &folder, Visit &&visit)
{
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::filesystem::directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied, error);
    if (error)
        return;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return;
        std::error_code type_error;
        const bool is_folder = it->is_directory(type_error);
        const bool is_file = !is_folder && it->is_regular_file(type_error);
        if (!is_folder && !is_file)
            continue;
        visit(FolderEntry{QFile::decodeName(QByteArray::fromStdString(it->path().filename().native())), is_folder});
    }
}

// The name an entry gives: a folder's name, or an archive's name without
// its extension; lower-cased. Empty for any other file.
QString rom_name(const FolderEntry &entry)
{
    const QString lower = entry.name.toLower();
    if (entry.folder)
        return lower;
    if (lower.endsWith(QLatin1String(".zip")))
        return lower.chopped(4);
    if (lower.endsWith(QLatin1String(".7z")))
        return lower.chopped(3);
    return {};
}

void add_clones(QSet<QString> &found, const SetData &sets, const DictData &dicts)
{
    const QSet<QString> kept = found;
    for (const QString &id : kept) {
        if (!sets.parent_set.contains(id))
            continue;
        const auto clones = dicts.parent_to_clone.constFind(id);
        if (clones == dicts.parent_to_clone.constEnd())
            continue;
        for (const QString &clone : *clones)
            found.insert(clone);
    }
}

} // namespace

QString rompath_from_showconfig(const QStringList &lines)
{
    static const QRegularExpression rompath_line(QStringLiteral(R"(^rompath\s+(\S.*)$)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = rompath_line.match(line);
        if (match.hasMatch()) {
            QString value = match.captured(1);
            while (!value.isEmpty() && value.back().isSpace())
                value.chop(1);
            return value;
        }
    }
    return {};
}

QString expand_environment_variables(const QString &text)
{
#ifdef Q_OS_WIN
    static const QRegularExpression reference(QStringLiteral(R"(\$(\w+)|\$\{([^}]*)\}|%([^%]+)%)"));
#else
    static const QRegularExpression reference(QStringLiteral(R"(\$(\w+)|\$\{([^}]*)\})"));
#endif
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString name = match.captured(1);
        if (name.isEmpty())
            name = match.captured(2);
        if (name.isEmpty())
            name = match.captured(3);
        result += text.mid(copied, match.capturedStart() - copied);
        const QByteArray key = name.toLocal8Bit();
        if (!name.isEmpty() && qEnvironmentVariableIsSet(key.constData()))
            result += qEnvironmentVariable(key.constData());
        else
            result += match.captured(0);
        copied = match.capturedEnd();
    }
    result += text.mid(copied);
    return result;
}

QStringList roms_folder_list(const QString &rompath, const QString &mame_working_folder,
                             const QString &program_folder)
{
    QStringList folders;
    const QStringList pieces = QString(rompath).remove(QLatin1Char('"')).split(QLatin1Char(';'));
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            continue;
        const QString expanded = expand_environment_variables(piece);
        if (QDir::isAbsolutePath(expanded)) {
            folders << expanded;
            continue;
        }
        const QString base = mame_working_folder.isEmpty() ? program_folder
                                                           : QFileInfo(mame_working_folder).absoluteFilePath();
        const QFileInfo info(QDir(base).filePath(expanded));
        if (info.isDir())
            folders << QDir::cleanPath(info.absoluteFilePath());
    }
    return folders;
}

QSet<QString> scan_machine_folders(const QStringList &folders, const SetData &sets, const DictData &dicts,
                                   bool merged)
{
    QSet<QString> found;
    for (const QString &folder : folders) {
        list_folder(folder, [&](const FolderEntry &entry) {
            const QString name = rom_name(entry);
            if (!name.isEmpty() && sets.all_set.contains(name))
                found.insert(name);
        });
    }
    if (merged)
        add_clones(found, sets, dicts);
    return found;
}

QSet<QString> scan_software_folders(const QStringList &folders, const SetData &sets, const DictData &dicts,
                                    bool merged)
{
    QSet<QString> found;
    for (const QString &folder : folders) {
        list_folder(folder, [&](const FolderEntry &list_entry) {
            if (!list_entry.folder)
                return;
            const QString list = list_entry.name.toLower();
            const auto ids = dicts.xml.constFind(list);
            if (ids == dicts.xml.constEnd())
                return;
            const QString prefix = list + QLatin1Char(' ');
            list_folder(QDir(folder).filePath(list_entry.name), [&](const FolderEntry &entry) {
                const QString name = rom_name(entry);
                if (name.isEmpty())
                    return;
                const QString id = prefix + name;
                if (ids->contains(id))
                    found.insert(id);
            });
        });
    }
    if (merged)
        add_clones(found, sets, dicts);
    return found;
}

} // namespace vexa
