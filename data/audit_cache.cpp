/*
 * Turns audit records into a framed binary cache file and back. The payload is five blocks in a
 * fixed order: head, texts, entries, files and devices. An entry is stored with the number of
 * files and devices it owns, not their positions; the reader rebuilds the ranges by adding up
 * these counts, so the entries have to come before the two lists they point into. A failed check
 * at any step discards the whole result, so callers get complete records or none.
 */
#include "data/audit_cache.h"

#include "core/text_decode.h"
#include "data/binary_stream.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace vexa {

namespace {

// Bump when the payload layout changes. 1: first layout (head, texts,
// entries, files, devices).
constexpr std::uint32_t audit_cache_version = 1;
constexpr char audit_cache_magic[8] = {'V', 'E', 'X', 'A', 'A', 'U', 'D', '\x02'};

// This byte is stored in the file and Reader::head maps it back, so the two must agree.
constexpr std::uint8_t kind_byte(ListKind kind)
{
    return kind == ListKind::Mame ? 0 : 1;
}

void console(const char *what, const QString &path)
{
    std::fprintf(stderr, "%s %s\n", what, qPrintable(path));
}

// Bytes each fixed-size item takes, so a damaged count cannot make the
// reader allocate more than the block holds.
constexpr std::uint32_t entry_bytes = 4 * 4 + 4 + 4 + 1;
// Four references take 16 bytes, then size 8, CRC 4, SHA-1 20, status 1 and flags 1: 50 in all,
// against 25 for an entry. These sums must follow the fields that the encoder writes and the
// reader takes.
constexpr std::uint32_t file_bytes = 4 * 4 + 8 + 4 + 20 + 1 + 1;

// Decodes the blocks in one pass over a CacheBlockReader that it does not own and that must
// outlive it. files_ and devices_ carry the totals from entries() to the two later steps.
class Reader
{
public:
    explicit Reader(CacheBlockReader &blocks) : blocks_(blocks) {}

    std::optional<AuditRecords> read()
    {
        AuditRecords out;
        // The chain runs from left to right and stops at the first failure, so its order is the
        // block order of the file. consistent() comes last because it needs the filled records.
        if (!head(out) || !texts(out) || !entries(out) || !files(out) || !devices(out) || !blocks_.finish()
            || !out.consistent())
            return std::nullopt;
        return out;
    }

private:
    bool head(AuditRecords &out)
    {
        ByteReader r(blocks_.next());
        const std::uint8_t kind = r.u8();
        if (kind > 1)
            return false;
        out.kind = kind == 0 ? ListKind::Mame : ListKind::SoftwareList;
        // at_end refuses leftover bytes, so a block that is longer than its contents counts as
        // damaged too.
        return blocks_.ok() && r.ok() && r.at_end();
    }

    bool texts(AuditRecords &out)
    {
        ByteReader r(blocks_.next());
        const std::uint32_t n = r.count(4);
        // The file holds only the end of each text; the leading 0 is put back here. Texts of 2 and
        // 3 bytes are stored as 2 and 5 and give the offsets 0, 2, 5.
        std::vector<std::uint32_t> offsets(std::size_t(n) + 1);
        offsets[0] = 0;
        if (const char *at = r.raw(qsizetype(n) * 4); at && n > 0)
            std::memcpy(offsets.data() + 1, at, std::size_t(n) * 4);
        const std::uint32_t size = r.u32();
        const char *bytes = r.raw(size);
        if (!blocks_.ok() || !r.ok() || !r.at_end() || !bytes)
            return false;
        return out.texts.assign(std::string(bytes, size), std::move(offsets));
    }

    bool entries(AuditRecords &out)
    {
        ByteReader r(blocks_.next());
        const std::uint32_t n = r.count(entry_bytes);
        out.entries.resize(n);
        std::uint32_t files = 0;
        std::uint32_t devices = 0;
        for (AuditEntry &e : out.entries) {
            e.name = r.u32();
            e.list = r.u32();
            e.cloneof = r.u32();
            e.romof = r.u32();
            // File counts of 2, 0 and 3 become the ranges 0 to 2, 2 to 2 and 2 to 5, with the end
            // excluded, and files_ ends as 5.
            e.files_begin = files;
            files += r.u32();
            e.files_end = files;
            e.devices_begin = devices;
            devices += r.u32();
            e.devices_end = devices;
            e.flags = r.u8();
            // A sum that wraps around is damage, not a huge list.
            if (e.files_end < e.files_begin || e.devices_end < e.devices_begin)
                return false;
        }
        files_ = files;
        devices_ = devices;
        return blocks_.ok() && r.ok() && r.at_end();
    }

    bool files(AuditRecords &out)
    {
        ByteReader r(blocks_.next());
        const std::uint32_t n = r.count(file_bytes);
        // The entries' ranges index this list, so a different count would leave ranges past its
        // end or files without an entry.
        if (n != files_)
            return false;
        out.files.resize(n);
        for (AuditFile &f : out.files) {
            f.name = r.u32();
            f.merge = r.u32();
            f.bios = r.u32();
            f.region = r.u32();
            f.size = r.u64();
            f.crc = r.u32();
            if (const char *sha1 = r.raw(20))
                std::memcpy(f.sha1.data(), sha1, 20);
            const std::uint8_t status = r.u8();
            // Checked before the cast, so only the values 0 to 2 become a DumpStatus.
            if (status > 2)
                return false;
            f.status = static_cast<DumpStatus>(status);
            f.flags = r.u8();
        }
        return blocks_.ok() && r.ok() && r.at_end();
    }

    bool devices(AuditRecords &out)
    {
        ByteReader r(blocks_.next());
        const std::uint32_t n = r.count(4);
        // The same rule as for files: the list must be as long as the entries' device counts add
        // up to.
        if (n != devices_)
            return false;
        out.devices.resize(n);
        if (const char *at = r.raw(qsizetype(n) * 4); at && n > 0)
            std::memcpy(out.devices.data(), at, std::size_t(n) * 4);
        return blocks_.ok() && r.ok() && r.at_end();
    }

    CacheBlockReader &blocks_;
    std::uint32_t files_ = 0;
    std::uint32_t devices_ = 0;
};

} // namespace

// The records must be consistent beforehand: the entries' ranges are used as indexes here without
// a check.
QByteArray encode_audit_records(const AuditRecords &records)
{
    ByteWriter head;
    head.u8(kind_byte(records.kind));

    ByteWriter texts;
    const ByteTextPool &pool = records.texts;
    texts.u32(pool.size());
    std::uint32_t end = 0;
    for (ByteTextPool::Ref ref = 0; ref < pool.size(); ++ref) {
        end += static_cast<std::uint32_t>(pool.at(ref).size());
        texts.u32(end);
    }
    texts.u32(static_cast<std::uint32_t>(pool.bytes().size()));
    texts.raw(pool.bytes().data(), static_cast<qsizetype>(pool.bytes().size()));

    ByteWriter entries;
    entries.u32(static_cast<std::uint32_t>(records.entries.size()));
    for (const AuditEntry &e : records.entries) {
        entries.u32(e.name);
        entries.u32(e.list);
        entries.u32(e.cloneof);
        entries.u32(e.romof);
        // Only the length is kept: a range from 7 to 10 is written as 3, and its position follows
        // from the entries before it.
        entries.u32(e.files_end - e.files_begin);
        entries.u32(e.devices_end - e.devices_begin);
        entries.u8(e.flags);
    }

    // The files and devices go in the entries' order, whatever order the
    // records hold them in, so the counts above find them.
    ByteWriter files;
    // Counted from the entries and not from records.files, because a file outside every range is
    // not written and one in two ranges is written twice. The reader compares this number with its
    // own sum.
    std::uint32_t nfiles = 0;
    for (const AuditEntry &e : records.entries)
        nfiles += e.files_end - e.files_begin;
    files.u32(nfiles);
    ByteWriter devices;
    std::uint32_t ndevices = 0;
    for (const AuditEntry &e : records.entries)
        ndevices += e.devices_end - e.devices_begin;
    devices.u32(ndevices);
    for (const AuditEntry &e : records.entries) {
        for (std::uint32_t i = e.files_begin; i < e.files_end; ++i) {
            const AuditFile &f = records.files[i];
            files.u32(f.name);
            files.u32(f.merge);
            files.u32(f.bios);
            files.u32(f.region);
            files.u64(f.size);
            files.u32(f.crc);
            files.raw(reinterpret_cast<const char *>(f.sha1.data()), 20);
            files.u8(static_cast<std::uint8_t>(f.status));
            files.u8(f.flags);
        }
        for (std::uint32_t i = e.devices_begin; i < e.devices_end; ++i)
            devices.u32(records.devices[i]);
    }

    QByteArray payload;
    // Blocks carry no name here, so this order must stay the one in which Reader::read takes them.
    for (ByteWriter *part : {&head, &texts, &entries, &files, &devices})
        append_block(payload, part->bytes());
    return frame_cache(audit_cache_magic, audit_cache_version, payload);
}

std::optional<AuditRecords> decode_audit_records(const QByteArray &file)
{
    CacheBlockReader blocks(file, audit_cache_magic, audit_cache_version);
    return Reader(blocks).read();
}

std::optional<AuditRecords> read_audit_cache(const QString &path, ListKind kind)
{
    std::optional<AuditRecords> records;
    if (QFileInfo(path).isFile()) {
        CacheBlockReader blocks(path, audit_cache_magic, audit_cache_version);
        records = Reader(blocks).read();
    }
    // A readable cache of the other list kind is dropped as well, and is reported like a missing
    // or damaged one.
    if (records && records->kind != kind)
        records.reset();
    if (!records)
        console("cannot read the audit file:", path);
    return records;
}

bool save_audit_cache(const AuditRecords &records, const QString &path)
{
    // Encoding finishes in memory before the file is touched, and a failed write keeps the
    // previous cache.
    if (write_file_atomically(path, encode_audit_records(records)))
        return true;
    console("saving failed:", path);
    return false;
}

} // namespace vexa
