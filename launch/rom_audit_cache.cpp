/*
 * Keeps the outcome of a ROM audit in a file, so a later run can start from its verdicts and its
 * memory of the ROM folders. The encoder writes six blocks in a fixed order: head, ids with
 * verdicts, reports, notes, archive listings and disk images. The decoder takes them in the same
 * order with the same field widths, and gives up the whole file at the first thing that does not
 * fit. Any change on one side needs the same change on the other and a new layout number. The
 * records' fingerprint is computed here and carried in the head, but comparing it is left to the
 * caller.
 */
#include "launch/rom_audit_cache.h"

#include "core/text_decode.h"
#include "data/binary_stream.h"
#include "data/payload_sum.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vexa {

namespace {

// Bump when the payload layout changes. 1: first layout (head, ids and
// verdicts, reports, notes, listings, disk images). 2: the audit's start in
// the head; the change time and inode of every archive, folder file and
// disk image; the ROM folders.
constexpr std::uint32_t kept_layout = 2;
// The verdicts of an audit of changes in which no place changed are the
// kept ones, not judged again: bump this with any change of a verdict rule
// (launch/rom_audit_judge), so results judged by other rules read as none
// and the next audit judges every entry anew.
constexpr std::uint32_t verdict_rules = 1;
// The layout fills the low 16 bits and the rules the bits above: 2 and 1 give 65538. Raising
// either one changes the whole number, so older files no longer match.
constexpr std::uint32_t kept_audit_version = kept_layout | verdict_rules << 16;
constexpr char kept_audit_magic[8] = {'V', 'E', 'X', 'A', 'A', 'R', 'S', '\x02'};

// Bytes each fixed-size item takes at least, so a damaged count cannot make
// the reader allocate more than the block holds.
constexpr std::uint32_t report_bytes = 4 + 4 + 4 + 1 + 8 + 4 + 1 + 1 + 20;
// Name size, size, CRC and its flag: 17 bytes, or 41 in a folder with two times and the inode. The
// name's characters are not counted, as they lie in a common block before the members.
constexpr std::uint32_t member_bytes = 4 + 8 + 4 + 1;
constexpr std::uint32_t folder_member_bytes = member_bytes + 8 + 8 + 8;

void console(const char *what, const QString &path)
{
    std::fprintf(stderr, "%s %s\n", what, qPrintable(path));
}

// Feeds numbers to a sum a buffer at a time.
class Summer
{
public:
    // Sums the value's bytes as they lie in memory, so its width counts: the same number as 32 and
    // as 64 bits gives different input. Callers cast to fixed-width types for this reason.
    template <typename T>
    void add(T value)
    {
        // The buffer holds up to 65536 bytes: an 8-byte value still fits at 65528, but at 65532
        // the buffer is emptied first. A value is never split between two pieces.
        if (buffer_.size() + sizeof value > 1 << 16)
            flush();
        const auto at = buffer_.size();
        buffer_.resize(at + sizeof value);
        std::memcpy(buffer_.data() + at, &value, sizeof value);
    }
    void add_bytes(const std::string &bytes)
    {
        // Numbers added earlier must reach the sum before these bytes, or the order would be lost.
        // The bytes themselves go in without a copy through the buffer.
        flush();
        sum_.add(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    std::uint64_t value()
    {
        // Without this the numbers still waiting in the buffer would be missing from the result.
        flush();
        return sum_.value();
    }

private:
    void flush()
    {
        sum_.add(buffer_.data(), static_cast<qsizetype>(buffer_.size()));
        buffer_.clear();
    }
    PayloadSum sum_{PayloadSum::Kind::words};
    std::string buffer_;
};

// Writes one place in the exact order read_listing() expects. The names go out as one run of bytes
// and each member stores only its name's length, so the members must stand in the order of their
// names in that run.
void write_listing(ByteWriter &w, const QString &path, const ArchiveListing &l)
{
    w.text(path);
    w.u8(static_cast<std::uint8_t>(l.kind));
    w.text(l.problem);
    w.u64(l.file_size);
    w.u64(static_cast<std::uint64_t>(l.modified_ns));
    w.u64(static_cast<std::uint64_t>(l.changed_ns));
    w.u64(l.inode);
    w.u32(static_cast<std::uint32_t>(l.members.size()));
    w.u32(static_cast<std::uint32_t>(l.names.size()));
    w.raw(l.names.data(), static_cast<qsizetype>(l.names.size()));
    // Archive members are told apart by their archive's stamp alone.
    const bool folder = l.kind == ArchiveListing::Kind::Folder;
    for (const ArchiveListing::Member &m : l.members) {
        w.u32(m.name_size);
        w.u64(m.size);
        w.u32(m.crc);
        w.u8(m.has_crc ? 1 : 0);
        if (folder) {
            w.u64(static_cast<std::uint64_t>(m.modified_ns));
            w.u64(static_cast<std::uint64_t>(m.changed_ns));
            w.u64(m.inode);
        }
    }
}

// Reads what write_listing() wrote. On false, `path` and `l` may be half filled and must be thrown
// away.
bool read_listing(ByteReader &r, QString &path, ArchiveListing &l)
{
    path = r.text();
    const std::uint8_t kind = r.u8();
    // Checked before the cast, so that no value outside the enumeration gets into a listing.
    if (kind > static_cast<std::uint8_t>(ArchiveListing::Kind::SevenZip))
        return false;
    l.kind = static_cast<ArchiveListing::Kind>(kind);
    l.problem = r.text();
    l.file_size = r.u64();
    l.modified_ns = static_cast<std::int64_t>(r.u64());
    l.changed_ns = static_cast<std::int64_t>(r.u64());
    l.inode = r.u64();
    const bool folder = l.kind == ArchiveListing::Kind::Folder;
    // The least size of a member depends on the kind, which is why the kind has to be read first.
    const std::uint32_t n = r.count(folder ? folder_member_bytes : member_bytes);
    const std::uint32_t names_size = r.u32();
    const char *names = r.raw(names_size);
    if (!r.ok() || !names)
        return false;
    // How many bytes of the names earlier members have taken. It never exceeds names_size, so the
    // subtraction below cannot wrap.
    std::uint64_t used = 0;
    for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
        const std::uint32_t name_size = r.u32();
        const std::uint64_t size = r.u64();
        const std::uint32_t crc = r.u32();
        const std::uint8_t has_crc = r.u8();
        // With 10 name bytes and 7 used, a length of 4 is refused because only 3 are left.
        if (name_size > names_size - used || has_crc > 1)
            return false;
        l.add(std::string_view(names + used, name_size), size, crc, has_crc == 1);
        // The times and the inode are set on the member just added, so this has to follow add().
        if (folder) {
            ArchiveListing::Member &m = l.members.back();
            m.modified_ns = static_cast<std::int64_t>(r.u64());
            m.changed_ns = static_cast<std::int64_t>(r.u64());
            m.inode = r.u64();
        }
        used += name_size;
    }
    // Bytes left over mean that the lengths and the names do not belong together.
    if (used != names_size)
        return false;
    // Comes after the last member. The reader's state is tested once more because the last member
    // may have run past the end.
    l.finish();
    return r.ok();
}

// Verdicts and reports are read back only as far as they make sense: every
// position inside what the file holds.
bool sane(const KeptAudit &kept)
{
    // Entry i owns the reports from report_begin[i] up to, not including, report_begin[i + 1], and
    // its notes likewise. Three entries with 2, 0 and 1 reports give 0, 2, 2, 3, hence one
    // position more than there are entries.
    const RomAuditResult &r = kept.result;
    const std::size_t n = kept.ids.size();
    // Has to come first: the checks below index up to n.
    if (r.verdicts.size() != n || r.report_begin.size() != n + 1 || r.note_begin.size() != n + 1)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (r.report_begin[i] > r.report_begin[i + 1] || r.note_begin[i] > r.note_begin[i + 1])
            return false;
    // Starting at 0, never falling and ending at the item count puts every position in between
    // within range too.
    return r.report_begin[0] == 0 && r.note_begin[0] == 0 && r.report_begin[n] == r.reports.size()
           && r.note_begin[n] == r.notes.size();
}

} // namespace

std::uint64_t audit_records_fingerprint(const AuditRecords &records)
{
    // The order of the calls is part of the result: changing it, or a type's width, makes all
    // stored fingerprints differ.
    Summer sum;
    sum.add(static_cast<std::uint8_t>(records.kind));
    sum.add(static_cast<std::uint64_t>(records.entries.size()));
    sum.add_bytes(records.texts.bytes());
    // The joined bytes do not show where a text ends: "ab", "c" and "a", "bc" look alike until
    // their lengths, 2, 1 and 1, 2, are summed.
    for (ByteTextPool::Ref t = 0; t < records.texts.size(); ++t)
        sum.add(static_cast<std::uint32_t>(records.texts.at(t).size()));
    // What the records say, not where they keep it: the files and devices
    // are summed entry by entry, so records read back from the audit file
    // (which stores them in entry order) sum like the ones the parse made.
    for (const AuditEntry &e : records.entries) {
        // Lengths instead of positions: files 10 to 13 of one table and 40 to 43 of another both
        // count as 3.
        for (const std::uint32_t v : {e.name, e.list, e.cloneof, e.romof, e.files_end - e.files_begin,
                                      e.devices_end - e.devices_begin})
            sum.add(v);
        sum.add(e.flags);
    }
    for (const AuditEntry &e : records.entries) {
        for (std::uint32_t i = e.files_begin; i < e.files_end; ++i) {
            // Summed field by field, since a whole struct could carry padding bytes with changing
            // contents.
            const AuditFile &f = records.files[i];
            for (const std::uint32_t v : {f.name, f.merge, f.bios, f.region, f.crc})
                sum.add(v);
            sum.add(f.size);
            for (const std::uint8_t b : f.sha1)
                sum.add(b);
            sum.add(static_cast<std::uint8_t>(f.status));
            sum.add(f.flags);
        }
        for (std::uint32_t i = e.devices_begin; i < e.devices_end; ++i)
            sum.add(records.devices[i]);
    }
    return sum.value();
}

// Gives the complete file as bytes. Each part gets its own writer, and the parts are joined only
// at the end.
QByteArray encode_kept_audit(const KeptAudit &kept)
{
    const RomAuditResult &result = kept.result;
    ByteWriter head;
    head.u8(result.kind == ListKind::Mame ? 0 : 1);
    head.u64(kept.records_fingerprint);
    head.u64(static_cast<std::uint64_t>(kept.memory.started_ns));
    head.u32(static_cast<std::uint32_t>(kept.memory.rom_folders.size()));
    for (const QString &folder : kept.memory.rom_folders)
        head.text(folder);

    ByteWriter ids;
    // The only place the number of entries is stored; the position tables of the reports and notes
    // rely on it.
    ids.u32(static_cast<std::uint32_t>(kept.ids.size()));
    for (std::size_t i = 0; i < kept.ids.size(); ++i) {
        ids.text(kept.ids[i]);
        // An entry without a verdict is written as not found, so each id still has one beside it.
        ids.u8(static_cast<std::uint8_t>(i < result.verdicts.size() ? result.verdicts[i] : AuditVerdict::NotFound));
    }

    ByteWriter reports;
    // Written without a count: the reader expects one position more than there are ids.
    for (const std::uint32_t begin : result.report_begin)
        reports.u32(begin);
    reports.u32(static_cast<std::uint32_t>(result.reports.size()));
    for (const FileReport &f : result.reports) {
        reports.u32(f.file);
        reports.u32(f.entry);
        reports.u32(f.owner);
        reports.u8(static_cast<std::uint8_t>(f.verdict));
        reports.u64(f.found_size);
        reports.u32(f.found_crc);
        reports.u8(f.found_has_crc ? 1 : 0);
        reports.u8(f.found_has_sha1 ? 1 : 0);
        // Always 20 bytes, even when found_has_sha1 is false, so that each report has the same
        // size.
        reports.raw(reinterpret_cast<const char *>(f.found_sha1.data()), 20);
    }

    ByteWriter notes;
    for (const std::uint32_t begin : result.note_begin)
        notes.u32(begin);
    notes.u32(static_cast<std::uint32_t>(result.notes.size()));
    for (const PlaceNote &n : result.notes) {
        notes.text(n.path);
        notes.text(n.problem);
    }

    // In path order, so the same audit always makes the same file.
    ByteWriter listings;
    QStringList paths = kept.memory.listings.keys();
    paths.sort();
    listings.u32(static_cast<std::uint32_t>(paths.size()));
    // The pointer is followed without a test, so the memory must not hold a null listing.
    for (const QString &path : paths)
        write_listing(listings, path, *kept.memory.listings.value(path));

    ByteWriter disks;
    QStringList disk_paths = kept.memory.disks.keys();
    disk_paths.sort();
    disks.u32(static_cast<std::uint32_t>(disk_paths.size()));
    for (const QString &path : disk_paths) {
        const DiskImageFacts &d = kept.memory.disks[path];
        disks.text(path);
        disks.text(d.problem);
        disks.u8(d.has_sha1 ? 1 : 0);
        disks.raw(reinterpret_cast<const char *>(d.sha1.data()), 20);
        disks.u64(d.file_size);
        disks.u64(static_cast<std::uint64_t>(d.modified_ns));
        disks.u64(static_cast<std::uint64_t>(d.changed_ns));
        disks.u64(d.inode);
    }

    QByteArray payload;
    // This order is the file's block order and must match the blocks.next() calls in
    // decode_kept_audit().
    for (ByteWriter *part : {&head, &ids, &reports, &notes, &listings, &disks})
        append_block(payload, part->bytes());
    return frame_cache(kept_audit_magic, kept_audit_version, payload);
}

// Gives a complete audit or nothing. Each block is read through and then checked three ways: the
// block was there, no read ran past its end, and no bytes are left over.
std::optional<KeptAudit> decode_kept_audit(const QByteArray &file)
{
    CacheBlockReader blocks(file, kept_audit_magic, kept_audit_version);
    KeptAudit kept;
    RomAuditResult &result = kept.result;

    ByteReader head(blocks.next());
    const std::uint8_t kind = head.u8();
    // Provisional: any number but 0 becomes a software list here, and those above 1 are refused
    // once the head is read.
    result.kind = kind == 0 ? ListKind::Mame : ListKind::SoftwareList;
    kept.records_fingerprint = head.u64();
    kept.memory.started_ns = static_cast<std::int64_t>(head.u64());
    // A folder takes at least the 4 bytes of its text length, so 12 remaining bytes can hold three
    // at most.
    const std::uint32_t nfolders = head.count(4);
    for (std::uint32_t i = 0; i < nfolders && head.ok(); ++i)
        kept.memory.rom_folders.append(head.text());
    if (kind > 1 || !blocks.ok() || !head.ok() || !head.at_end())
        return std::nullopt;

    ByteReader ids(blocks.next());
    // An empty id takes 4 bytes for its length and 1 for the verdict.
    const std::uint32_t n = ids.count(5);
    kept.ids.reserve(n);
    result.verdicts.reserve(n);
    for (std::uint32_t i = 0; i < n && ids.ok(); ++i) {
        kept.ids.push_back(ids.text());
        const std::uint8_t verdict = ids.u8();
        if (verdict > static_cast<std::uint8_t>(AuditVerdict::NotFound))
            return std::nullopt;
        result.verdicts.push_back(static_cast<AuditVerdict>(verdict));
    }
    // From here on there are exactly `n` ids and `n` verdicts, which the tables below build on.
    if (!blocks.ok() || !ids.ok() || !ids.at_end())
        return std::nullopt;

    ByteReader reports(blocks.next());
    // Widened before adding, so the largest 32-bit count would not wrap to 0.
    result.report_begin.resize(std::size_t(n) + 1);
    for (std::uint32_t &begin : result.report_begin)
        begin = reports.u32();
    const std::uint32_t nreports = reports.count(report_bytes);
    result.reports.resize(nreports);
    // Runs through even if a read fails; the check after the loop then discards everything.
    for (FileReport &f : result.reports) {
        f.file = reports.u32();
        f.entry = reports.u32();
        f.owner = reports.u32();
        const std::uint8_t verdict = reports.u8();
        if (verdict > static_cast<std::uint8_t>(FileVerdict::WrongChecksum))
            return std::nullopt;
        f.verdict = static_cast<FileVerdict>(verdict);
        f.found_size = reports.u64();
        f.found_crc = reports.u32();
        f.found_has_crc = reports.u8() != 0;
        f.found_has_sha1 = reports.u8() != 0;
        if (const char *sha1 = reports.raw(20))
            std::memcpy(f.found_sha1.data(), sha1, 20);
    }
    if (!blocks.ok() || !reports.ok() || !reports.at_end())
        return std::nullopt;

    ByteReader notes(blocks.next());
    result.note_begin.resize(std::size_t(n) + 1);
    for (std::uint32_t &begin : result.note_begin)
        begin = notes.u32();
    // The least note is two empty texts of 4 bytes each.
    const std::uint32_t nnotes = notes.count(8);
    for (std::uint32_t i = 0; i < nnotes && notes.ok(); ++i) {
        PlaceNote note;
        note.path = notes.text();
        note.problem = notes.text();
        result.notes.push_back(std::move(note));
    }
    if (!blocks.ok() || !notes.ok() || !notes.at_end())
        return std::nullopt;

    ByteReader listings(blocks.next());
    // A listing with no members and empty texts: path, kind, problem, file size, two times, inode,
    // member count and names size, 49 bytes together.
    const std::uint32_t nlistings = listings.count(4 + 1 + 4 + 8 + 8 + 8 + 8 + 4 + 4);
    for (std::uint32_t i = 0; i < nlistings; ++i) {
        QString path;
        auto listing = std::make_shared<ArchiveListing>();
        // Needs no test of the reader in the loop condition, since read_listing() returns false as
        // soon as the block is used up.
        if (!read_listing(listings, path, *listing))
            return std::nullopt;
        kept.memory.listings.insert(path, std::move(listing));
    }
    if (!blocks.ok() || !listings.ok() || !listings.at_end())
        return std::nullopt;

    ByteReader disks(blocks.next());
    // Two text lengths, the flag, the 20 checksum bytes and four 8-byte numbers: 61 bytes.
    const std::uint32_t ndisks = disks.count(4 + 4 + 1 + 20 + 8 + 8 + 8 + 8);
    for (std::uint32_t i = 0; i < ndisks && disks.ok(); ++i) {
        const QString path = disks.text();
        DiskImageFacts d;
        d.problem = disks.text();
        d.has_sha1 = disks.u8() != 0;
        if (const char *sha1 = disks.raw(20))
            std::memcpy(d.sha1.data(), sha1, 20);
        d.file_size = disks.u64();
        d.modified_ns = static_cast<std::int64_t>(disks.u64());
        d.changed_ns = static_cast<std::int64_t>(disks.u64());
        d.inode = disks.u64();
        kept.memory.disks.insert(path, d);
    }
    // The positions are checked last, because only now are all the tables they point into
    // complete.
    if (!blocks.ok() || !disks.ok() || !disks.at_end() || !blocks.finish() || !sane(kept))
        return std::nullopt;
    return kept;
}

// Without a file it gives nothing and stays silent. A file that is unreadable, damaged, of another
// version or of another kind also gives nothing, but leaves a line on the console.
std::optional<KeptAudit> read_kept_audit(const QString &path, ListKind kind)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;  // no audit has run yet: nothing to report
    QByteArray file;
    std::optional<KeptAudit> kept;
    if (read_whole_file(path, file))
        kept = decode_kept_audit(file);
    // Results of the other list kind are dropped before the message below, so they are reported
    // like a damaged file.
    if (kept && kept->result.kind != kind)
        kept.reset();
    if (!kept)
        console("cannot read the audit results:", path);
    return kept;
}

// The whole file is built in memory before writing starts. A failure is printed and returned as
// false, and `kept` stays as it was.
bool save_kept_audit(const KeptAudit &kept, const QString &path)
{
    if (write_file_atomically(path, encode_kept_audit(kept)))
        return true;
    console("saving failed:", path);
    return false;
}

} // namespace vexa
