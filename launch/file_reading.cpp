#include "launch/file_reading.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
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
    if (open_) {
        size_ = static_cast<std::uint64_t>(file->size());
        modified_ns_ = QFileInfo(path).lastModified().toMSecsSinceEpoch() * 1000000;
    }
}

ReadOnlyFile::~ReadOnlyFile()
{
    delete static_cast<QFile *>(file_);
}

bool ReadOnlyFile::read_at(std::uint64_t offset, std::size_t n, char *into)
{
    auto *file = static_cast<QFile *>(file_);
    return open_ && offset <= size_ && n <= size_ - offset && file->seek(static_cast<qint64>(offset))
           && file->read(into, static_cast<qint64>(n)) == static_cast<qint64>(n);
}

PathFacts path_facts(const QString &path)
{
    const QFileInfo info(path);
    PathFacts facts;
    facts.exists = info.exists();
    facts.is_folder = info.isDir();
    facts.size = facts.is_folder ? 0 : static_cast<std::uint64_t>(info.size());
    facts.modified_ns = info.lastModified().toMSecsSinceEpoch() * 1000000;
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

std::int64_t nanoseconds(const struct stat &info)
{
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    struct stat info;
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    modified_ns_ = nanoseconds(info);
    open_ = true;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ReadOnlyFile::read_at(std::uint64_t offset, std::size_t n, char *into)
{
    if (!open_ || offset > size_ || n > size_ - offset)
        return false;
    while (n > 0) {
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
    facts.size = facts.is_folder ? 0 : static_cast<std::uint64_t>(info.st_size);
    facts.modified_ns = nanoseconds(info);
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
        bool is_folder = entry->d_type == DT_DIR;
        bool is_file = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // Links are followed, as MAME follows them.
            struct stat info;
            if (fstatat(dirfd(dir), name, &info, 0) != 0)
                continue;
            is_folder = S_ISDIR(info.st_mode);
            is_file = S_ISREG(info.st_mode);
        }
        if (is_folder || is_file)
            visit(std::string_view(name), is_folder);
    }
    closedir(dir);
    return true;
}

#endif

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
