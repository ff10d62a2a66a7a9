#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;

namespace vexa {

// One ZIP archive held open for reading (ZIP64 included), so that the next
// picture of the same kind is read without opening it again. Never writes.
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

    // Opens `path` unless it is the one already open; closes the previous
    // one first. False when it cannot be opened, and then nothing is open.
    bool open(const QString &path);
    void close();
    bool is_open() const { return archive_ != nullptr; }
    const QString &path() const { return path_; }

    // The whole member `name`; false when it is missing, too large or its
    // data is damaged (the checksum is checked at the end).
    bool read(const QString &name, QByteArray &bytes) const;

private:
    zip *archive_ = nullptr;
    QString path_;
};

} // namespace vexa
