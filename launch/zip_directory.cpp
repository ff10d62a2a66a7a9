/*
 * Lists the files of a ZIP archive from its central directory, without unpacking them.
 * DirectoryReader finds the end record in the tail, takes the directory's place and count from it
 * or from the ZIP64 record, then walks the entries into an ArchiveListing. It reads through
 * Source, so a file and a byte array take the same path. The tail buffer carries over from the
 * search to the walk, so find_end() must run first. Failures leave a message in problem and no
 * members.
 */
#include "launch/zip_directory.h"

#include "core/translation_ui.h"
#include "launch/file_reading.h"

#include <algorithm>
#include <cstring>

namespace vexa {

namespace {

// Signatures as u32() reads them, low byte first: the bytes 50 4b 05 06 give 0x06054b50.
constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint32_t end64_signature = 0x06064b50;
constexpr std::uint32_t end64_locator_signature = 0x07064b50;
constexpr std::uint32_t entry_signature = 0x02014b50;
constexpr std::size_t end_size = 22;
constexpr std::size_t end64_locator_size = 20;
constexpr std::size_t end64_size = 56;
constexpr std::size_t entry_size = 46;
// 46 + 3 * 65,535 = 196,651 bytes, which fits the 262,144-byte window, so one refill is enough to
// complete an entry.
constexpr std::size_t longest_entry = entry_size + 3 * 0xffff;
constexpr std::size_t window_size = 256 * 1024;
static_assert(window_size >= longest_entry);
constexpr std::size_t longest_comment = 0xffff;
// More members than any ROM archive holds; a count beyond it is damage.
constexpr std::uint64_t most_members = 1u << 22;

std::uint16_t u16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not fit
// after moving 24 bits.
std::uint32_t u32(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
           | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t u64(const unsigned char *p)
{
    return static_cast<std::uint64_t>(u32(p)) | static_cast<std::uint64_t>(u32(p + 4)) << 32;
}

QString damaged()
{
    return translation(QStringLiteral("ZIP 压缩包的目录已损坏"));
}

// Reads what the directory needs out of a file or out of bytes in memory.
class Source
{
public:
    virtual ~Source() = default;
    virtual std::uint64_t size() const = 0;
    // Exactly `n` bytes from `offset`, or false.
    virtual bool read(std::uint64_t offset, std::size_t n, unsigned char *into) = 0;
};

class FileSource final : public Source
{
public:
    explicit FileSource(ReadOnlyFile &file) : file_(file) {}
    std::uint64_t size() const override { return file_.size(); }
    bool read(std::uint64_t offset, std::size_t n, unsigned char *into) override
    {
        return file_.read_at(offset, n, reinterpret_cast<char *>(into));
    }

private:
    ReadOnlyFile &file_;
};

class BytesSource final : public Source
{
public:
    explicit BytesSource(const QByteArray &bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return static_cast<std::uint64_t>(bytes_.size()); }
    bool read(std::uint64_t offset, std::size_t n, unsigned char *into) override
    {
        // Subtracting, where offset + n could wrap, keeps the test right for huge offsets.
        if (offset > size() || n > size() - offset)
            return false;
        std::memcpy(into, bytes_.constData() + offset, n);
        return true;
    }

private:
    const QByteArray &bytes_;
};

// Where the directory lies and how many members it lists.
struct DirectoryPlace
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
};

class DirectoryReader
{
public:
    explicit DirectoryReader(Source &source) : source_(source) {}

    ArchiveListing read()
    {
        ArchiveListing out;
        out.kind = ArchiveListing::Kind::Zip;
        DirectoryPlace place;
        // A listing cut short by an error is emptied, so callers don't see part of a directory;
        // finish() runs either way.
        if (!find_end(out, place) || !read_entries(out, place)) {
            out.names.clear();
            out.members.clear();
        }
        out.finish();
        return out;
    }

private:
    // The end record is the last thing in the file but for its comment;
    // most archives have none, so one read of the end usually holds the
    // whole directory of a small archive too.
    bool find_end(ArchiveListing &out, DirectoryPlace &place)
    {
        const std::uint64_t size = source_.size();
        if (size < end_size) {
            out.problem = translation(QStringLiteral("不是 ZIP 压缩包"));
            return false;
        }
        constexpr std::uint64_t first_read = 8192;
        // A 100,000-byte file is read from offset 91,808; one of 8,192 bytes or less is read
        // whole.
        tail_offset_ = size > first_read ? size - first_read : 0;
        if (!load_tail(size))
            return fail_read(out);
        std::int64_t at = find_end_signature();
        // Worth a second look if the first tail missed the file's start. The new tail covers up to
        // 22 + 65,535 = 65,557 bytes, as far back as an end record with the longest comment can
        // begin.
        if (at < 0 && tail_offset_ > 0) {
            // A long comment: look through all of it.
            tail_offset_ = size > end_size + longest_comment ? size - end_size - longest_comment : 0;
            if (!load_tail(size))
                return fail_read(out);
            at = find_end_signature();
        }
        if (at < 0) {
            out.problem = translation(QStringLiteral("不是 ZIP 压缩包"));
            return false;
        }
        const unsigned char *end = tail_.data() + at;
        const std::uint64_t end_offset = tail_offset_ + static_cast<std::uint64_t>(at);
        // Nonzero disk numbers, or a count for this disk that differs from the total, mean an
        // archive split into volumes.
        if (u16(end + 4) != 0 || u16(end + 6) != 0 || u16(end + 8) != u16(end + 10)) {
            out.problem = translation(QStringLiteral("分卷 ZIP 压缩包"));
            return false;
        }
        place.count = u16(end + 10);
        place.size = u32(end + 12);
        place.offset = u32(end + 16);
        std::uint64_t directory_end = end_offset;
        // A field of all ones says its real value is in the ZIP64 record; read_end64() then
        // replaces all three.
        if (place.count == 0xffff || place.size == 0xffffffffu || place.offset == 0xffffffffu) {
            if (!read_end64(out, end_offset, place, directory_end))
                return false;
        }
        // The order matters: offset is tested before it is subtracted, and count is capped before
        // it is multiplied. At 46 bytes or more per entry, 100 members need a directory of at
        // least 4,600 bytes.
        if (place.offset > directory_end || place.size > directory_end - place.offset
            || place.count > most_members || place.count * entry_size > place.size) {
            out.problem = damaged();
            return false;
        }
        return true;
    }

    bool load_tail(std::uint64_t size)
    {
        tail_.resize(static_cast<std::size_t>(size - tail_offset_));
        return source_.read(tail_offset_, tail_.size(), tail_.data());
    }

    std::int64_t find_end_signature() const
    {
        if (tail_.size() < end_size)
            return -1;
        // Searches from the back, so the last fitting record wins. In a tail of 8,192 bytes, a
        // match at 8,100 that claims an 80-byte comment would need 8,202 and is passed over. Bytes
        // after the comment are tolerated.
        for (std::int64_t at = static_cast<std::int64_t>(tail_.size() - end_size); at >= 0; --at) {
            const unsigned char *p = tail_.data() + at;
            if (u32(p) == end_signature
                && static_cast<std::uint64_t>(at) + end_size + u16(p + 20) <= tail_.size())
                return at;
        }
        return -1;
    }

    // Follows the locator, which must fill the 20 bytes right before the end record, to the ZIP64
    // end record. place and directory_end are changed on success alone.
    bool read_end64(ArchiveListing &out, std::uint64_t end_offset, DirectoryPlace &place,
                    std::uint64_t &directory_end)
    {
        unsigned char locator[end64_locator_size];
        unsigned char end64[end64_size];
        if (end_offset < end64_locator_size
            || !source_.read(end_offset - end64_locator_size, end64_locator_size, locator)
            || u32(locator) != end64_locator_signature) {
            out.problem = damaged();
            return false;
        }
        const std::uint64_t end64_offset = u64(locator + 8);
        // The record must lie before the locator with room for its 56 bytes; testing the offset
        // first keeps the subtraction from wrapping.
        if (end64_offset > end_offset - end64_locator_size || end_offset - end64_locator_size - end64_offset < end64_size
            || !source_.read(end64_offset, end64_size, end64) || u32(end64) != end64_signature) {
            out.problem = damaged();
            return false;
        }
        if (u32(end64 + 16) != 0 || u32(end64 + 20) != 0 || u64(end64 + 24) != u64(end64 + 32)) {
            out.problem = translation(QStringLiteral("分卷 ZIP 压缩包"));
            return false;
        }
        place.count = u64(end64 + 32);
        place.size = u64(end64 + 40);
        place.offset = u64(end64 + 48);
        directory_end = end64_offset;
        return true;
    }

    // The directory is read a window at a time, so what a damaged end
    // record claims costs nothing: the reading stops at the first header
    // that does not parse, and a listing grows only by headers that did.
    // A window holds the longest header there can be (46 bytes and three
    // fields of at most 65,535 each).
    bool read_entries(ArchiveListing &out, const DirectoryPlace &place)
    {
        std::uint64_t at = place.offset;  // the next byte of the directory not yet in the window
        const std::uint64_t directory_end = place.offset + place.size;
        const unsigned char *p = nullptr;
        const unsigned char *end = nullptr;
        // find_end() has checked that the directory ends before the end records, so all of it is
        // in the tail. Moving at to the directory's end keeps has() from refilling.
        if (place.offset >= tail_offset_) {
            // Already read with the end record.
            p = tail_.data() + (place.offset - tail_offset_);
            end = p + place.size;
            at = directory_end;
        }
        // The window is read on only when the next header does not fit.
        const auto has = [&](std::size_t need) {
            // A refill moves p and end, so pointers taken from p earlier go stale. Once at reaches
            // the directory's end, a shortage is final.
            if (static_cast<std::size_t>(end - p) < need && at < directory_end && !refill(p, end, at, directory_end))
                return false;
            return static_cast<std::size_t>(end - p) >= need;
        };
        for (std::uint64_t i = 0; i < place.count; ++i) {
            if (!has(entry_size) || u32(p) != entry_signature) {
                out.problem = read_failed_ ? translation(QStringLiteral("无法读取文件")) : damaged();
                return false;
            }
            // These lengths are copied out before has(whole), which may move the header; the
            // remaining fields are read from p after it.
            const std::size_t name_size = u16(p + 28);
            const std::size_t extra_size = u16(p + 30);
            const std::size_t comment_size = u16(p + 32);
            const std::size_t whole = entry_size + name_size + extra_size + comment_size;
            if (!has(whole)) {
                out.problem = read_failed_ ? translation(QStringLiteral("无法读取文件")) : damaged();
                return false;
            }
            const std::uint32_t crc = u32(p + 16);
            std::uint64_t size = u32(p + 24);
            const std::string_view name(reinterpret_cast<const char *>(p + entry_size), name_size);
            // All ones is a placeholder, so without a ZIP64 value the size is unknown and the
            // whole listing fails.
            if (size == 0xffffffffu && !zip64_size(p + entry_size + name_size, extra_size, size)) {
                out.problem = damaged();
                return false;
            }
            // Directories, whose names end in a slash, and nameless entries are left out, so the
            // listing can be shorter than place.count.
            if (!name.empty() && name.back() != '/')
                out.add(name, size, crc, true);
            p += whole;
        }
        return true;
    }

    // Moves what is left of the window to its front and reads on after it.
    bool refill(const unsigned char *&p, const unsigned char *&end, std::uint64_t &at, std::uint64_t directory_end)
    {
        const std::size_t kept = p ? static_cast<std::size_t>(end - p) : 0;
        if (window_.size() < window_size)
            window_.resize(window_size);
        // Source and target may overlap, which memmove allows and memcpy does not.
        if (kept > 0 && p != window_.data())
            std::memmove(window_.data(), p, kept);
        // With 100 bytes kept, up to 262,044 are read, fewer near the directory's end. Less than
        // one entry is kept, so there is room in the window.
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(window_size - kept, directory_end - at));
        if (!source_.read(at, n, window_.data() + kept)) {
            // Lets read_entries() report a failed read and not a damaged directory.
            read_failed_ = true;
            return false;
        }
        at += n;
        p = window_.data();
        end = p + kept + n;
        return true;
    }

    // The real size from the ZIP64 extra field; it comes first there when
    // the directory's own size field is all ones.
    static bool zip64_size(const unsigned char *extra, std::size_t extra_size, std::uint64_t &size)
    {
        // Steps through records of id, length and data. The length is checked before each step, so
        // at can't pass extra_size and the subtractions don't wrap. size is left alone on failure.
        std::size_t at = 0;
        while (extra_size - at >= 4) {
            const std::uint16_t id = u16(extra + at);
            const std::uint16_t length = u16(extra + at + 2);
            if (extra_size - at - 4 < length)
                return false;
            if (id == 0x0001) {
                if (length < 8)
                    return false;
                size = u64(extra + at + 4);
                return true;
            }
            at += 4 + std::size_t(length);
        }
        return false;
    }

    bool fail_read(ArchiveListing &out)
    {
        out.problem = translation(QStringLiteral("无法读取文件"));
        return false;
    }

    Source &source_;
    // The file offset of the first byte in tail_; read_entries() uses it to turn the directory's
    // offset into a place in the buffer.
    std::uint64_t tail_offset_ = 0;
    std::vector<unsigned char> tail_;
    std::vector<unsigned char> window_;
    bool read_failed_ = false;
};

} // namespace

// A file that can't be opened returns early, without a stamp. Otherwise the stamp is set even if
// the directory could not be read.
ArchiveListing read_zip_directory(const QString &path)
{
    ReadOnlyFile file(path);
    if (!file.is_open()) {
        ArchiveListing out;
        out.problem = translation(QStringLiteral("无法读取文件"));
        return out;
    }
    FileSource source(file);
    ArchiveListing out = DirectoryReader(source).read();
    out.set_stamp(file.stamp());
    return out;
}

// No file stands behind the bytes to give a stamp, so the size is filled in from the array.
ArchiveListing read_zip_directory_from_bytes(const QByteArray &bytes)
{
    BytesSource source(bytes);
    ArchiveListing out = DirectoryReader(source).read();
    out.file_size = static_cast<std::uint64_t>(bytes.size());
    return out;
}

} // namespace vexa
