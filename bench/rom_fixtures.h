#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace vexa::bench {

// ROM folders made up for the audit's tests and benches. MAME judges an
// archive member by its size and CRC-32 alone, and any CRC-32 can be had by
// choosing a file's last four bytes, so no real dump is needed: a "dump" is
// zeros and four chosen bytes.

// `size` bytes whose CRC-32 is `crc` (zeros, then four chosen bytes; a file
// shorter than four bytes is searched for, and one that cannot have that
// CRC gives the nearest it can).
QByteArray forged_bytes(std::uint64_t size, std::uint32_t crc);

// Writes such a file, however large, without holding it.
bool write_forged_file(const QString &path, std::uint64_t size, std::uint32_t crc);

// A ZIP archive put together member by member. A forged member is stored
// deflated, in a few bytes per megabyte, so archives of large dumps stay
// small and quick to write.
class FixtureZip
{
public:
    void add(const QByteArray &name, const QByteArray &data);
    void add_forged(const QByteArray &name, std::uint64_t size, std::uint32_t crc);
    // A folder entry ("name/").
    void add_folder(const QByteArray &name);

    // With `zip64`, every size and offset goes through the ZIP64 records,
    // as an archiver writes them for large archives.
    QByteArray bytes(bool zip64 = false) const;
    bool write(const QString &path, bool zip64 = false) const;

private:
    struct Member
    {
        QByteArray name;
        QByteArray data;  // as stored
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        bool deflated = false;
    };
    std::vector<Member> members_;
};

} // namespace vexa::bench
