// The ROM audit against MAME's own: made-up ROM folders in the layouts
// collections use, each judged by the audit and by the real MAME's
// "-verifyroms" (or "-verifysoftlist"), named sets only so MAME stays quick.
// The dumps are zeros with chosen last bytes, as MAME judges archive
// members by size and CRC-32, and a disk image is a small CHD whose header
// carries the SHA-1 the list asks for.

#include "archive_test_support.h"
#include "case_insensitive_mount.h"
#include "real_mame_data.h"

#include "bench/rom_fixtures.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"
#include "launch/rom_audit.h"
#include "launch/file_reading.h"
#include "launch/rom_audit_report.h"
#include "launch/rom_scan.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace vexa;

namespace {

const QStringList machines = {"puckman", "pacman", "neogeo", "mslug", "galaga", "namco51", "namco54", "pong", "kinst"};

// How a set's files go into a place.
enum class Take { All, Own };

struct Member
{
    QByteArray name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

class RealMameAudit : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!real_mame::installed())
            GTEST_SKIP() << "MAME is not installed";
        ASSERT_TRUE(dir_.isValid());
    }

    // The list MAME writes for `names` (and the devices they use), read as
    // the first run reads it.
    void read_list(const QStringList &arguments, bool software)
    {
        const test::ToolRun run = test::run_tool(real_mame::program(), arguments, dir_.path(), 120000);
        ASSERT_TRUE(run.finished);
        const QString path = dir_.filePath(QStringLiteral("list.xml"));
        ASSERT_TRUE(test::write_file(path, run.output.mid(run.output.indexOf("<?xml"))));
        records_ = AuditRecords();
        const bool read = software ? xml_parse_sl::main(path, nullptr, &records_).has_value()
                                   : xml_parse_mame::main(path, nullptr, nullptr, &records_).has_value();
        ASSERT_TRUE(read);
    }
    int entry(const QString &name, const QString &list = QString()) const
    {
        return records_.find(list.toStdString(), name.toStdString());
    }
    // The set's roms with a known dump; `Own` leaves out those it shares
    // with its parent or BIOS.
    std::vector<Member> files(const QString &name, Take take, const QString &list = QString()) const
    {
        std::vector<Member> out;
        const int e = entry(name, list);
        if (e == AuditRecords::npos)
            return out;
        const AuditEntry &set = records_.entries[static_cast<std::size_t>(e)];
        for (std::uint32_t f = set.files_begin; f < set.files_end; ++f) {
            const AuditFile &file = records_.files[f];
            if (file.disk() || !file.with_crc() || (take == Take::Own && file.merge != ByteTextPool::none))
                continue;
            const std::string_view text = records_.text(file.name);
            out.push_back({QByteArray(text.data(), static_cast<qsizetype>(text.size())), file.size, file.crc});
        }
        return out;
    }
    QString place(const QString &layout, const QString &name) const
    {
        const QString path = dir_.filePath(layout + QLatin1Char('/') + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }
    static void add(bench::FixtureZip &zip, const std::vector<Member> &members, const QByteArray &prefix = {},
                    bool upper = false)
    {
        for (const Member &m : members)
            zip.add_forged(prefix + (upper ? m.name.toUpper() : m.name), m.size, m.crc);
    }
    void zip(const QString &layout, const QString &name, const std::vector<Member> &members,
             const QByteArray &prefix = {}, bool upper = false) const
    {
        bench::FixtureZip archive;
        add(archive, members, prefix, upper);
        ASSERT_TRUE(archive.write(place(layout, name + QStringLiteral(".zip"))));
    }
    void folder(const QString &layout, const QString &name, const std::vector<Member> &members) const
    {
        for (const Member &m : members)
            ASSERT_TRUE(bench::write_forged_file(place(layout, name + QLatin1Char('/') + QString::fromUtf8(m.name)),
                                                 m.size, m.crc));
    }
    // A 7-Zip archive of the members, made by the 7-Zip program.
    void seven_zip(const QString &layout, const QString &name, const std::vector<Member> &members) const
    {
        const QString staging = dir_.filePath(QStringLiteral("staging_") + name);
        folder(QStringLiteral("staging_") + name, QString(), members);
        QStringList arguments{QStringLiteral("a"), QStringLiteral("-t7z"), place(layout, name + QStringLiteral(".7z"))};
        for (const Member &m : members)
            arguments << QString::fromUtf8(m.name);
        const test::ToolRun run = test::run_tool(test::seven_zip_program(), arguments, staging);
        ASSERT_TRUE(run.finished && run.exit_code == 0) << run.output.constData();
    }
    // A CHD made by chdman whose header then carries `sha1` (hex): MAME
    // judges a disk by the SHA-1 its header gives.
    void chd(const QString &layout, const QString &path, const QByteArray &sha1_hex) const
    {
        const QString raw = dir_.filePath(QStringLiteral("disk.raw"));
        ASSERT_TRUE(test::write_file(raw, QByteArray(4096, '\0')));
        const QString out = place(layout, path);
        const test::ToolRun run = test::run_tool(QStringLiteral("chdman"),
                                                 {QStringLiteral("createraw"), QStringLiteral("-i"), raw, QStringLiteral("-o"), out,
                                                  QStringLiteral("-hs"), QStringLiteral("4096"), QStringLiteral("-us"),
                                                  QStringLiteral("512"), QStringLiteral("-f")});
        ASSERT_TRUE(run.finished && run.exit_code == 0) << run.output.constData();
        QByteArray bytes = test::read_file(out);
        ASSERT_GE(bytes.size(), 104);
        bytes.replace(84, 20, QByteArray::fromHex(sha1_hex));  // the version 5 header's SHA-1
        ASSERT_TRUE(test::write_file(out, bytes));
    }
    QByteArray disk_sha1(const QString &name) const
    {
        const AuditEntry &set = records_.entries[static_cast<std::size_t>(entry(name))];
        for (std::uint32_t f = set.files_begin; f < set.files_end; ++f)
            if (records_.files[f].disk())
                return QByteArray(reinterpret_cast<const char *>(records_.files[f].sha1.data()), 20).toHex();
        return {};
    }

    // The verdicts of the audit and of MAME for the named entries of the
    // layout's folder; MAME leaves out what it does not find.
    void compare(const QString &layout, const QString &option, const QStringList &names)
    {
        const QString folder = dir_.filePath(layout);
        QDir().mkpath(folder);
        compare_in({folder}, {QStringLiteral("-rompath"), folder}, option, names, layout);
    }
    // The same for the audit of `folders` beside MAME run with `settings`
    // (its own ini when there are none).
    void compare_in(const QStringList &folders, const QStringList &settings, const QString &option,
                    const QStringList &names, const QString &layout)
    {
        RomAuditJob job;
        job.records = &records_;
        job.rom_folders = folders;
        const RomAuditOutcome ours = run_rom_audit(job);

        const test::ToolRun run = test::run_tool(real_mame::program(), settings + QStringList{option} + names,
                                                 dir_.path(), 120000);
        ASSERT_TRUE(run.finished);
        std::map<QString, QString> mame;
        static const QRegularExpression verdict(QStringLiteral("^romset (\\S+)(?: \\[\\S+\\])? is (good|bad|best available)$"));
        for (const QString &line : QString::fromUtf8(run.output).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = verdict.match(line.trimmed());
            if (m.hasMatch())
                mame[m.captured(1)] = m.captured(2);
        }
        int compared = 0;
        for (int e = 0; e < records_.size(); ++e) {
            const QString name = records_.display_name(e);
            const QString set = name.section(QLatin1Char(':'), -1);
            const bool named = option == QLatin1String("-verifysoftlist") || names.contains(set);
            if (!named)
                continue;
            ++compared;
            const QString theirs = mame.count(name) ? mame[name] : QStringLiteral("not found");
            EXPECT_EQ(audit_verdict_name(ours.result.verdicts[static_cast<std::size_t>(e)]).toStdString(), theirs.toStdString())
                << layout.toStdString() << ": " << name.toStdString() << "\n"
                << rom_audit_report(records_, ours.result, e).toStdString() << "\nMAME:\n"
                << run.output.constData();
        }
        EXPECT_GT(compared, 0) << layout.toStdString();
    }

    QTemporaryDir dir_;
    AuditRecords records_;
};

TEST_F(RealMameAudit, MachineLayoutsGetMamesVerdicts)
{
    ASSERT_NO_FATAL_FAILURE(read_list(QStringList{QStringLiteral("-listxml")} + machines, false));
    ASSERT_NE(entry("kinst"), AuditRecords::npos);

    // Split: each set holds what is its own, the parent and BIOS the rest;
    // the disk in the set's folder.
    const QString split = QStringLiteral("split");
    zip(split, "puckman", files("puckman", Take::All));
    zip(split, "pacman", files("pacman", Take::Own));
    zip(split, "neogeo", files("neogeo", Take::All));
    zip(split, "mslug", files("mslug", Take::Own));
    zip(split, "galaga", files("galaga", Take::All));
    zip(split, "namco51", files("namco51", Take::All));
    zip(split, "namco54", files("namco54", Take::All));
    zip(split, "kinst", files("kinst", Take::All));
    chd(split, "kinst/kinst.chd", disk_sha1("kinst"));
    compare(split, "-verifyroms", machines);

    // Merged: the clone's files in the parent's archive, in a sub-folder;
    // one set in a 7-Zip archive.
    const QString merged = QStringLiteral("merged");
    {
        bench::FixtureZip puckman;
        add(puckman, files("puckman", Take::All));
        add(puckman, files("pacman", Take::Own), "pacman/");
        ASSERT_TRUE(puckman.write(place(merged, "puckman.zip")));
    }
    zip(merged, "neogeo", files("neogeo", Take::All));
    zip(merged, "mslug", files("mslug", Take::Own));
    if (!test::seven_zip_program().isEmpty())
        seven_zip(merged, "galaga", files("galaga", Take::All));
    zip(merged, "namco51", files("namco51", Take::All));
    zip(merged, "namco54", files("namco54", Take::All));
    compare(merged, "-verifyroms", machines);

    // Non-merged: every set holds all it needs, the devices' dumps too,
    // with names in capitals; no parent, BIOS or device archives.
    const QString non_merged = QStringLiteral("non_merged");
    zip(non_merged, "pacman", files("pacman", Take::All), {}, true);
    zip(non_merged, "mslug", files("mslug", Take::All), {}, true);
    {
        bench::FixtureZip galaga;
        add(galaga, files("galaga", Take::All), {}, true);
        add(galaga, files("namco51", Take::All), {}, true);
        add(galaga, files("namco54", Take::All), {}, true);
        ASSERT_TRUE(galaga.write(place(non_merged, "galaga.zip")));
    }
    compare(non_merged, "-verifyroms", machines);

    // Folders instead of archives; a disk whose SHA-1 is another.
    const QString folders = QStringLiteral("folders");
    folder(folders, "puckman", files("puckman", Take::All));
    folder(folders, "pacman", files("pacman", Take::Own));
    folder(folders, "neogeo", files("neogeo", Take::All));
    folder(folders, "mslug", files("mslug", Take::Own));
    folder(folders, "galaga", files("galaga", Take::All));
    folder(folders, "namco51", files("namco51", Take::All));
    folder(folders, "kinst", files("kinst", Take::All));
    chd(folders, "kinst/kinst.chd", QByteArray(40, '1'));
    compare(folders, "-verifyroms", machines);
}

TEST_F(RealMameAudit, FaultsGetMamesVerdicts)
{
    ASSERT_NO_FATAL_FAILURE(read_list(QStringList{QStringLiteral("-listxml")} + machines, false));
    const QString faults = QStringLiteral("faults");
    // A dump one byte long too many, one with another checksum, a stray
    // file; the clone's files in a sub-folder of its archive.
    std::vector<Member> puckman = files("puckman", Take::All);
    ASSERT_GE(puckman.size(), 2u);
    puckman[0].size += 1;
    puckman[1].crc ^= 0x1;
    puckman.push_back({"readme.txt", 10, 0x12345678});
    zip(faults, "puckman", puckman);
    zip(faults, "pacman", files("pacman", Take::Own), "sub/");
    // The BIOS archive is not there; the device archives neither; the disk
    // neither.
    zip(faults, "mslug", files("mslug", Take::Own));
    zip(faults, "galaga", files("galaga", Take::All));
    zip(faults, "kinst", files("kinst", Take::All));
    // A damaged archive is no archive.
    ASSERT_TRUE(test::write_file(place(faults, "namco54.zip"), QByteArray("PK\x03\x04 damaged", 13)));
    compare(faults, "-verifyroms", machines);

    // Only some of a set's files, in a folder.
    const QString partial = QStringLiteral("partial");
    std::vector<Member> galaga = files("galaga", Take::All);
    galaga.resize(galaga.size() / 2);
    folder(partial, "galaga", galaga);
    folder(partial, "namco51", files("namco51", Take::All));
    folder(partial, "namco54", files("namco54", Take::All));
    compare(partial, "-verifyroms", machines);
}

// A whole software list: items as archives and folders, in capitals, with
// a wrong checksum, missing, and a clone without its parent.
TEST_F(RealMameAudit, SoftwareListGetsMamesVerdicts)
{
    ASSERT_NO_FATAL_FAILURE(read_list({QStringLiteral("-getsoftlist"), QStringLiteral("vc4000")}, true));
    const QString layout = QStringLiteral("software");
    int n = 0;
    for (int e = 0; e < records_.size(); ++e, ++n) {
        const std::string_view name_bytes = records_.text(records_.entries[static_cast<std::size_t>(e)].name);
        const QString name = QString::fromUtf8(name_bytes.data(), static_cast<qsizetype>(name_bytes.size()));
        const QString item = QStringLiteral("vc4000/") + name;
        std::vector<Member> own = files(name, Take::All, QStringLiteral("vc4000"));
        switch (n % 5) {
        case 0:
            zip(layout, item, own);
            break;
        case 1:
            folder(layout, item, own);
            break;
        case 2:
            if (!own.empty())
                own[0].crc ^= 0x100;
            zip(layout, item, own);
            break;
        case 3:
            break;
        default:
            zip(layout, item, own, "in/", true);
            break;
        }
    }
    compare(layout, "-verifysoftlist", {QStringLiteral("vc4000")});
}

// MAME expands "~" and $NAME in the rompath of its ini, which
// "-showconfig" prints as written; the audit finds the same folders.
TEST_F(RealMameAudit, RompathOfTheIniIsExpandedAsMameExpandsIt)
{
    ASSERT_NO_FATAL_FAILURE(read_list({QStringLiteral("-listxml"), QStringLiteral("galaga")}, false));
    const QString home = dir_.filePath(QStringLiteral("home"));
    {
        bench::FixtureZip galaga;
        for (const char *set : {"galaga", "namco51", "namco54"})
            add(galaga, files(QString::fromLatin1(set), Take::All));
        ASSERT_TRUE(galaga.write(place(QStringLiteral("home/roms"), QStringLiteral("galaga.zip"))));
    }
    // MAME reads its ini from $HOME/.mame first.
    struct Environment
    {
        QByteArray home = qgetenv("HOME");
        ~Environment()
        {
            qputenv("HOME", home);
            qunsetenv("VEXA_TEST_ROMS_NAME");
        }
    } restore;
    qputenv("HOME", QFile::encodeName(home));
    qputenv("VEXA_TEST_ROMS_NAME", "roms");
    for (const char *rompath : {"/nonexistent;~/roms", "$HOME/${VEXA_TEST_ROMS_NAME}", "/nonexistent;~"}) {
        ASSERT_TRUE(test::write_file(home + QStringLiteral("/.mame/mame.ini"),
                                     QByteArray("rompath ") + rompath + '\n'));
        const test::ToolRun config = test::run_tool(real_mame::program(), {QStringLiteral("-showconfig")}, dir_.path());
        ASSERT_TRUE(config.finished);
        const QString said = rompath_from_showconfig(QString::fromUtf8(config.output).split(QLatin1Char('\n')));
        EXPECT_EQ(said, QString::fromLatin1(rompath));  // as written
        const QStringList folders = roms_folder_list(said, dir_.path(), dir_.path());
        compare_in(folders, {}, QStringLiteral("-verifyroms"), {QStringLiteral("galaga")}, QString::fromLatin1(rompath));
        if (QByteArray(rompath).endsWith("~"))
            continue;  // MAME's "not found" there, and so the audit's
        const int e = entry(QStringLiteral("galaga"));
        RomAuditJob job;
        job.records = &records_;
        job.rom_folders = folders;
        EXPECT_EQ(run_rom_audit(job).result.verdicts[static_cast<std::size_t>(e)], AuditVerdict::Good) << rompath;
    }
}

// On a file system that finds names regardless of case (exFAT here, as on a
// memory card or a Windows share), MAME opens "GALAGA.ZIP" for galaga and
// "NAMCO51/51XX.BIN" for namco51's dump: the audit finds what MAME finds.
// On the usual Linux file systems the same names are not found by either.
TEST_F(RealMameAudit, NamesInAnyCaseOnAFileSystemThatIgnoresCase)
{
    ASSERT_NO_FATAL_FAILURE(read_list({QStringLiteral("-listxml"), QStringLiteral("galaga")}, false));
    vexa_test::CaseInsensitiveMount mount;
    if (!mount.mounted())
        GTEST_SKIP() << qPrintable(mount.why_not());
    const auto lay_out = [&](const QString &root) {
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/NAMCO51")));
        bench::FixtureZip galaga;
        add(galaga, files(QStringLiteral("galaga"), Take::Own));
        ASSERT_TRUE(galaga.write(root + QStringLiteral("/GALAGA.ZIP")));
        for (const Member &m : files(QStringLiteral("namco51"), Take::All))
            ASSERT_TRUE(bench::write_forged_file(root + QStringLiteral("/NAMCO51/") + QString::fromUtf8(m.name.toUpper()),
                                                 m.size, m.crc));
        bench::FixtureZip namco54;
        add(namco54, files(QStringLiteral("namco54"), Take::All));
        ASSERT_TRUE(namco54.write(root + QStringLiteral("/Namco54.Zip")));
    };
    const QStringList names{QStringLiteral("galaga"), QStringLiteral("namco51"), QStringLiteral("namco54")};
    const QString insensitive = mount.path() + QStringLiteral("/roms");
    ASSERT_NO_FATAL_FAILURE(lay_out(insensitive));
    EXPECT_TRUE(folder_ignores_case(insensitive, "GALAGA.ZIP"));
    compare_in({insensitive}, {QStringLiteral("-rompath"), insensitive}, QStringLiteral("-verifyroms"), names,
               QStringLiteral("exFAT"));
    RomAuditJob job;
    job.records = &records_;
    job.rom_folders = {insensitive};
    EXPECT_EQ(run_rom_audit(job).result.verdicts[static_cast<std::size_t>(entry(QStringLiteral("galaga")))],
              AuditVerdict::Good);

    const QString sensitive = dir_.filePath(QStringLiteral("case_sensitive"));
    ASSERT_NO_FATAL_FAILURE(lay_out(sensitive));
    EXPECT_FALSE(folder_ignores_case(sensitive, "GALAGA.ZIP"));
    compare_in({sensitive}, {QStringLiteral("-rompath"), sensitive}, QStringLiteral("-verifyroms"), names,
               QStringLiteral("case-sensitive"));
}

} // namespace
