// The audit's two files in ".vexa": the records of MAME's list and the kept
// results of the last audit. What is written reads back the same; a
// damaged, cut, foreign or older file reads as none, and the audit then
// asks MAME for its list again or starts over instead of trusting it.

#include "bench/rom_fixtures.h"
#include "data/audit_cache.h"
#include "data/audit_records_builder.h"
#include "data/binary_stream.h"
#include "launch/rom_audit_cache.h"
#include "launch/file_reading.h"
#include "launch/rom_audit_job.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>

namespace vexa {
namespace {

const char sha1_text[] = "0123456789abcdef0123456789abcdef01234567";

QByteArray flipped(QByteArray bytes, qsizetype pos)
{
    bytes[pos] = static_cast<char>(bytes[pos] ^ 0x5A);
    return bytes;
}

// Five machines: a parent with an undumped file and a device it uses, a
// clone that merges into it and names an unknown device, the device, a
// BIOS, a set with a disk; and one machine named twice (the later wins).
AuditRecords machine_records()
{
    AuditRecordsBuilder b(ListKind::Mame);
    b.begin_entry({}, "puckman");
    b.add_file({.name = "pm1.6e", .size = "32", .crc = "0000a001", .sha1 = sha1_text}, false);
    b.add_file({.name = "pm2.6f", .size = "32", .status = "nodump"}, false);
    b.add_device("namco51");
    b.begin_entry({}, "pacman");
    b.set_cloneof("puckman");
    b.set_romof("puckman");
    b.add_file({.name = "pm1.6e", .merge = "pm1.6e", .size = "32", .crc = "0000a001"}, false);
    b.add_file({.name = "pacman.6e", .region = "maincpu", .size = "32", .crc = "0000A002", .status = "baddump",
                .optional = "yes"},
               false);
    b.add_device("namco51");
    b.add_device("namco51");
    b.add_device("no_such_device");
    b.begin_entry({}, "namco51");
    b.set_flags(AuditEntry::is_device);
    b.add_file({.name = "51xx.bin", .size = "1024", .crc = "c2f57ef8"}, false);
    b.begin_entry({}, "neogeo");
    b.set_flags(AuditEntry::is_bios);
    b.add_file({.name = "sp-s2.sp1", .bios = "euro", .size = "131072", .crc = "9036d879"}, false);
    b.begin_entry({}, "kinst");
    b.add_file({.name = "kinst", .sha1 = sha1_text}, true);
    b.begin_entry({}, "namco51");
    b.set_flags(AuditEntry::is_device);
    b.add_file({.name = "51xx.bin", .size = "1024", .crc = "c2f57ef9"}, false);
    return b.finish();
}

// Two lists; an item and its clone, and an item of the same name in
// another list.
AuditRecords software_records()
{
    AuditRecordsBuilder b(ListKind::SoftwareList);
    b.begin_entry("nes", "smb2");
    b.set_cloneof("smb");
    b.add_file({.name = "smb2.prg", .size = "32", .crc = "0000d002"}, false);
    b.begin_entry("nes", "smb");
    b.add_file({.name = "smb.prg", .size = "32", .crc = "0000d001"}, false);
    b.add_file({.name = "continue"}, false);  // a loading instruction, not a file
    b.begin_entry("famicom", "smb");
    b.add_file({.name = "smb.prg", .size = "32", .crc = "0000d001"}, false);
    return b.finish();
}

void expect_same(const AuditRecords &a, const AuditRecords &b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.texts.bytes(), b.texts.bytes());
    ASSERT_EQ(a.texts.size(), b.texts.size());
    for (ByteTextPool::Ref t = 0; t < a.texts.size(); ++t)
        EXPECT_EQ(a.texts.at(t), b.texts.at(t)) << t;
    // Each entry's files and devices are compared, not where the records
    // keep them: a parse leaves files in the list's order, the file holds
    // them in the entries' order.
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        const AuditEntry &x = a.entries[i];
        const AuditEntry &y = b.entries[i];
        EXPECT_EQ(std::tie(x.name, x.list, x.cloneof, x.romof, x.flags),
                  std::tie(y.name, y.list, y.cloneof, y.romof, y.flags))
            << i;
        EXPECT_EQ(std::vector<AuditFile>(a.files.begin() + x.files_begin, a.files.begin() + x.files_end),
                  std::vector<AuditFile>(b.files.begin() + y.files_begin, b.files.begin() + y.files_end))
            << i;
        EXPECT_EQ(std::vector<std::uint32_t>(a.devices.begin() + x.devices_begin, a.devices.begin() + x.devices_end),
                  std::vector<std::uint32_t>(b.devices.begin() + y.devices_begin, b.devices.begin() + y.devices_end))
            << i;
    }
}

TEST(AuditRecordsFile, WhatIsWrittenReadsBackTheSame)
{
    for (const AuditRecords &records : {machine_records(), software_records()}) {
        const auto back = decode_audit_records(encode_audit_records(records));
        ASSERT_TRUE(back.has_value());
        expect_same(records, *back);
        // The same records make the same file, and the same fingerprint, so
        // an audit's kept results still hold for the records read back.
        EXPECT_EQ(encode_audit_records(*back), encode_audit_records(records));
        EXPECT_EQ(audit_records_fingerprint(*back), audit_records_fingerprint(records));
    }

    // What the fixture holds comes back in its place, read through the file.
    const auto back = decode_audit_records(encode_audit_records(machine_records()));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 5);
    const int pacman = back->find({}, "pacman");
    ASSERT_NE(pacman, AuditRecords::npos);
    const AuditEntry &e = back->entries[static_cast<std::size_t>(pacman)];
    EXPECT_EQ(back->text(e.cloneof), "puckman");
    ASSERT_EQ(e.files_end - e.files_begin, 2u);
    const AuditFile &own = back->files[e.files_begin + 1];
    EXPECT_EQ(back->text(own.name), "pacman.6e");
    EXPECT_EQ(back->text(own.region), "maincpu");
    EXPECT_EQ(own.crc, 0x0000a002u);
    EXPECT_EQ(own.status, DumpStatus::BadDump);
    EXPECT_TRUE(own.is_optional());
    // The unknown device is left out, the known one used twice stays twice.
    ASSERT_EQ(e.devices_end - e.devices_begin, 2u);
    const int namco51 = back->find({}, "namco51");
    EXPECT_EQ(back->devices[e.devices_begin], static_cast<std::uint32_t>(namco51));
    EXPECT_EQ(back->files[back->entries[static_cast<std::size_t>(namco51)].files_begin].crc, 0xc2f57ef9u);
    const AuditEntry &kinst = back->entries[static_cast<std::size_t>(back->find({}, "kinst"))];
    EXPECT_TRUE(back->files[kinst.files_begin].disk());
    EXPECT_TRUE(back->files[kinst.files_begin].with_sha1());
    EXPECT_EQ(back->files[kinst.files_begin].sha1[19], 0x67);

    const auto soft = decode_audit_records(encode_audit_records(software_records()));
    ASSERT_TRUE(soft.has_value());
    EXPECT_EQ(soft->display_name(soft->find("nes", "smb2")), QStringLiteral("nes:smb2"));
    EXPECT_EQ(soft->id(soft->find("famicom", "smb")), QStringLiteral("famicom smb"));
}

// Every way a file can be unfit: cut short, a byte changed anywhere (the
// check sum catches it), a byte more, another layout's version, another
// file's magic, noise. Each reads as no file.
void expect_refused_when_damaged(const QByteArray &good, const std::function<bool(const QByteArray &)> &reads,
                                 const QByteArray &foreign)
{
    ASSERT_TRUE(reads(good));
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(reads(good.left(cut))) << "cut at " << cut;
    for (qsizetype pos = 0; pos < good.size(); ++pos) {
        EXPECT_FALSE(reads(flipped(good, pos))) << "changed at " << pos;
    }
    EXPECT_FALSE(reads(good + QByteArray(1, '\0')));
    std::uint32_t version = 0;
    std::memcpy(&version, good.constData() + 8, 4);
    QByteArray payload;
    ASSERT_TRUE(unframe_cache(good, good.constData(), version, payload));
    EXPECT_FALSE(reads(frame_cache(good.constData(), version - 1, payload)));
    EXPECT_FALSE(reads(frame_cache(good.constData(), version + 1, payload)));
    EXPECT_TRUE(reads(frame_cache(good.constData(), version, payload)));
    EXPECT_FALSE(reads(foreign));
    EXPECT_FALSE(reads(QByteArray(good.size(), 'x')));
}

TEST(AuditRecordsFile, DamagedTruncatedOrForeignFilesReadAsNone)
{
    const auto reads = [](const QByteArray &b) { return decode_audit_records(b).has_value(); };
    KeptAudit kept;
    kept.result.kind = ListKind::Mame;
    kept.result.report_begin = {0};
    kept.result.note_begin = {0};
    const QByteArray results = encode_kept_audit(kept);
    expect_refused_when_damaged(encode_audit_records(machine_records()), reads, results);
    expect_refused_when_damaged(encode_audit_records(software_records()), reads, results);
}

// A sound file whose content breaks the records' promises (a name outside
// the texts, entries out of order, a device outside the entries) is not
// trusted either: the audit would index by them unchecked.
TEST(AuditRecordsFile, SoundFileWithImpossibleContentReadsAsNone)
{
    const std::function<void(AuditRecords &)> breaks[] = {
        [](AuditRecords &r) { r.files[0].name = r.texts.size(); },
        [](AuditRecords &r) { std::swap(r.entries[0], r.entries[1]); },
        [](AuditRecords &r) { r.devices[0] = static_cast<std::uint32_t>(r.entries.size()); },
        [](AuditRecords &r) { r.entries[2].cloneof = r.texts.size() + 5; },
    };
    for (std::size_t i = 0; i < std::size(breaks); ++i) {
        AuditRecords records = machine_records();
        ASSERT_TRUE(records.consistent());
        breaks[i](records);
        EXPECT_FALSE(decode_audit_records(encode_audit_records(records)).has_value()) << "case " << i;
    }
}

TEST(AuditRecordsFile, OnDiskAMissingDamagedOrOtherKindFileReadsAsNone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cache_audit.bin");
    EXPECT_FALSE(read_audit_cache(path, ListKind::Mame).has_value());
    ASSERT_TRUE(save_audit_cache(machine_records(), path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"cache_audit.bin"}));
    const auto back = read_audit_cache(path, ListKind::Mame);
    ASSERT_TRUE(back.has_value());
    expect_same(machine_records(), *back);
    EXPECT_FALSE(read_audit_cache(path, ListKind::SoftwareList).has_value());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    // Read from a file, the sum is only known at the end: damage anywhere
    // must still throw everything away.
    for (qsizetype pos = 0; pos < good.size(); pos += 3) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(flipped(good, pos));
        file.close();
        EXPECT_FALSE(read_audit_cache(path, ListKind::Mame).has_value()) << "changed at " << pos;
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(good.left(good.size() / 2));
    file.close();
    EXPECT_FALSE(read_audit_cache(path, ListKind::Mame).has_value());
    EXPECT_FALSE(save_audit_cache(machine_records(), dir.filePath("no/such/folder/cache_audit.bin")));
}

// The audit of a small ROM folder, run as the windows run it: puckman's
// archive is good, pacman's has a wrong checksum, sf2's folder is there
// with nothing in it, the rest are missing.
class AuditRunFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath("roms/sf2");
        AuditRecordsBuilder b(ListKind::Mame);
        b.begin_entry({}, "puckman");
        b.add_file({.name = "pm1.6e", .size = "32", .crc = "0000a001"}, false);
        b.begin_entry({}, "pacman");
        b.add_file({.name = "pacman.6e", .size = "32", .crc = "0000a002"}, false);
        b.begin_entry({}, "sf2");
        b.add_file({.name = "sf2.bin", .size = "16", .crc = "0000c001"}, false);
        b.begin_entry({}, "galaga");
        b.add_file({.name = "gg1.bin", .size = "16", .crc = "0000e001"}, false);
        records_ = b.finish();
        write_zip("puckman", "pm1.6e", 0x0000a001);
        write_zip("pacman", "pacman.6e", 0x0000a0ff);
        ASSERT_TRUE(save_audit_cache(records_, audit_path()));
    }

    QString audit_path() const { return dir_.filePath("cache_audit.bin"); }
    QString results_path() const { return dir_.filePath("cache_audit_results.bin"); }

    void write_zip(const char *set, const QByteArray &member, std::uint32_t crc)
    {
        bench::FixtureZip zip;
        zip.add_forged(member, 32, crc);
        ASSERT_TRUE(zip.write(dir_.filePath(QStringLiteral("roms/%1.zip").arg(QLatin1String(set)))));
    }

    RomAuditRunOutcome run(bool changes_only)
    {
        RomAuditRun r;
        r.kind = ListKind::Mame;
        r.rom_folders = {dir_.filePath("roms")};
        r.changes_only = changes_only;
        r.audit_path = audit_path();
        r.results_path = results_path();
        return run_rom_audit_job(r);
    }

    static AuditVerdict verdict_of(const RomAuditRunOutcome &out, const QString &id)
    {
        for (std::size_t i = 0; i < out.kept.ids.size(); ++i)
            if (out.kept.ids[i] == id)
                return out.kept.result.verdicts[i];
        ADD_FAILURE() << "no verdict for " << qPrintable(id);
        return AuditVerdict::NotFound;
    }

    static void write_bytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Rewrites the kept results; unless told otherwise, as if the audit
    // that made them had begun an hour from now, so the status of every
    // file alone tells whether it changed since.
    void edit_kept(const std::function<void(KeptAudit &)> &edit, bool settled = true)
    {
        std::optional<KeptAudit> kept = read_kept_audit(results_path(), ListKind::Mame);
        ASSERT_TRUE(kept.has_value());
        if (settled)
            kept->memory.started_ns = wall_clock_ns() + std::int64_t(3600) * 1000000000;
        edit(*kept);
        ASSERT_TRUE(save_kept_audit(*kept, results_path()));
    }
    // Changes each kept listing (a copy of it, then put in its place).
    static void edit_listings(KeptAudit &kept, const std::function<void(const QString &, ArchiveListing &)> &edit)
    {
        for (auto it = kept.memory.listings.begin(); it != kept.memory.listings.end(); ++it) {
            auto copy = std::make_shared<ArchiveListing>(**it);
            edit(it.key(), *copy);
            copy->finish();
            *it = std::move(copy);
        }
    }
    // pacman's dump made the right one in the kept listing, and pacman
    // good in the kept verdicts, as an audit that read it so would leave
    // them.
    static void falsify_pacman(KeptAudit &kept)
    {
        edit_listings(kept, [](const QString &, ArchiveListing &l) {
            for (ArchiveListing::Member &m : l.members)
                if (m.crc == 0x0000a0ffu)
                    m.crc = 0x0000a002u;
        });
        for (std::size_t i = 0; i < kept.ids.size(); ++i)
            if (kept.ids[i] == QLatin1String("pacman")) {
                kept.result.verdicts[i] = AuditVerdict::Good;
                const auto first = kept.result.reports.begin() + kept.result.report_begin[i];
                const auto end = kept.result.reports.begin() + kept.result.report_begin[i + 1];
                const auto removed = static_cast<std::uint32_t>(end - first);
                kept.result.reports.erase(first, end);
                for (std::size_t j = i + 1; j < kept.result.report_begin.size(); ++j)
                    kept.result.report_begin[j] -= removed;
            }
    }

    static QByteArray read_bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    AuditRecords records_;
};

TEST_F(AuditRunFixture, KeptResultsReadBackTheSame)
{
    const RomAuditRunOutcome out = run(false);
    ASSERT_EQ(out.status, RomAuditRunOutcome::Status::Done);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(verdict_of(out, "puckman"), AuditVerdict::Good);
    EXPECT_EQ(verdict_of(out, "pacman"), AuditVerdict::Bad);
    EXPECT_EQ(verdict_of(out, "galaga"), AuditVerdict::NotFound);

    const auto back = read_kept_audit(results_path(), ListKind::Mame);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->records_fingerprint, out.kept.records_fingerprint);
    EXPECT_EQ(back->records_fingerprint, audit_records_fingerprint(records_));
    EXPECT_EQ(back->memory.started_ns, out.kept.memory.started_ns);
    EXPECT_NE(back->memory.started_ns, 0);
    EXPECT_EQ(back->ids, out.kept.ids);
    EXPECT_EQ(back->result.kind, ListKind::Mame);
    EXPECT_EQ(back->result.verdicts, out.kept.result.verdicts);
    EXPECT_EQ(back->result.report_begin, out.kept.result.report_begin);
    ASSERT_EQ(back->result.reports.size(), out.kept.result.reports.size());
    bool saw_wrong_checksum = false;
    for (std::size_t i = 0; i < back->result.reports.size(); ++i) {
        const FileReport &a = out.kept.result.reports[i];
        const FileReport &b = back->result.reports[i];
        EXPECT_EQ(a.file, b.file);
        EXPECT_EQ(a.entry, b.entry);
        EXPECT_EQ(a.owner, b.owner);
        EXPECT_EQ(a.verdict, b.verdict);
        EXPECT_EQ(a.found_size, b.found_size);
        EXPECT_EQ(a.found_crc, b.found_crc);
        EXPECT_EQ(a.found_has_crc, b.found_has_crc);
        saw_wrong_checksum |= b.verdict == FileVerdict::WrongChecksum && b.found_crc == 0x0000a0ffu;
    }
    EXPECT_TRUE(saw_wrong_checksum);
    EXPECT_EQ(back->result.note_begin, out.kept.result.note_begin);
    ASSERT_EQ(back->memory.listings.size(), out.kept.memory.listings.size());
    EXPECT_FALSE(back->memory.listings.isEmpty());
    for (auto it = out.kept.memory.listings.constBegin(); it != out.kept.memory.listings.constEnd(); ++it) {
        ASSERT_TRUE(back->memory.listings.contains(it.key())) << qPrintable(it.key());
        const ArchiveListing &b = *back->memory.listings[it.key()];
        const ArchiveListing &a = **it;
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.problem, a.problem);
        EXPECT_EQ(b.stamp(), a.stamp());
        EXPECT_EQ(b.names, a.names);
        ASSERT_EQ(b.members.size(), a.members.size());
        for (std::size_t m = 0; m < b.members.size(); ++m) {
            EXPECT_EQ(b.members[m].size, a.members[m].size);
            EXPECT_EQ(b.members[m].crc, a.members[m].crc);
            EXPECT_EQ(b.members[m].has_crc, a.members[m].has_crc);
            if (a.kind == ArchiveListing::Kind::Folder)
                EXPECT_EQ(ArchiveListing::stamp_of(b.members[m]), ArchiveListing::stamp_of(a.members[m]));
        }
    }
    // Written again, the results make the same file.
    EXPECT_EQ(encode_kept_audit(*back), read_bytes(results_path()));
}

TEST_F(AuditRunFixture, DamagedKeptResultsReadAsNone)
{
    ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
    const QByteArray good = read_bytes(results_path());
    const auto reads = [](const QByteArray &b) { return decode_kept_audit(b).has_value(); };
    expect_refused_when_damaged(good, reads, encode_audit_records(records_));
    EXPECT_FALSE(read_kept_audit(results_path(), ListKind::SoftwareList).has_value());
    write_bytes(results_path(), good.left(good.size() - 1));
    EXPECT_FALSE(read_kept_audit(results_path(), ListKind::Mame).has_value());
}

// An audit that cannot know the ROM folders (none of them exists) does not
// run: it would only find nothing, and the results it replaced are gone.
TEST_F(AuditRunFixture, NoExistingRomFolderLeavesTheKeptResults)
{
    ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
    const QByteArray kept = read_bytes(results_path());
    for (const QStringList &folders : {QStringList{}, QStringList{dir_.filePath("gone"), "/no/such/folder"}})
        for (const bool changes_only : {true, false}) {
            RomAuditRun r;
            r.kind = ListKind::Mame;
            r.rom_folders = folders;
            r.changes_only = changes_only;
            r.audit_path = audit_path();
            r.results_path = results_path();
            EXPECT_EQ(run_rom_audit_job(r).status, RomAuditRunOutcome::Status::NoRomFolder);
            EXPECT_EQ(read_bytes(results_path()), kept);
        }
}

// A damaged or missing audit file is no reason to guess: the job says
// there is none, and the windows ask MAME for its list again.
TEST_F(AuditRunFixture, DamagedAuditFileMakesTheAuditAskMameAgain)
{
    const QByteArray good = read_bytes(audit_path());
    for (const QByteArray &bad : {good.left(good.size() / 2), flipped(good, good.size() - 3),
                                  encode_audit_records(AuditRecords{.kind = ListKind::SoftwareList})}) {
        write_bytes(audit_path(), bad);
        for (const bool changes_only : {true, false}) {
            const RomAuditRunOutcome out = run(changes_only);
            EXPECT_EQ(out.status, RomAuditRunOutcome::Status::NoAuditFile);
            EXPECT_FALSE(out.records);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(results_path()));
    QFile::remove(audit_path());
    EXPECT_EQ(run(true).status, RomAuditRunOutcome::Status::NoAuditFile);
}

// "Audit changes" trusts what the kept results say of an archive that is
// still the file it was. Once the kept results are damaged, or belong to
// other records, the audit starts over and reads every archive again.
TEST_F(AuditRunFixture, DamagedOrForeignKeptResultsMakeTheAuditStartOver)
{
    ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
    // The kept results say pacman's dump is right (as if the audit had read
    // it before a change that left no trace), long enough ago to be trusted.
    ASSERT_NO_FATAL_FAILURE(edit_kept(falsify_pacman));
    const QByteArray kept = read_bytes(results_path());

    // Sound kept results are trusted.
    EXPECT_EQ(verdict_of(run(true), "pacman"), AuditVerdict::Good);

    std::optional<KeptAudit> foreign = decode_kept_audit(kept);
    ASSERT_TRUE(foreign.has_value());
    foreign->records_fingerprint ^= 1;
    const QByteArray unusable[] = {kept.left(kept.size() - 4), flipped(kept, 40),
                                   encode_kept_audit(*foreign)};
    for (const QByteArray &bad : unusable) {
        write_bytes(results_path(), bad);
        const RomAuditRunOutcome out = run(true);
        ASSERT_EQ(out.status, RomAuditRunOutcome::Status::Done);
        EXPECT_EQ(verdict_of(out, "pacman"), AuditVerdict::Bad);
        EXPECT_EQ(verdict_of(out, "puckman"), AuditVerdict::Good);
        // The new results replace the unusable file.
        ASSERT_TRUE(out.saved);
        const auto saved = read_kept_audit(results_path(), ListKind::Mame);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->records_fingerprint, audit_records_fingerprint(records_));
    }
}

// A file replaced or changed in any way a user's tools do it, keeping its
// name, size and modification time, is read again by "audit changes",
// which then gives the verdicts "audit all" gives. The kept results are
// made to look an hour old, so only the file's own status can tell.
TEST_F(AuditRunFixture, AuditOfChangesSeesEveryChangeThatKeepsSizeAndTime)
{
    const QString pacman = dir_.filePath("roms/pacman.zip");
    const QString sf2 = dir_.filePath("roms/sf2/sf2.bin");
    const QDateTime long_ago = QDateTime::fromSecsSinceEpoch(1600000000);
    const auto set_time = [&](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << qPrintable(path);
        ASSERT_TRUE(file.setFileTime(long_ago, QFileDevice::FileModificationTime));
    };
    const auto good_pacman = [&](const QString &path) {
        bench::FixtureZip zip;
        zip.add_forged("pacman.6e", 32, 0x0000a002);
        ASSERT_TRUE(zip.write(path));
        ASSERT_NO_FATAL_FAILURE(set_time(path));
    };
    struct Case
    {
        const char *what;
        const char *set;
        AuditVerdict after;
        std::function<void()> change;
        QString changed;  // the file whose status the kept results must now have
    };
    const Case cases[] = {
        {"rewritten in place, the time put back (unzip, touch -r)", "pacman", AuditVerdict::Good,
         [&] { good_pacman(pacman); }, pacman},
        {"another file renamed over it, size and time kept (rsync -t)", "pacman", AuditVerdict::Good,
         [&] {
             good_pacman(pacman + ".part");
             ASSERT_TRUE(std::rename(QFile::encodeName(pacman + ".part").constData(),
                                     QFile::encodeName(pacman).constData()) == 0);
         },
         pacman},
        {"copied over with its time (cp -p)", "pacman", AuditVerdict::Good,
         [&] {
             good_pacman(dir_.filePath("good_pacman.zip"));
             const QByteArray bytes = read_bytes(dir_.filePath("good_pacman.zip"));
             write_bytes(pacman, bytes);
             set_time(pacman);
         },
         pacman},
        {"a folder's file rewritten, size and time put back", "sf2", AuditVerdict::Good,
         [&] {
             write_bytes(sf2, bench::forged_bytes(16, 0x0000c001));
             set_time(sf2);
         },
         sf2},
        {"permissions changed, nothing else", "pacman", AuditVerdict::Bad,
         [&] {
             QFile::setPermissions(pacman, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
         },
         pacman},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_zip("pacman", "pacman.6e", 0x0000a0ff);
        write_bytes(sf2, bench::forged_bytes(16, 0x0000c0ff));
        ASSERT_NO_FATAL_FAILURE(set_time(pacman));
        ASSERT_NO_FATAL_FAILURE(set_time(sf2));
        ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
        ASSERT_NE(verdict_of(run(false), c.set), AuditVerdict::Good);
        ASSERT_NO_FATAL_FAILURE(edit_kept([](KeptAudit &) {}));
        const qint64 size = QFileInfo(c.changed).size();

        ASSERT_NO_FATAL_FAILURE(c.change());
        ASSERT_EQ(QFileInfo(c.changed).size(), size);
        ASSERT_EQ(QFileInfo(c.changed).lastModified(), long_ago);
        const RomAuditRunOutcome changes = run(true);
        EXPECT_EQ(verdict_of(changes, c.set), c.after);
        // What the kept results say of the file is what it is now.
        const PathFacts now = path_facts(c.changed);
        bool kept_now = false;
        for (auto it = changes.kept.memory.listings.constBegin(); it != changes.kept.memory.listings.constEnd(); ++it) {
            const ArchiveListing &l = **it;
            if (it.key() == c.changed)
                kept_now = l.stamp() == now.stamp();
            for (const ArchiveListing::Member &m : l.members)
                if (it.key() + '/' + QString::fromUtf8(l.name(m).data(), static_cast<qsizetype>(m.name_size)) == c.changed)
                    kept_now = ArchiveListing::stamp_of(m) == now.stamp() && m.has_crc && m.crc == 0x0000c001u;
        }
        EXPECT_TRUE(kept_now);
        EXPECT_EQ(changes.kept.result.verdicts, run(false).kept.result.verdicts);
    }
}

// The verdicts of the last audit hold only for the same ROM folders: one
// more folder (or the same in another order) is a change too.
TEST_F(AuditRunFixture, AuditOfChangesSeesAnotherListOfRomFolders)
{
    ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
    ASSERT_NO_FATAL_FAILURE(edit_kept([](KeptAudit &) {}));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("more/sf2"));
    write_bytes(dir_.filePath("more/sf2/sf2.bin"), bench::forged_bytes(16, 0x0000c001));
    for (const QStringList &folders : {QStringList{dir_.filePath("roms"), dir_.filePath("more")},
                                       QStringList{dir_.filePath("more"), dir_.filePath("roms")}}) {
        RomAuditRun r;
        r.kind = ListKind::Mame;
        r.rom_folders = folders;
        r.changes_only = true;
        r.audit_path = audit_path();
        r.results_path = results_path();
        EXPECT_EQ(verdict_of(run_rom_audit_job(r), "sf2"), AuditVerdict::Good) << qPrintable(folders.join(';'));
    }
}

// What could not be read last time is read again, whatever its status
// says (a permission of a folder above fixed, a group the user joined);
// and a file whose times fall within a tick of the last audit's start may
// have changed again in that tick after it was read: it is read again too.
TEST_F(AuditRunFixture, AuditOfChangesReadsAgainWhatFailedAndWhatChangedAsItWasRead)
{
    ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
    const QString pacman = dir_.filePath("roms/pacman.zip");
    // pacman's archive could not be read then.
    ASSERT_NO_FATAL_FAILURE(edit_kept([&](KeptAudit &kept) {
        edit_listings(kept, [&](const QString &path, ArchiveListing &l) {
            if (path != pacman)
                return;
            l.problem = QStringLiteral("无法读取文件");
            l.names.clear();
            l.members.clear();
        });
    }));
    EXPECT_EQ(verdict_of(run(true), "pacman"), AuditVerdict::Bad);

    // The kept results say pacman's dump is right, from an audit that
    // began as the archive was last changed, or a tick later.
    const PathFacts facts = path_facts(pacman);
    const std::int64_t last_change = std::max(facts.modified_ns, facts.changed_ns);
    const auto falsified = [&](std::int64_t started_ns) {
        return [started_ns](KeptAudit &kept) {
            falsify_pacman(kept);
            kept.memory.started_ns = started_ns;
        };
    };
    for (const std::int64_t after : {std::int64_t(0), file_time_tick_ns - 1}) {
        ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
        ASSERT_NO_FATAL_FAILURE(edit_kept(falsified(last_change + after), false));
        EXPECT_EQ(verdict_of(run(true), "pacman"), AuditVerdict::Bad) << after;
    }
    // Past the tick the kept results are trusted, falsified or not.
    ASSERT_EQ(run(false).status, RomAuditRunOutcome::Status::Done);
    ASSERT_NO_FATAL_FAILURE(edit_kept(falsified(last_change + file_time_tick_ns + 1), false));
    EXPECT_EQ(verdict_of(run(true), "pacman"), AuditVerdict::Good);
}

// On a file system that finds names regardless of case, a set's archive
// and its folder's files are found under names in any case, as MAME finds
// them there (RealMameAudit checks it on exFAT); elsewhere only the exact
// names count. The file system's answer is stood in for here.
TEST_F(AuditRunFixture, NamesInAnyCaseWhereTheFileSystemIgnoresCase)
{
    ASSERT_TRUE(QFile::rename(dir_.filePath("roms/puckman.zip"), dir_.filePath("roms/PuckMan.ZIP")));
    ASSERT_TRUE(QDir(dir_.path()).rename("roms/sf2", "roms/SF2"));
    write_bytes(dir_.filePath("roms/SF2/SF2.BIN"), bench::forged_bytes(16, 0x0000c001));
    for (const bool ignores_case : {false, true}) {
        set_folder_case_rule([ignores_case](const QString &) { return ignores_case; });
        const RomAuditRunOutcome out = run(false);
        const AuditVerdict found = ignores_case ? AuditVerdict::Good : AuditVerdict::NotFound;
        EXPECT_EQ(verdict_of(out, "puckman"), found) << ignores_case;
        EXPECT_EQ(verdict_of(out, "sf2"), found) << ignores_case;
    }
    set_folder_case_rule(nullptr);
    // The file system here tells case apart.
    EXPECT_FALSE(folder_ignores_case(dir_.filePath("roms"), "PuckMan.ZIP"));
}

} // namespace
} // namespace vexa
