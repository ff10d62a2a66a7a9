#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;

namespace vexa {

// One ZIP archive held open for reading (ZIP64 included), so that the next
// picture of the same kind is read without opening it again. Never writes.
// An archive replaced while it is open (a new collection copied over the
// old) is noticed by its size and modification time, which each open()
// compares: the open handle still reads the old, deleted file.
class Zip_archive
{
public:
    // A member larger than this is not read: no picture needs it, and a
    // damaged size field must not allocate gigabytes.
    static constexpr qint64 max_member_bytes = qint64(256) << 20;

    Zip_archive();
    ~Zip_archive();
    Zip_archive(const Zip_archive &) = delete;
    Zip_archive &operator=(const Zip_archive &) = delete;

    // Opens `path` unless it is the one already open and unchanged on disk;
    // closes the previous one first. False when it cannot be opened, and
    // then nothing is open.
    bool open(const QString &path);
    void close();
    bool is_open() const { return archive_ != nullptr; }
    const QString &path() const { return path_; }
    // How many times an archive was opened by this object.
    qint64 open_count() const { return opens_; }

    // The whole member `name`; false when it is missing, too large or its
    // data is damaged (the checksum is checked at the end).
    bool read(const QString &name, QByteArray &bytes) const;

private:
    // The file as it was when it was opened.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stamp_of(const QString &path);

    zip *archive_ = nullptr;
    QString path_;
    Stamp stamp_;
    qint64 opens_ = 0;
};

} // namespace vexa
