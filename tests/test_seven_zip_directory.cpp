// The 7-Zip directory reader against archives the 7-Zip tool makes (when it
// is installed), against the committed archives of fixtures/seven_zip, and
// against those archives damaged in the ways files get damaged.

#include "launch/seven_zip_directory.h"

#include "fuzz/entries/scratch_file.h"
#include "tests/archive_test_support.h"
#include "tests/qt_printers.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vexa;
using namespace vexa::test;
using Problem = SevenZipDirectory::Problem;

namespace {

// VEXA_FIXTURES_DIR has to be a string literal from the build, as it is joined here to the literal
// that follows. The closing slash lets a file name be appended directly.
const QString fixtures = QStringLiteral(VEXA_FIXTURES_DIR "/seven_zip/");

// Files and folders to put into an archive; names use '/'.
struct Tree
{
    // Name relative to the tree's root, and contents. A file's folder has to stand in `folders` as
    // well, because members_of expects folder members from that list alone.
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList folders;
};

// The tree of the committed archives (their README).
Tree fixture_tree()
{
    QByteArray pattern(3000, '\0');
    // The committed archives hold exactly these bytes, so changing the formula breaks the CRC
    // comparison. It starts 3, 10, 17; at i = 36 it gives 255 % 251 = 4, and it repeats after 251
    // bytes.
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = char((i * 7 + 3) % 251);
    return {{{"a.bin", pattern},
             {"dir/b.txt", "hello"},
             {"dir/sub/zeros.bin", QByteArray(100000, '\0')},
             {"empty.bin", QByteArray()},
             {QStringLiteral("名前.bin"), QStringLiteral("名前").toUtf8()}},
            {"dir", "dir/sub", "emptydir"}};
}

// A set as MAME keeps them, hundreds of ROMs in one archive, with sizes
// from none to a few kilobytes, folders and names outside ASCII.
Tree many_member_tree()
{
    // A fixed seed, and plain `random()` calls instead of a standard distribution, give the same
    // tree on every platform: the standard fixes the numbers of mt19937 but not those of the
    // distributions.
    std::mt19937 random(24);
    Tree tree;
    for (int i = 0; i < 300; ++i) {
        // Sizes run from 0 to 2999, so an empty file may turn up here too. zero.bin below makes
        // sure of one.
        QByteArray bytes(int(random() % 3000), '\0');
        for (char &c : bytes)
            c = char(random());
        // Files 0, 50, 100 and so on to 250 go into sub0 to sub5, one in each. These are the six
        // folders listed further down.
        const QString folder = i % 50 == 0 ? QStringLiteral("sub%1/").arg(i / 50) : QString();
        tree.files.emplace_back(folder + QStringLiteral("rom%1.%2").arg(i).arg(i % 3 ? "bin" : "ic"), bytes);
    }
    tree.files.emplace_back(QStringLiteral("声音/α.rom"), QByteArray("x"));
    tree.files.emplace_back(QStringLiteral("zero.bin"), QByteArray());
    for (int i = 0; i < 6; ++i)
        tree.folders.append(QStringLiteral("sub%1").arg(i));
    // nothing_inside holds no file, so it reaches the archive only as a folder entry of its own.
    tree.folders << QStringLiteral("声音") << QStringLiteral("nothing_inside");
    return tree;
}

// ASSERT_TRUE needs a function that returns void, and it ends write_tree alone. The failure is
// recorded, but the calling test goes on.
void write_tree(const Tree &tree, const QString &root)
{
    for (const QString &folder : tree.folders)
        QDir().mkpath(root + QLatin1Char('/') + folder);
    for (const auto &[name, bytes] : tree.files)
        ASSERT_TRUE(write_file(root + QLatin1Char('/') + name, bytes)) << qPrintable(name);
}

// An archive's order differs from the tree's, so both sides are put in order of name before they
// are compared. The sort is not stable, so names have to be unique for a fixed result.
std::vector<ArchiveMember> sorted(std::vector<ArchiveMember> members)
{
    std::sort(members.begin(), members.end(),
              [](const ArchiveMember &a, const ArchiveMember &b) { return a.name < b.name; });
    return members;
}

// What the reader should say of the tree: sizes and CRC-32s computed from
// the files themselves.
std::vector<ArchiveMember> members_of(const Tree &tree)
{
    // The braces fill name, size, CRC-32, has_crc and is_dir, in that order. Folders carry no CRC,
    // while an empty file counts as having one.
    std::vector<ArchiveMember> members;
    for (const QString &folder : tree.folders)
        members.push_back({folder, 0, 0, false, true});
    for (const auto &[name, bytes] : tree.files)
        members.push_back({name, quint64(bytes.size()), crc32_of(bytes), true, false});
    return sorted(members);
}

// The members as "7z l -slt" lists them, in the archive's order. The tool
// shows no CRC for an empty file; the reader gives the CRC-32 of no bytes.
std::vector<ArchiveMember> tool_listing(const QByteArray &output)
{
    std::vector<ArchiveMember> members;
    // The tool describes the archive itself first, with a "Path = " line of its own, and the row
    // of dashes separates that from the members. The marker is 12 bytes long, which is the 12
    // skipped below. Without it the list stays empty and the comparison with the reader fails.
    const qsizetype start = output.indexOf("\n----------\n");
    if (start < 0)
        return members;
    ArchiveMember m;
    bool open = false;
    for (const QByteArray &line : output.mid(start + 12).split('\n')) {
        if (line.startsWith("Path = ")) {
            // A new path resets every field, so a value missing from this entry cannot be carried
            // over from the one before.
            m = ArchiveMember{QString::fromUtf8(line.mid(7)), 0, 0, false, false};
            open = true;
        } else if (line.startsWith("Size = ")) {
            m.size = line.mid(7).toULongLong();
        } else if (line.startsWith("CRC = ") && line.size() > 6) {
            m.crc32 = line.mid(6).toUInt(nullptr, 16);
            m.has_crc = true;
        } else if (line.startsWith("Attributes = ")) {
            m.is_dir = line.mid(13).startsWith('D');
        } else if (line.isEmpty() && open) {
            // A blank line closes an entry, and `open` keeps further blank lines from adding it
            // twice. Setting has_crc here, once size and attributes are both known, keeps folders
            // out; crc32 is still 0, which is the CRC-32 of no bytes.
            if (!m.is_dir && m.size == 0)
                m.has_crc = true;
            members.push_back(m);
            open = false;
        }
    }
    return members;
}

// Packs one tree with different options and checks each archive twice: against the tool's listing,
// where order counts, and against values computed from the files, which do not depend on the tool.
TEST(SevenZipDirectory, ArchivesOfThe7ZipToolMatchItsListingAndTheFiles)
{
    const QString tool = seven_zip_program();
    if (tool.isEmpty())
        GTEST_SKIP() << "no 7-Zip tool installed";
    struct Case
    {
        const char *what;
        QStringList options;
    };
    const Case cases[] = {
        {"solid LZMA2, LZMA-coded header (the tool's default)", {}},
        {"header stored as is", {"-mhc=off"}},
        {"a block per file", {"-ms=off"}},
        {"solid blocks of ten files", {"-ms=10f"}},
        {"LZMA", {"-m0=LZMA"}},
        {"stored", {"-m0=Copy"}},
        {"PPMd", {"-m0=PPMd"}},
        {"a BCJ2 filter before LZMA (four packed streams per block)", {"-mf=BCJ2"}},
        {"data encrypted, directory readable", {"-pvexa"}},
        {"fastest", {"-mx=1"}},
    };
    QTemporaryDir dir;
    const Tree tree = many_member_tree();
    write_tree(tree, dir.filePath("tree"));
    const std::vector<ArchiveMember> expected = members_of(tree);
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets a new file name, because the tool's "a" command would otherwise add to
        // the archive of the case before.
        const QString archive = dir.filePath(QStringLiteral("a%1.7z").arg(n++));
        // The tool runs inside the tree and packs ".", so the stored names are relative to the
        // tree's root, as in members_of.
        const ToolRun made = run_tool(tool, QStringList{"a", "-bd", "-y"} + c.options + QStringList{archive, "."},
                                      dir.filePath("tree"));
        ASSERT_TRUE(made.finished && made.exit_code == 0) << c.what << made.output.constData();
        const SevenZipDirectory read = read_seven_zip_directory(archive);
        ASSERT_TRUE(read.ok) << c.what << ": " << qPrintable(read.reason);
        EXPECT_EQ(read.problem, Problem::None) << c.what;
        EXPECT_TRUE(read.reason.isEmpty()) << c.what;
        // The password goes along in all cases, though one archive alone needs it. The reader gets
        // none and still has to list that archive.
        const ToolRun listed = run_tool(tool, {"l", "-slt", "-pvexa", archive});
        ASSERT_TRUE(listed.finished && listed.exit_code == 0) << c.what << listed.output.constData();
        EXPECT_EQ(read.members, tool_listing(listed.output)) << c.what;
        EXPECT_EQ(sorted(read.members), expected) << c.what;
    }
}

// One expected Problem decides everything else: ok, the reason text and whether there are members.
// The four good archives differ in layout but hold the same tree, so they share one expected list.
TEST(SevenZipDirectory, CommittedArchivesReadAsMadeOrGiveTheirReason)
{
    struct Case
    {
        const char *file;
        Problem problem;
    };
    const Case cases[] = {
        {"solid.7z", Problem::None},
        {"plain_header.7z", Problem::None},
        {"non_solid.7z", Problem::None},
        {"encrypted_data.7z", Problem::None},
        {"encrypted_header.7z", Problem::EncryptedHeader},
        {"damaged_header.7z", Problem::DamagedHeader},
        {"truncated.7z", Problem::Truncated},
        {"no_such_file.7z", Problem::CannotOpen},
    };
    const std::vector<ArchiveMember> expected = members_of(fixture_tree());
    for (const Case &c : cases) {
        const SevenZipDirectory read = read_seven_zip_directory(fixtures + QLatin1String(c.file));
        EXPECT_EQ(read.problem, c.problem) << c.file << ": " << qPrintable(read.reason);
        EXPECT_EQ(read.ok, c.problem == Problem::None) << c.file;
        // The first test wants an empty reason after a good read, so the text for Problem::None
        // has to be empty as well.
        EXPECT_EQ(read.reason, seven_zip_problem_text(c.problem)) << c.file;
        EXPECT_EQ(sorted(read.members), c.problem == Problem::None ? expected : std::vector<ArchiveMember>())
            << c.file;
    }
}

// Damage as it happens to files (cut short, bytes changed), and damage
// whose checksums were made right again, so the reader's own checks of
// sizes and offsets are what stops it.
TEST(SevenZipDirectory, DamagedArchivesGiveAReasonAndNoMembers)
{
    const QByteArray solid = read_file(fixtures + "solid.7z");
    const QByteArray plain = read_file(fixtures + "plain_header.7z");
    // Without this check a missing fixture would give empty cases, and some of them would fail for
    // a misleading reason.
    ASSERT_FALSE(solid.isEmpty());
    ASSERT_FALSE(plain.isEmpty());
    // Overwrites as many bytes as `with` holds and keeps the file's length. The array comes in by
    // value, so the original stays whole for the next case.
    auto changed = [](QByteArray bytes, qsizetype at, const QByteArray &with) {
        return bytes.replace(at, with.size(), with);
    };
    auto checked = [&](const QByteArray &bytes, qsizetype at, const QByteArray &with) {
        return fuzz::with_valid_seven_zip_checksums(changed(bytes, at, with));
    };
    // 2^62 as a little-endian 64-bit number. The length is given because the literal starts with a
    // zero byte, where a C string would end.
    const QByteArray huge("\x00\x00\x00\x00\x00\x00\x00\x40", 8);
    // Where the next header starts (the start header gives its offset).
    auto next_header = [](const QByteArray &bytes) {
        // The offset counts from the end of the 32-byte signature header. Its low 32 bits are
        // enough for these small fixtures.
        return 32 + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + 12));
    };
    struct Case
    {
        const char *what;
        QByteArray file;
        Problem problem;
    };
    // Offsets in the signature header: version at 6, start header's CRC at 8, next header's offset
    // at 12, size at 20 and CRC at 28. The CRC at 8 covers bytes 12 to 31, so the version can
    // change without upsetting it. In the last case \xBF\xFF reads as the two-byte number 0x3FFF,
    // a position of 16383.
    const Case cases[] = {
        {"empty file", QByteArray(), Problem::NotSevenZip},
        {"a ZIP archive", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10), Problem::NotSevenZip},
        {"the signature alone", solid.left(6), Problem::Truncated},
        {"cut inside the start header", solid.left(20), Problem::Truncated},
        {"cut by one byte", solid.left(solid.size() - 1), Problem::Truncated},
        {"cut before the header", solid.left(300), Problem::Truncated},
        {"major version 1", changed(solid, 6, QByteArray(1, '\x01')), Problem::UnsupportedVersion},
        {"start header checksum wrong", changed(solid, 8, "\xFF"), Problem::DamagedHeader},
        {"start header never written (writing cut off)", changed(solid, 8, QByteArray(24, '\0')),
         Problem::DamagedHeader},
        {"next header checksum wrong", changed(solid, 28, "\xFF"), Problem::DamagedHeader},
        {"next header past the end", checked(solid, 12, huge), Problem::Truncated},
        {"next header larger than the file", checked(solid, 20, huge), Problem::Truncated},
        {"header of a kind that does not exist", checked(plain, next_header(plain), "\x02"), Problem::DamagedHeader},
        // The coded header's description: kEncodedHeader, kPackInfo, then
        // the packed stream's position.
        {"packed header past the end", checked(solid, next_header(solid) + 2, "\xBF\xFF"), Problem::Truncated},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath("damaged.7z");
        ASSERT_TRUE(write_file(path, c.file));
        const SevenZipDirectory read = read_seven_zip_directory(path);
        EXPECT_EQ(read.problem, c.problem) << c.what << ": " << qPrintable(read.reason);
        EXPECT_FALSE(read.ok) << c.what;
        // Any text will do here; the exact wording is checked with the committed archives.
        EXPECT_FALSE(read.reason.isEmpty()) << c.what;
        EXPECT_TRUE(read.members.empty()) << c.what;
    }
}

} // namespace
