#include "launch/rom_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cctype>
#include <cstring>

#ifdef Q_OS_WIN
#include <filesystem>
#include <system_error>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace vexa {

namespace {

// Calls `visit(name, is_folder)` for every folder and regular file directly
// in `folder`, names as raw bytes. The type comes from the listing itself
// where the file system gives it, so no entry is opened or stat'ed one by
// one; the scan of a large ROM folder costs little more than its listing.
template <typename Visit>
void list_folder(const QString &folder, Visit &&visit)
{
#ifdef Q_OS_WIN
    std::error_code error;
    const std::filesystem::path path(folder.toStdWString());
    std::filesystem::directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied, error);
    if (error)
        return;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return;
        std::error_code type_error;
        const bool is_folder = it->is_directory(type_error);
        if (!is_folder && !it->is_regular_file(type_error))
            continue;
        const QByteArray name = QString::fromStdWString(it->path().filename().wstring()).toUtf8();
        visit(name.constData(), name.size(), is_folder);
    }
#else
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = opendir(native.constData());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool is_folder = entry->d_type == DT_DIR;
        bool is_file = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // Links are followed, as the emulator follows them.
            struct stat info;
            if (fstatat(dirfd(dir), name, &info, 0) != 0)
                continue;
            is_folder = S_ISDIR(info.st_mode);
            is_file = S_ISREG(info.st_mode);
        }
        if (is_folder || is_file)
            visit(name, static_cast<qsizetype>(std::strlen(name)), is_folder);
    }
    closedir(dir);
#endif
}

bool ends_with_ignoring_case(const char *name, qsizetype size, const char *suffix, qsizetype suffix_size)
{
    if (size <= suffix_size)
        return false;
    for (qsizetype i = 0; i < suffix_size; ++i)
        if (std::tolower(static_cast<unsigned char>(name[size - suffix_size + i])) != suffix[i])
            return false;
    return true;
}

// Sets `name` to the name an entry gives: a folder's name, or an archive's
// name without its extension, lower-cased. False for any other file. The
// same QString is refilled for every entry, so the scan allocates only for
// the ids it keeps (and those share the data set's own texts).
bool rom_name(const char *entry, qsizetype size, bool folder, QString &name)
{
    if (!folder) {
        if (ends_with_ignoring_case(entry, size, ".zip", 4))
            size -= 4;
        else if (ends_with_ignoring_case(entry, size, ".7z", 3))
            size -= 3;
        else
            return false;
    }
    name.resize(size);
    QChar *out = name.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(entry[i]);
        if (c >= 0x80) {
            name = QFile::decodeName(QByteArray(entry, size)).toLower();
            return true;
        }
        out[i] = QLatin1Char(static_cast<char>(std::tolower(c)));
    }
    return true;
}

// Keeps the data set's own text of `name` when it is one of `ids`. The
// kept ids go to a list first and into a set of the right size at the end:
// growing a set one id at a time costs more than the folder listing.
void keep_if_known(const QSet<QString> &ids, const QString &name, QStringList &kept)
{
    const auto it = ids.constFind(name);
    if (it != ids.constEnd())
        kept.append(*it);
}

// Merged mode: every kept parent brings all its clones.
void add_clones(QStringList &kept, const SetData &sets, const DictData &dicts)
{
    const qsizetype found = kept.size();
    for (qsizetype i = 0; i < found; ++i) {
        const QString &id = kept.at(i);
        if (!sets.parent_set.contains(id))
            continue;
        const auto clones = dicts.parent_to_clone.constFind(id);
        if (clones != dicts.parent_to_clone.constEnd())
            kept += *clones;
    }
}

QSet<QString> to_set(const QStringList &kept)
{
    QSet<QString> set;
    set.reserve(kept.size());
    for (const QString &id : kept)
        set.insert(id);
    return set;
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
    QStringList kept;
    QString name;
    for (const QString &folder : folders) {
        list_folder(folder, [&](const char *entry, qsizetype size, bool is_folder) {
            if (rom_name(entry, size, is_folder, name))
                keep_if_known(sets.all_set, name, kept);
        });
    }
    if (merged)
        add_clones(kept, sets, dicts);
    return to_set(kept);
}

QSet<QString> scan_software_folders(const QStringList &folders, const SetData &sets, const DictData &dicts,
                                    bool merged)
{
    QStringList kept;
    QString name;
    QString id;
    for (const QString &folder : folders) {
        list_folder(folder, [&](const char *entry, qsizetype size, bool is_folder) {
            if (!is_folder)
                return;
            const QString list_folder_name = QFile::decodeName(QByteArray(entry, size));
            const QString list = list_folder_name.toLower();
            const auto ids = dicts.xml.constFind(list);
            if (ids == dicts.xml.constEnd())
                return;
            const QString prefix = list + QLatin1Char(' ');
            id.reserve(prefix.size() + 64);   // refilled below without allocating
            list_folder(QDir(folder).filePath(list_folder_name), [&](const char *item, qsizetype item_size,
                                                                     bool item_is_folder) {
                if (!rom_name(item, item_size, item_is_folder, name))
                    return;
                id.truncate(0);
                id += prefix;
                id += name;
                keep_if_known(*ids, id, kept);
            });
        });
    }
    if (merged)
        add_clones(kept, sets, dicts);
    return to_set(kept);
}

} // namespace vexa
