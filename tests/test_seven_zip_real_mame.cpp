// The 7-Zip directory reader against the real MAME 0.251: MAME judges an
// archive's members by the sizes and CRC-32s of its directory, so what the
// reader reads must be what MAME finds, and an archive the reader cannot
// read must be one MAME cannot open either. Skipped without MAME or a 7-Zip
// tool.

#include "launch/seven_zip_directory.h"

#include "real_mame_data.h"
#include "tests/archive_test_support.h"
#include "tests/qt_printers.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;
using Problem = SevenZipDirectory::Problem;

namespace {

// A machine of a few small ROMs, no parent, no BIOS and no device ROMs.
const QString machine = QStringLiteral("circus");

// One ROM as MAME's own list describes it. The tests make files to fit these values and then look
// for them in the directory.
struct Rom
{
    QString name;
    int size;
    quint32 crc;
};

// Runs MAME in a folder of its own, so no mame.ini of the user's counts.
ToolRun run_mame(const QString &home, const QStringList &arguments)
{
    // This changes HOME for the whole test process, from which MAME inherits it, and so TearDown
    // puts the old value back.
    qputenv("HOME", home.toLocal8Bit());
    return run_tool(real_mame::program(), arguments, home, 120000);
}

// The list may hold further machines, such as devices, and each machine element switches `inside`
// on or off, so their ROMs are not taken. Broken XML ends the loop early with what was found so
// far; SetUp checks the count.
std::vector<Rom> roms_of(const QByteArray &listxml)
{
    std::vector<Rom> roms;
    QXmlStreamReader xml(listxml);
    bool inside = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"machine")
            inside = xml.attributes().value("name") == machine;
        else if (inside && xml.isStartElement() && xml.name() == u"rom")
            roms.push_back({xml.attributes().value("name").toString(), xml.attributes().value("size").toInt(),
                            xml.attributes().value("crc").toUInt(nullptr, 16)});
    }
    return roms;
}

// GoogleTest makes a new object for each test, so the folders, the saved HOME and the ROM list are
// not shared between tests.
class RealMameSevenZip : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!real_mame::installed())
            GTEST_SKIP() << "no MAME at " << real_mame::program().toStdString();
        if (seven_zip_program().isEmpty())
            GTEST_SKIP() << "no 7-Zip tool installed";
        // Has to come before the first run_mame, which replaces HOME.
        old_home_ = qgetenv("HOME");
        const ToolRun listed = run_mame(home_.path(), {"-listxml", machine});
        ASSERT_TRUE(listed.finished && listed.exit_code == 0);
        roms_ = roms_of(listed.output);
        // Catches a list that was not understood. The tests would otherwise pass over an empty
        // set, and roms_.front() needs at least one entry.
        ASSERT_GE(roms_.size(), 10u);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp. HOME has not been saved then, nor has it been
        // changed.
        if (!old_home_.isNull())
            qputenv("HOME", old_home_);
    }

    // The machine's ROMs as files of MAME's sizes and CRC-32s (their bytes
    // are made up); the ROM named `wrong` gets another CRC.
    QString write_roms(const QString &folder, const QString &wrong = QString())
    {
        for (const Rom &rom : roms_) {
            // Four bytes short of the ROM's size: with_crc32 adds the four that give the file the
            // CRC asked for. A ROM therefore has to have at least four bytes.
            QByteArray body(rom.size - 4, '\0');
            // The length of the name shifts the pattern, so ROMs with names of different length
            // start differently.
            for (int i = 0; i < body.size(); ++i)
                body[i] = char(i * 31 + rom.name.size());
            // Inverting the CRC changes all its bits, so the wrong one can never happen to equal
            // the right one.
            EXPECT_TRUE(write_file(folder + QLatin1Char('/') + rom.name,
                                   with_crc32(body, rom.name == wrong ? ~rom.crc : rom.crc)));
        }
        return folder;
    }

    // Returns the folder and not the archive, because the folder is what MAME gets as its ROM
    // path; the archive in it has to bear the machine's name for MAME to find it. Each call needs
    // a `name` of its own, or the tool would add to an archive that is there already.
    QString archive(const QString &name, const QString &roms, const QStringList &options)
    {
        const QString folder = dir_.filePath(name);
        QDir().mkpath(folder);
        const ToolRun made = run_tool(seven_zip_program(), QStringList{"a", "-bd", "-y"} + options
                                                               + QStringList{folder + "/" + machine + ".7z", "."},
                                      roms);
        EXPECT_TRUE(made.finished && made.exit_code == 0) << made.output.constData();
        return folder;
    }

    // The exit code is dropped, and the tests judge by what MAME prints.
    QByteArray verify(const QString &rompath) { return run_mame(home_.path(), {"-rompath", rompath, "-verifyroms", machine}).output; }

    QTemporaryDir dir_, home_;
    QByteArray old_home_;
    std::vector<Rom> roms_;
};

// Every set of options is packed twice, with the right ROMs and with one whose CRC is wrong. The
// second shows that MAME does go by the CRC which the reader reports.
TEST_F(RealMameSevenZip, MameFindsTheMembersTheReaderReads)
{
    const QString good = write_roms(dir_.filePath("good"));
    const QString wrong_rom = roms_.front().name;
    const QString bad = write_roms(dir_.filePath("bad"), wrong_rom);
    struct Case
    {
        const char *what;
        QStringList options;
    };
    const Case cases[] = {
        {"solid, LZMA-coded header", {}},
        {"a block per file", {"-ms=off"}},
        {"header stored as is", {"-mhc=off"}},
        {"PPMd, data encrypted", {"-m0=PPMd", "-pvexa"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        for (const bool with_wrong : {false, true}) {
            const QString rompath = archive(QStringLiteral("a%1").arg(n++), with_wrong ? bad : good, c.options);
            const SevenZipDirectory read = read_seven_zip_directory(rompath + "/" + machine + ".7z");
            ASSERT_TRUE(read.ok) << c.what << ": " << qPrintable(read.reason);
            // With equal counts and every ROM found by name below, there is no room for a member
            // too many.
            ASSERT_EQ(read.members.size(), roms_.size()) << c.what;
            for (const Rom &rom : roms_) {
                const auto m = std::find_if(read.members.begin(), read.members.end(),
                                            [&](const ArchiveMember &m) { return m.name == rom.name; });
                ASSERT_NE(m, read.members.end()) << c.what << ' ' << qPrintable(rom.name);
                EXPECT_EQ(m->size, quint64(rom.size)) << c.what;
                // The CRC has to match, except for the one ROM made wrong, where it has to differ.
                EXPECT_EQ(m->crc32 == rom.crc, !(with_wrong && rom.name == wrong_rom)) << c.what;
            }
            const QByteArray verdict = verify(rompath);
            if (!with_wrong) {
                // Two of the machine's ROMs are known bad dumps.
                EXPECT_TRUE(verdict.contains("romset circus is best available")) << c.what << verdict.constData();
                continue;
            }
            EXPECT_TRUE(verdict.contains("romset circus is bad")) << c.what << verdict.constData();
            // The loop above has asserted that this member is there, so it can be used without
            // another check.
            const auto m = std::find_if(read.members.begin(), read.members.end(),
                                        [&](const ArchiveMember &m) { return m.name == wrong_rom; });
            // MAME prints eight digits, while QByteArray::number drops leading zeros: 0x1a2b has
            // to become 00001a2b to be found in the text.
            const QByteArray found = "FOUND: CRC(" + QByteArray::number(m->crc32, 16).rightJustified(8, '0') + ")";
            EXPECT_TRUE(verdict.contains(found)) << c.what << ": MAME does not say " << found.constData()
                                                 << verdict.constData();
        }
    }
}

// The other direction: for each archive that the reader refuses, MAME has to report an error
// opening it and the set as not found.
TEST_F(RealMameSevenZip, ArchivesTheReaderRefusesAreOnesMameCannotOpen)
{
    const QString roms = write_roms(dir_.filePath("roms"));
    // -mhe=on encrypts the directory too, unlike -pvexa alone, with which the names stay readable.
    const QString encrypted = archive("encrypted", roms, {"-mhe=on", "-pvexa"});
    const QString solid = archive("solid", roms, {});
    const QByteArray whole = read_file(solid + "/" + machine + ".7z");
    struct Case
    {
        const char *what;
        QString folder;
        Problem problem;
    };
    // A byte of the coded header (it ends the file, before its description).
    QByteArray changed = whole;
    // Sixty bytes from the end lies before the short description and inside the packed header. XOR
    // with a value other than zero is sure to change the byte, and the file keeps its length, so
    // this is damage and not truncation.
    changed[changed.size() - 60] = char(changed[changed.size() - 60] ^ 0x55);
    // Every damaged copy gets a folder of its own under the machine's name, so MAME can be pointed
    // at exactly one archive.
    auto damaged = [&](const char *name, const QByteArray &bytes) {
        const QString folder = dir_.filePath(QLatin1String(name));
        EXPECT_TRUE(write_file(folder + "/" + machine + ".7z", bytes));
        return folder;
    };
    const Case cases[] = {
        {"header encrypted", encrypted, Problem::EncryptedHeader},
        {"cut short", damaged("cut", whole.left(whole.size() - 10)), Problem::Truncated},
        {"packed header changed", damaged("changed", changed), Problem::DamagedHeader},
    };
    for (const Case &c : cases) {
        const SevenZipDirectory read = read_seven_zip_directory(c.folder + "/" + machine + ".7z");
        EXPECT_EQ(read.problem, c.problem) << c.what << ": " << qPrintable(read.reason);
        const QByteArray verdict = verify(c.folder);
        // Both messages are needed: "not found" alone would also appear if there were no archive,
        // and "error opening" shows that MAME found the file and gave up on it.
        EXPECT_TRUE(verdict.contains("romset \"circus\" not found")) << c.what << verdict.constData();
        EXPECT_TRUE(verdict.contains("error opening")) << c.what << verdict.constData();
    }
}

} // namespace
