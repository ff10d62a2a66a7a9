// The ZIP directory reader of the ROM audit: a directory larger than the
// reader's window reads whole, header by header across the window's edges;
// a damaged end record that claims a huge directory costs no more than a
// window, and the archive is reported as damaged.

#include "bench/rom_fixtures.h"
#include "launch/zip_directory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vexa {
namespace {

void put16(QByteArray &out, std::uint32_t v)
{
    out.append(static_cast<char>(v & 0xff)).append(static_cast<char>(v >> 8 & 0xff));
}
void put32(QByteArray &out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void put64(QByteArray &out, std::uint64_t v)
{
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

// The end record (and with `zip64` the ZIP64 end record and its locator)
// of a directory of `count` headers, `size` bytes from `offset`, for a file
// whose end record begins at `at`.
QByteArray end_records(std::uint64_t count, std::uint64_t size, std::uint64_t offset, std::uint64_t at, bool zip64)
{
    QByteArray out;
    if (zip64) {
        put32(out, 0x06064b50);
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, size);
        put64(out, offset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, at);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, zip64 ? 0xffff : static_cast<std::uint32_t>(count));
    put16(out, zip64 ? 0xffff : static_cast<std::uint32_t>(count));
    put32(out, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(size));
    put32(out, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(offset));
    put16(out, 0);
    return out;
}

// A sparse file of `size` bytes (nothing but zeros) ending with `tail`.
bool write_sparse(const QString &path, std::uint64_t size, const QByteArray &tail)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(static_cast<qint64>(size)))
        return false;
    return file.seek(static_cast<qint64>(size) - tail.size()) && file.write(tail) == tail.size();
}

// The memory the process has mapped now.
std::uint64_t mapped_bytes()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

TEST(ZipDirectory, DirectoryLargerThanTheWindowReadsWhole)
{
    // Names of many lengths, so headers fall across the window's edges,
    // and one name near the longest a header can hold.
    bench::FixtureZip zip;
    std::vector<std::pair<QByteArray, std::uint32_t>> wanted;
    for (int i = 0; i < 6000; ++i) {
        QByteArray name = QByteArray::number(i) + '_' + QByteArray(i % 257, 'a' + i % 26) + ".bin";
        if (i == 3001)
            name = QByteArray(65000, 'L');
        wanted.emplace_back(name, 0x01000000u + static_cast<std::uint32_t>(i));
        zip.add_forged(name, static_cast<std::uint64_t>(4 + i % 7), wanted.back().second);
    }
    for (const bool zip64 : {false, true}) {
        const QByteArray bytes = zip.bytes(zip64);
        ASSERT_GT(bytes.size(), 4 * 256 * 1024);
        const ArchiveListing listing = read_zip_directory_from_bytes(bytes);
        ASSERT_TRUE(listing.readable()) << qPrintable(listing.problem);
        ASSERT_EQ(listing.members.size(), wanted.size());
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const ArchiveListing::Member &m = listing.members[i];
            EXPECT_EQ(listing.name(m), std::string_view(wanted[i].first.constData(), wanted[i].first.size())) << i;
            EXPECT_EQ(m.crc, wanted[i].second) << i;
            EXPECT_EQ(m.size, 4 + i % 7) << i;
        }
    }
}

// Damaged end records whose directory would take gigabytes: read as they
// claim, each would take that much memory (and one past what can be had
// ends the audit). The reading stops at the first header that does not
// parse; a child process with little memory to spare shows what it costs.
TEST(ZipDirectory, DamagedClaimOfAHugeDirectoryCostsAWindowAndSaysDamaged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::uint64_t gib = std::uint64_t(1) << 30;
    // Three sound headers at the start, then zeros the end record counts
    // as more of them.
    QByteArray good;
    {
        bench::FixtureZip three;
        three.add_forged("a.bin", 16, 0x11111111);
        three.add_forged("b.bin", 16, 0x22222222);
        three.add_forged("c.bin", 16, 0x33333333);
        const QByteArray bytes = three.bytes();
        const auto *end = reinterpret_cast<const unsigned char *>(bytes.constData()) + bytes.size() - 22;
        const qsizetype offset = end[16] | end[17] << 8 | end[18] << 16 | end[19] << 24;
        good = bytes.mid(offset, bytes.size() - 22 - offset);
    }
    struct Case
    {
        const char *what;
        std::uint64_t file_size;
        QByteArray head;  // at the start of the file
        std::uint64_t count;
        bool zip64;
    };
    const Case cases[] = {
        {"the whole 3 GiB file claimed as the directory", 3 * gib, {}, 60000, false},
        {"64 GiB claimed through the ZIP64 records", 64 * gib, {}, 4000000, true},
        {"sound headers, then a claim of far more", 2 * gib, good, 40000000 / 46, false},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("galaga.zip"));
        const std::uint64_t trailer = c.zip64 ? 56 + 20 + 22 : 22;
        const std::uint64_t at = c.file_size - trailer;
        const QByteArray tail = end_records(c.count, at, 0, at, c.zip64);
        ASSERT_TRUE(write_sparse(path, c.file_size, tail)) << c.what;
        if (!c.head.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_EQ(file.write(c.head), c.head.size());
        }
        const ArchiveListing listing = read_zip_directory(path);
        EXPECT_EQ(listing.problem, QStringLiteral("ZIP 压缩包的目录已损坏")) << c.what;
        EXPECT_TRUE(listing.members.empty()) << c.what;
        EXPECT_EQ(listing.file_size, c.file_size) << c.what;

        // In a child allowed 64 MB more than it has mapped: a reader that
        // took what the record claims would fail there.
        const auto in_child = [&path] {
            const rlimit limit{mapped_bytes() + (64u << 20), RLIM_INFINITY};
            setrlimit(RLIMIT_AS, &limit);
            const ArchiveListing read = read_zip_directory(path);
            std::_Exit(read.readable() ? 1 : 0);
        };
        EXPECT_EXIT(in_child(), testing::ExitedWithCode(0), "") << c.what;
    }
}

} // namespace
} // namespace vexa
