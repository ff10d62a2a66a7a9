#include "launch/file_reading.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QDir>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vexa {

#ifdef Q_OS_WIN

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    auto *file = new QFile(path);
    file_ = file;
    open_ = file->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (open_)
        stamp_ = path_facts(path).stamp();
}

ReadOnlyFile::~ReadOnlyFile()
{
    delete static_cast<QFile *>(file_);
}

bool ReadOnlyFile::read_at(std::uint64_t offset, std::size_t n, char *into)
{
    auto *file = static_cast<QFile *>(file_);
    // The offset is checked first, so the subtraction cannot go below zero and no sum of offset
    // and n can wrap round: with size 100 and offset 90, n may be at most 10.
    return open_ && offset <= stamp_.size && n <= stamp_.size - offset && file->seek(static_cast<qint64>(offset))
           && file->read(into, static_cast<qint64>(n)) == static_cast<qint64>(n);
}

PathFacts path_facts(const QString &path)
{
    const QFileInfo info(path);
    PathFacts facts;
    facts.exists = info.exists();
    facts.is_folder = info.isDir();
    facts.size = facts.is_folder ? 0 : static_cast<std::uint64_t>(info.size());
    // Milliseconds scaled to nanoseconds, so the last six digits are zero here; the inode keeps
    // its default 0.
    facts.modified_ns = info.lastModified().toMSecsSinceEpoch() * 1000000;
    facts.changed_ns = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    return facts;
}

bool list_folder_entries(const QString &folder, const std::function<void(std::string_view, bool)> &visit)
{
    QDir dir(folder);
    if (!dir.exists())
        return false;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QByteArray name = info.fileName().toUtf8();
        visit(std::string_view(name.constData(), static_cast<std::size_t>(name.size())), info.isDir());
    }
    return true;
}

#else

namespace {

std::int64_t nanoseconds(const struct timespec &t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileStamp stamp_of(const struct stat &info)
{
    // A folder counts as size 0, as in the Windows branch, whatever the system reports.
    return {S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim), static_cast<std::uint64_t>(info.st_ino)};
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    struct stat info;
    // The facts come from the open descriptor, not the path, so the stamp belongs to the very file
    // that read_at will read, even if the path is replaced meanwhile. Anything but a regular file
    // counts as not open.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    stamp_ = stamp_of(info);
    open_ = true;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ReadOnlyFile::read_at(std::uint64_t offset, std::size_t n, char *into)
{
    if (!open_ || offset > stamp_.size || n > stamp_.size - offset)
        return false;
    while (n > 0) {
        // pread may deliver fewer bytes than asked for, so the loop goes on from where it stopped.
        // A result of 0 means the file now ends before its stamped size; the read then fails with
        // the buffer perhaps partly filled.
        const ssize_t got = ::pread(fd_, into, n, static_cast<off_t>(offset));
        if (got <= 0)
            return false;
        into += got;
        offset += static_cast<std::uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

PathFacts path_facts(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    PathFacts facts;
    if (::stat(native.constData(), &info) != 0)
        return facts;
    facts.exists = true;
    facts.is_folder = S_ISDIR(info.st_mode);
    const FileStamp stamp = stamp_of(info);
    facts.size = stamp.size;
    facts.modified_ns = stamp.modified_ns;
    facts.changed_ns = stamp.changed_ns;
    facts.inode = stamp.inode;
    return facts;
}

bool list_folder_entries(const QString &folder, const std::function<void(std::string_view, bool)> &visit)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = opendir(native.constData());
    if (!dir)
        return false;
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        // The type in the entry saves a stat for each name; where it is unknown or a link, the
        // lookup below decides.
        bool is_folder = entry->d_type == DT_DIR;
        bool is_file = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // Links are followed, as MAME follows them.
            struct stat info;
            // A link whose target is gone fails here and is left out.
            if (fstatat(dirfd(dir), name, &info, 0) != 0)
                continue;
            is_folder = S_ISDIR(info.st_mode);
            is_file = S_ISREG(info.st_mode);
        }
        // The name points into the directory entry, so a visitor that keeps it must copy it.
        if (is_folder || is_file)
            visit(std::string_view(name), is_folder);
    }
    closedir(dir);
    return true;
}

#endif

namespace {

std::function<bool(const QString &)> &case_rule()
{
    static std::function<bool(const QString &)> rule;
    return rule;
}

} // namespace

void set_folder_case_rule(std::function<bool(const QString &folder)> rule)
{
    case_rule() = std::move(rule);
}

bool folder_ignores_case(const QString &folder, std::string_view existing)
{
    if (case_rule())
        return case_rule()(folder);
    std::string turned(existing);
    bool letter = false;
    for (char &c : turned) {
        // Only ASCII letters are turned, so the bytes of a multi-byte UTF-8 character stay as they
        // are: "Pac.zip" becomes "pAC.ZIP".
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
            letter = true;
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
            letter = true;
        }
    }
    if (!letter)
        return false;
    const PathFacts as_listed =
        path_facts(folder + QLatin1Char('/') + QString::fromUtf8(existing.data(), static_cast<qsizetype>(existing.size())));
    const PathFacts turned_over =
        path_facts(folder + QLatin1Char('/') + QString::fromUtf8(turned.data(), static_cast<qsizetype>(turned.size())));
    // The same file under the other case. Two files whose names differ in
    // case only have other inodes, or other times (a FUSE file system may
    // number the same file anew for each name it was looked up by).
    return as_listed.exists && turned_over.exists
           && (as_listed.inode == turned_over.inode
               || (as_listed.size == turned_over.size && as_listed.modified_ns == turned_over.modified_ns
                   && as_listed.changed_ns == turned_over.changed_ns));
}

bool unchanged_since(const FileStamp &before, const FileStamp &now, std::int64_t audit_start_ns)
{
    // With an audit start of 10 s the limit is 8 s: a file dated 7.9 s can count as unchanged, one
    // dated exactly 8 s cannot, even with equal stamps.
    const std::int64_t settled = audit_start_ns - file_time_tick_ns;
    return before == now && before.modified_ns < settled && before.changed_ns < settled;
}

std::int64_t wall_clock_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Works in pieces of 256 KiB, so a file of 600 KiB is read as 256, 256 and 88. An empty file gives
// 0, zlib's starting value. When opening or a read fails, crc keeps what the caller had in it.
bool file_crc32(const QString &path, std::uint32_t &crc)
{
    ReadOnlyFile file(path);
    if (!file.is_open())
        return false;
    std::vector<char> buffer(std::size_t(1) << 18);
    uLong sum = crc32(0L, Z_NULL, 0);
    for (std::uint64_t at = 0; at < file.size();) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), file.size() - at));
        if (!file.read_at(at, n, buffer.data()))
            return false;
        sum = crc32_z(sum, reinterpret_cast<const Bytef *>(buffer.data()), n);
        at += n;
    }
    crc = static_cast<std::uint32_t>(sum);
    return true;
}

} // namespace vexa
