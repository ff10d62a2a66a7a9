// The CHD header reader against disks chdman makes (when it is installed),
// the committed disks of fixtures/chd, headers of versions 3 and 4 written
// field by field (chdman 0.251 writes only version 5), and damaged files.

#include "launch/chd_header.h"

#include "tests/archive_test_support.h"
#include "tests/qt_printers.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;
using Problem = ChdHeader::Problem;

namespace {

const QString fixtures = QStringLiteral(VEXA_FIXTURES_DIR "/chd/");

struct Expected
{
    int version;
    quint64 logical_bytes;
    // An empty string stands for a hash the header does not hold, such as the parent's on a disk
    // without one.
    QByteArray sha1, raw_sha1, parent_sha1; // hex
};

// Uses EXPECT throughout, so one wrong field does not hide the others, and prints the case's name
// with each failure because the callers run it in loops.
void expect_header(const ChdHeader &read, const Expected &e, const char *what)
{
    EXPECT_TRUE(read.ok) << what << ": " << qPrintable(read.reason);
    EXPECT_EQ(read.problem, Problem::None) << what;
    EXPECT_TRUE(read.reason.isEmpty()) << what;
    EXPECT_EQ(read.version, e.version) << what;
    EXPECT_EQ(read.logical_bytes, e.logical_bytes) << what;
    // The reader hands out raw bytes, so they are turned into lower-case hex before the
    // comparison. An empty hash stays empty and matches "".
    EXPECT_EQ(read.sha1.toHex(), e.sha1) << what;
    EXPECT_EQ(read.raw_sha1.toHex(), e.raw_sha1) << what;
    EXPECT_EQ(read.parent_sha1.toHex(), e.parent_sha1) << what;
}

QByteArray sha1_hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// What "chdman info" says of a disk. Version 3 has one SHA-1, of the data,
// which chdman shows as "SHA1"; the reader gives it as both.
std::optional<Expected> chdman_info(const QString &path)
{
    const ToolRun run = run_tool(QStringLiteral("chdman"), {"info", "-i", path});
    if (!run.finished || run.exit_code != 0)
        return std::nullopt;
    // Lines that chdman leaves out keep these zeros and empty strings, which is how a disk without
    // a parent or without hashes ends up with "".
    Expected e{0, 0, {}, {}, {}};
    for (const QByteArray &line : run.output.split('\n')) {
        // Splits at the first colon, so a later colon stays in the value, as in a path.
        const qsizetype colon = line.indexOf(':');
        const QByteArray key = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // The size is printed for people: "32,768 bytes" is cut at the first blank, loses its
        // comma and becomes 32768. The keys are compared whole, so "SHA1" does not also catch
        // "Data SHA1" or "Parent SHA1".
        if (key == "File Version")
            e.version = value.toInt();
        else if (key == "Logical size")
            e.logical_bytes = value.left(value.indexOf(' ')).replace(",", "").toULongLong();
        else if (key == "SHA1")
            e.sha1 = value;
        else if (key == "Data SHA1")
            e.raw_sha1 = value;
        else if (key == "Parent SHA1")
            e.parent_sha1 = value;
    }
    if (e.version == 3)
        e.raw_sha1 = e.sha1;
    return e;
}

// The committed disks were made from these bytes, so changing the formula breaks their expected
// hashes. 512 * 13 is a multiple of 256, so without i / 512 the 64 blocks of 512 bytes would be
// identical; with it, byte 0 is 0 and byte 512 is 1.
QByteArray parent_data()
{
    QByteArray data(32768, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 13 + i / 512) % 256);
    return data;
}

QByteArray child_data()
{
    // The new text is exactly 10 bytes long, so the size stays 32768 and the child differs from
    // its parent only in bytes 5000 to 5009.
    return parent_data().replace(5000, 10, "child data");
}

TEST(ChdHeader, CommittedDisksGiveWhatChdmanMadeThemWith)
{
    struct Case
    {
        const char *file;
        Expected expected;
    };
    // The child names its parent by the parent's sha1, not by its raw_sha1. The data hashes of the
    // first two are computed from the generators above, which ties the fixtures to them.
    const Case cases[] = {
        {"parent.chd",
         {5, 32768, "36b6e24c9b5d7a286e92d7cef4ed792900532cb7", sha1_hex(parent_data()), ""}},
        {"child.chd",
         {5, 32768, "bc1e827f29d09cd1ed1a8a42a36dc4d1f84bce4f", sha1_hex(child_data()),
          "36b6e24c9b5d7a286e92d7cef4ed792900532cb7"}},
        // A CD's SHA-1 covers its track list too, so it differs from the data's.
        {"cd.chd",
         {5, 2448000, "56900937f3e800205de665963b473cbf692a8346", "78d34eb94b1e26425b3f07335d0d37601de5eb22", ""}},
        // Uncompressed, so writable: the header keeps no SHA-1 at all.
        {"blank_hd.chd", {5, 1048576, "", "", ""}},
    };
    for (const Case &c : cases)
        expect_header(read_chd_header(fixtures + QLatin1String(c.file)), c.expected, c.file);
}

TEST(ChdHeader, DisksChdmanMakesReadAsChdmanInfoShowsThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("chdman")).isEmpty())
        GTEST_SKIP() << "chdman (mame-tools) not installed";
    QTemporaryDir dir;
    const QString raw = dir.filePath("data.raw");
    // Three copies make 98304 bytes. Offset 70000 lies in the third copy, which starts at 65536,
    // so the first two still equal the parent's data while the third does not.
    QByteArray data = parent_data().repeated(3);
    data.replace(70000, 5, "other");
    ASSERT_TRUE(write_file(raw, data));
    ASSERT_TRUE(write_file(dir.filePath("blank.iso"), QByteArray(2048 * 300, '\0')));
    struct Case
    {
        const char *what;
        QStringList arguments; // the output is appended
        // Where this is false, chdman's own report is the sole reference. The uncompressed disk,
        // for one, has no hash to compare.
        bool data_sha1;        // the data SHA-1 is that of data.raw
    };
    const Case cases[] = {
        {"raw, compressed", {"createraw", "-i", raw, "-hs", "4096", "-us", "512"}, true},
        {"raw, compressed with zlib only", {"createraw", "-i", raw, "-hs", "8192", "-us", "512", "-c", "zlib"}, true},
        {"raw, uncompressed", {"createraw", "-i", raw, "-hs", "4096", "-us", "512", "-c", "none"}, false},
        {"raw, with a parent", {"createraw", "-i", raw, "-hs", "4096", "-us", "512", "-op", fixtures + "parent.chd"},
         false},
        {"hard disk from the data", {"createhd", "-i", raw, "-chs", "6,4,4", "-c", "lzma"}, false},
        {"CD from an image", {"createcd", "-i", dir.filePath("blank.iso")}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A new name for each disk, because chdman refuses to write over an existing file unless
        // it is forced to.
        const QString chd = dir.filePath(QStringLiteral("disk%1.chd").arg(n++));
        const ToolRun made = run_tool(QStringLiteral("chdman"), c.arguments + QStringList{"-o", chd});
        ASSERT_TRUE(made.finished && made.exit_code == 0) << c.what << made.output.constData();
        const std::optional<Expected> info = chdman_info(chd);
        ASSERT_TRUE(info) << c.what;
        expect_header(read_chd_header(chd), *info, c.what);
        if (c.data_sha1)
            EXPECT_EQ(read_chd_header(chd).raw_sha1.toHex(), sha1_hex(data)) << c.what;
    }
}

// Numbers in a CHD header are big-endian: 120 becomes the bytes 00 00 00 78.
QByteArray be32(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// The high half goes first, so 512 is four zero bytes followed by be32(512).
QByteArray be64(quint64 v)
{
    return be32(quint32(v >> 32)) + be32(quint32(v));
}

// One hunk's map entry and the end-of-map mark, so that chdman takes the
// file too; the reader reads only the header.
const QByteArray legacy_map_and_data = QByteArray(16, '\0') + QByteArray("EndOfListCookie", 16) + QByteArray(512, '\0');

// The parts must add up to the 120 written as the length: 8 for the signature, five 4-byte and two
// 8-byte numbers make 44, two 16-byte fields 76, the hunk size 80, and two hashes of 20 bytes 120.
QByteArray v3_header(quint32 flags, const QByteArray &sha1, const QByteArray &parent)
{
    return "MComprHD" + be32(120) + be32(3) + be32(flags) + be32(0) + be32(1) + be64(512) + be64(0)
           + QByteArray(16, '\x44') + QByteArray(16, '\0') + be32(512) + sha1 + parent;
}

// Without the two 16-byte fields of version 3, the hunk size follows at offset 44 and the three
// hashes at 48, 68 and 88, which ends at 108. The hunk size is a parameter so that the
// damaged-file test can pass 0.
QByteArray v4_header(quint32 flags, const QByteArray &sha1, const QByteArray &parent, const QByteArray &raw,
                     quint32 hunk_bytes = 512)
{
    return "MComprHD" + be32(108) + be32(4) + be32(flags) + be32(0) + be32(1) + be64(512) + be64(0) + be32(hunk_bytes)
           + sha1 + parent + raw;
}

TEST(ChdHeader, VersionsThreeAndFourReadFieldByField)
{
    // Each hash has its own fill byte, so a reader that swaps two fields or takes one from a wrong
    // offset gives a visibly different value. Twenty zero bytes must read as no parent, hence the
    // "" in the cases.
    const QByteArray a(20, '\x11'), b(20, '\x22'), c(20, '\x55'), none(20, '\0');
    struct Case
    {
        const char *what;
        QByteArray file;
        Expected expected;
    };
    const Case cases[] = {
        {"version 4", v4_header(0, a, none, b) + legacy_map_and_data, {4, 512, a.toHex(), b.toHex(), ""}},
        {"version 4 with a parent", v4_header(1, a, c, b) + legacy_map_and_data,
         {4, 512, a.toHex(), b.toHex(), c.toHex()}},
        // As chdman shows it: the field, whatever the flag that marks a
        // parent says.
        {"version 4, a parent SHA-1 but no parent flag", v4_header(2, a, c, b) + legacy_map_and_data,
         {4, 512, a.toHex(), b.toHex(), c.toHex()}},
        {"version 3", v3_header(0, a, none) + legacy_map_and_data, {3, 512, a.toHex(), a.toHex(), ""}},
        {"version 3 with a parent", v3_header(1, a, c) + legacy_map_and_data, {3, 512, a.toHex(), a.toHex(), c.toHex()}},
    };
    // The hand-written expectations are checked on every machine; where chdman is installed it
    // gives a second opinion on the same file.
    const bool have_chdman = !QStandardPaths::findExecutable(QStringLiteral("chdman")).isEmpty();
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath("old.chd");
        ASSERT_TRUE(write_file(path, c.file));
        expect_header(read_chd_header(path), c.expected, c.what);
        if (!have_chdman)
            continue;
        // chdman shows no parent of a version-3 disk.
        std::optional<Expected> info = chdman_info(path);
        ASSERT_TRUE(info) << c.what;
        if (c.expected.version == 3)
            info->parent_sha1 = c.expected.parent_sha1;
        expect_header(read_chd_header(path), *info, c.what);
    }
}

TEST(ChdHeader, DamagedOrForeignFilesGiveAReason)
{
    const QByteArray parent = read_file(fixtures + "parent.chd");
    // The cuts and offsets below depend on this very file, for instance that its map lies beyond
    // byte 1000, so a remade fixture has to stop here first.
    ASSERT_EQ(parent.size(), 2347);
    // Overwrites in a copy without changing the length, so a case fails for the changed field and
    // not for a missing tail.
    auto changed = [&parent](qsizetype at, const QByteArray &with) { return QByteArray(parent).replace(at, with.size(), with); };
    struct Case
    {
        const char *what;
        QByteArray file;
        Problem problem;
        QString detail;
    };
    // The offsets are those of a version 5 header, 124 bytes long: length at 8, version at 12, map
    // offset at 40, hunk size at 56. Hence 108 is the wrong length, though right for version 4,
    // and a map at 100 would lie inside the header.
    const Case cases[] = {
        {"empty file", QByteArray(), Problem::NotChd},
        {"shorter than the signature", "MCom", Problem::NotChd},
        {"another signature", changed(7, "X"), Problem::NotChd},
        {"a 7-Zip archive", QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8), Problem::NotChd},
        {"cut after the length", parent.left(12), Problem::Truncated},
        {"cut inside the header", parent.left(100), Problem::Truncated},
        {"cut before its map (kept at the end)", parent.left(1000), Problem::Truncated},
        {"version 2", changed(12, be32(2)), Problem::UnsupportedVersion, "2"},
        {"version 6", changed(12, be32(6)), Problem::UnsupportedVersion, "6"},
        {"header length not the version's", changed(8, be32(108)), Problem::DamagedHeader},
        {"hunks of no bytes", changed(56, be32(0)), Problem::DamagedHeader},
        {"version 4 with hunks of no bytes", v4_header(0, QByteArray(20, '\1'), QByteArray(20, '\0'),
                                                        QByteArray(20, '\2'), 0) + legacy_map_and_data,
         Problem::DamagedHeader},
        {"map inside the header", changed(40, be64(100)), Problem::DamagedHeader},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath("bad.chd");
        ASSERT_TRUE(write_file(path, c.file));
        const ChdHeader read = read_chd_header(path);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_EQ(read.problem, c.problem) << c.what << ": " << qPrintable(read.reason);
        // The reason is the problem's general text, followed by a detail where there is one:
        // version 6 gives that text and ": 6".
        QString reason = chd_problem_text(c.problem);
        if (!c.detail.isEmpty())
            reason += QStringLiteral(": ") + c.detail;
        EXPECT_EQ(read.reason, reason) << c.what;
        // A refused file must hand out neither hash, even where those bytes are intact, so that no
        // caller can identify a disk by them.
        EXPECT_TRUE(read.sha1.isEmpty() && read.raw_sha1.isEmpty()) << c.what;
    }
    const ChdHeader missing = read_chd_header(dir.filePath("none.chd"));
    EXPECT_EQ(missing.problem, Problem::CannotOpen);
    EXPECT_FALSE(missing.reason.isEmpty());
}

} // namespace
