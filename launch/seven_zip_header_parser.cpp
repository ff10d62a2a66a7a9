/*
 * Walks a 7z header front to back and turns it into a list of archive members. header() drives it:
 * streams_info() fills a StreamsInfo through pack_info(), coders_info() and substreams_info(), and
 * files_info() then pairs those streams with the files in order. The sections share one cursor, so
 * each method has to consume its part exactly before the next id is read. A failed read or broken
 * rule records a Problem and returns false, which callers pass straight up, leaving the output as
 * filled so far.
 */
#include "launch/seven_zip_header_parser.h"

#include <algorithm>

namespace vexa::seven_zip {

namespace {

// The 7z tools chain a handful of coders per folder; a count past these is
// damage, and keeps every per-folder table small.
constexpr quint64 max_coders = 32;
constexpr quint64 max_folder_streams = 64;

} // namespace

// A vector of n flags, the first in the high bit of the first byte.
bool HeaderParser::bits(Cursor &c, quint64 n, std::vector<bool> &out)
{
    // Ten flags need (10 + 7) / 8 = 2 bytes. With the length settled here, the byte reads in the
    // loop need no check.
    if ((n + 7) / 8 > c.left())
        return damaged();
    out.assign(n, false);
    quint8 current = 0;
    for (quint64 i = 0; i < n; ++i) {
        if (i % 8 == 0)
            c.byte(current);
        // A first byte of 0xA0 gives true, false, true and then five times false.
        out[i] = (current >> (7 - i % 8)) & 1;
    }
    return true;
}

// CRCs of n streams, each either given or not.
bool HeaderParser::digests(Cursor &c, quint64 n, std::vector<std::optional<quint32>> &crcs)
{
    // Nonzero means all n CRCs follow; zero means a vector of n flags comes first, then CRCs for
    // the flagged streams alone.
    quint8 all_defined = 0;
    if (!c.byte(all_defined))
        return damaged();
    std::vector<bool> defined;
    if (all_defined)
        defined.assign(n, true);
    else if (!bits(c, n, defined))
        return false;
    // Three set flags out of five need 12 bytes. Streams without a flag take no bytes and stay
    // empty.
    if (quint64(std::count(defined.begin(), defined.end(), true)) * 4 > c.left())
        return damaged();
    crcs.assign(n, std::nullopt);
    for (quint64 i = 0; i < n; ++i) {
        quint32 crc = 0;
        if (defined[i] && c.uint32(crc))
            crcs[i] = crc;
    }
    return true;
}

// Reads where the packed streams begin and how long each is. The sizes must have been given by
// kEnd, so a missing kSize passes for n = 0 alone.
bool HeaderParser::pack_info(Cursor &c, StreamsInfo &s)
{
    quint64 n = 0;
    if (!c.number(s.pack_pos))
        return damaged();
    if (!member_count(c, n, c.left()))
        return false;
    for (;;) {
        quint8 id = 0;
        if (!c.byte(id))
            return damaged();
        if (id == kEnd)
            break;
        if (id == kSize) {
            s.pack_sizes.assign(n, 0);
            for (quint64 &size : s.pack_sizes)
                if (!c.number(size))
                    return damaged();
        } else if (id == kCRC) {
            std::vector<std::optional<quint32>> ignored;
            if (!digests(c, n, ignored))
                return false;
        } else {
            return damaged();
        }
    }
    return s.pack_sizes.size() == n || damaged();
}

// Parses one block's coders and how they are wired. Expects a fresh f, since total_out is added
// to; coders is overwritten, so one vector can serve all blocks.
bool HeaderParser::folder(Cursor &c, Folder &f, std::vector<Coder> &coders)
{
    quint64 n = 0;
    if (!count(c, n, max_coders) || n == 0)
        return damaged();
    quint64 total_in = 0;
    coders.assign(n, Coder{});
    for (Coder &coder : coders) {
        quint8 flags = 0;
        if (!c.byte(flags))
            return damaged();
        // The low four bits give the id's length, 0x10 announces stream counts and 0x20
        // properties. A flag byte of 0x23 means a 3-byte id, properties, and the default one input
        // and one output.
        const quint64 id_size = flags & 0x0F;
        // Bit 7 marked alternative methods, which no 7z tool writes.
        if (id_size > 8 || (flags & 0x80))
            return damaged();
        Cursor id;
        if (!c.take(id_size, id))
            return damaged();
        coder.id = QByteArray(reinterpret_cast<const char *>(id.here()), qsizetype(id_size));
        if (flags & 0x10) {
            if (!count(c, coder.in_streams, max_folder_streams) || !count(c, coder.out_streams, max_folder_streams))
                return false;
        }
        if (flags & 0x20) {
            quint64 size = 0;
            Cursor properties;
            if (!c.number(size) || !c.take(size, properties))
                return damaged();
            coder.properties = QByteArray(reinterpret_cast<const char *>(properties.here()), qsizetype(size));
        }
        total_in += coder.in_streams;
        f.total_out += coder.out_streams;
        // Tested after each coder, while both sums are still small. Refusing zero outputs keeps
        // total_out - 1 below from wrapping.
        if (total_in > max_folder_streams || f.total_out > max_folder_streams || f.total_out == 0)
            return damaged();
    }
    // Each bind pair feeds one coder's output into another's input; the
    // inputs left over are read from packed streams.
    const quint64 bind_pairs = f.total_out - 1;
    // At least one input must stay unbound to read packed data; this also keeps total_in - 1 from
    // wrapping.
    if (total_in < bind_pairs + 1)
        return damaged();
    std::vector<bool> in_bound(total_in, false), out_bound(f.total_out, false);
    for (quint64 i = 0; i < bind_pairs; ++i) {
        quint64 in = 0, out = 0;
        if (!count(c, in, total_in - 1) || !count(c, out, f.total_out - 1))
            return false;
        // Each input and output may be bound once. After total_out - 1 pairs exactly one output is
        // then free, which the search for main_out relies on.
        if (in_bound[in] || out_bound[out])
            return damaged();
        in_bound[in] = out_bound[out] = true;
    }
    // Seven inputs and four outputs make three pairs and leave 7 - 3 = 4 packed streams.
    f.packed_streams = total_in - bind_pairs;
    if (f.packed_streams > 1) {
        // Several packed streams come with a list of the inputs they feed. The indices are
        // range-checked and dropped, but must be read to reach what follows.
        for (quint64 i = 0; i < f.packed_streams; ++i) {
            quint64 index = 0;
            if (!count(c, index, total_in - 1))
                return false;
        }
    }
    f.main_out = quint64(std::find(out_bound.begin(), out_bound.end(), false) - out_bound.begin());
    return true;
}

// Reads the block definitions, then the unpacked sizes, then optional CRCs. The sizes follow the
// last definition, and their number per block depends on total_out, hence two passes over the
// folders.
bool HeaderParser::coders_info(Cursor &c, StreamsInfo &s)
{
    quint64 n = 0;
    quint8 external = 0;
    // A folder takes at least two bytes: its coder count and a coder.
    if (!expect(c, kFolder) || !member_count(c, n, c.left() / 2))
        return false;
    if (!c.byte(external))
        return damaged();
    // Nonzero means the definitions are kept elsewhere, which is reported as unsupported and not
    // as damage.
    if (external != 0)
        return fail(Problem::UnsupportedLayout);
    s.folders.resize(n);
    std::vector<Coder> coders;
    for (Folder &f : s.folders) {
        if (!folder(c, f, coders))
            return false;
        if (&f == &s.folders.front())
            s.first_coders = coders;
    }
    if (!expect(c, kCodersUnPackSize))
        return false;
    for (Folder &f : s.folders) {
        // Outputs consumed by another coder have a size here too; all are read and the one for
        // main_out is kept.
        for (quint64 i = 0; i < f.total_out; ++i) {
            quint64 size = 0;
            if (!c.number(size))
                return damaged();
            if (i == f.main_out)
                f.unpack_size = size;
        }
    }
    quint8 id = 0;
    if (!c.byte(id))
        return damaged();
    if (id == kCRC) {
        std::vector<std::optional<quint32>> crcs;
        if (!digests(c, n, crcs))
            return false;
        for (quint64 i = 0; i < n; ++i)
            s.folders[i].crc = crcs[i];
        if (!c.byte(id))
            return damaged();
    }
    return id == kEnd || damaged();
}

// Splits the solid blocks into their files. Without this section each
// block holds one file.
bool HeaderParser::substreams_info(Cursor &c, StreamsInfo &s)
{
    std::vector<quint64> counts(s.folders.size(), 1);
    quint8 id = 0;
    if (!c.byte(id))
        return damaged();
    if (id == kNumUnPackStream) {
        // Every file past a block's first needs its size written below, so
        // the bytes left bound the total.
        quint64 total = 0;
        for (quint64 &n : counts) {
            if (!count(c, n, c.left()))
                return false;
            total += n;
            if (total > c.left() + s.folders.size())
                return damaged();
            if (total > max_members)
                return fail(Problem::TooLarge);
        }
        if (!c.byte(id))
            return damaged();
    }
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        const quint64 n = counts[i];
        if (n == 0)
            continue;
        const quint64 block = s.folders[i].unpack_size;
        quint64 sum = 0;
        // The header leaves out the size of a block's last file, which gets the remainder: a
        // 100-byte block of three files with sizes 30 and 50 leaves 20. Comparing with block - sum
        // keeps that remainder from wrapping.
        for (quint64 j = 1; j < n; ++j) {
            quint64 size = 0;
            if (id != kSize || !c.number(size) || size > block - sum)
                return damaged();
            sum += size;
            s.sizes.push_back(size);
        }
        s.sizes.push_back(block - sum);
    }
    // The current id is still kSize after the sizes, so the one that follows is fetched here.
    if (id == kSize && !c.byte(id))
        return damaged();

    // A block of one file whose CRC the block already gives needs no other.
    quint64 unknown = 0;
    // Blocks with one file and a CRC, one file without, and three files need 0 + 1 + 3 = 4 CRCs
    // from the digests.
    for (std::size_t i = 0; i < s.folders.size(); ++i)
        if (!(counts[i] == 1 && s.folders[i].crc))
            unknown += counts[i];
    std::vector<std::optional<quint32>> given(unknown);
    if (id == kCRC && (!digests(c, unknown, given) || !next_id(c, id)))
        return false;
    // Merges both sources in file order, so crcs matches sizes entry for entry, as files_info()
    // expects. next advances exactly as often as given has entries.
    auto next = given.begin();
    for (std::size_t i = 0; i < s.folders.size(); ++i) {
        if (counts[i] == 1 && s.folders[i].crc)
            s.crcs.push_back(s.folders[i].crc);
        else
            for (quint64 j = 0; j < counts[i]; ++j)
                s.crcs.push_back(*next++);
    }
    return id == kEnd || damaged();
}

// Each section may be absent, but those present must come in this order, since id moves forward
// through the tests.
bool HeaderParser::streams_info(Cursor &c, StreamsInfo &s)
{
    quint8 id = 0;
    if (!c.byte(id))
        return damaged();
    if (id == kPackInfo) {
        if (!pack_info(c, s) || !next_id(c, id))
            return false;
    }
    if (id == kUnPackInfo) {
        if (!coders_info(c, s) || !next_id(c, id))
            return false;
    }
    if (id == kSubStreamsInfo) {
        if (!substreams_info(c, s) || !next_id(c, id))
            return false;
    } else {
        for (const Folder &f : s.folders) {
            s.sizes.push_back(f.unpack_size);
            s.crcs.push_back(f.crc);
        }
    }
    return id == kEnd || damaged();
}

// Collects the properties first and builds the members after kEnd, so names may come before or
// after the flag vectors. main must be complete, as its sizes and CRCs are handed out here in
// order.
bool HeaderParser::files_info(Cursor &c, const StreamsInfo &main, std::vector<ArchiveMember> &members)
{
    const quint64 streams = main.sizes.size();
    quint64 n = 0;
    if (!c.number(n))
        return damaged();
    if (n > max_members)
        return fail(Problem::TooLarge);
    // A file without a stream is marked by one bit of the empty-stream
    // vector; the others are the streams read above.
    if (n > streams + c.left() * 8)
        return damaged();

    std::vector<bool> empty_stream(n, false), empty_file, anti;
    quint64 empties = 0;
    bool have_empty_stream = false;
    Cursor names;
    bool have_names = false;
    for (;;) {
        quint64 type = 0, size = 0;
        if (!c.number(type))
            return damaged();
        if (type == kEnd)
            break;
        // property spans this property's bytes alone, and c already stands past them, so an
        // unhandled type needs no skipping.
        Cursor property;
        if (!c.number(size) || !c.take(size, property))
            return damaged();
        switch (type) {
        case kEmptyStream:
            if (!bits(property, n, empty_stream))
                return false;
            empties = quint64(std::count(empty_stream.begin(), empty_stream.end(), true));
            have_empty_stream = true;
            break;
        case kEmptyFile:
        case kAnti:
            // Both count the files without a stream, so they follow the
            // empty-stream vector.
            if (!have_empty_stream)
                return damaged();
            if (!bits(property, empties, type == kEmptyFile ? empty_file : anti))
                return false;
            break;
        case kName: {
            quint8 external = 0;
            if (!property.byte(external))
                return damaged();
            if (external != 0)
                return fail(Problem::UnsupportedLayout);
            names = property;
            have_names = true;
            break;
        }
        default:
            // Times, attributes, padding: nothing the audit needs.
            break;
        }
    }
    // Ten files with three empties need exactly seven streams. The indexing of main.sizes,
    // main.crcs, anti and empty_file below depends on this match.
    if (n - empties != streams)
        return damaged();
    // A missing vector counts as all false, so an entry without a stream is a directory unless
    // flagged as an empty file.
    empty_file.resize(empties, false);
    anti.resize(empties, false);

    members.reserve(n);
    quint64 stream = 0, empty = 0;
    for (quint64 i = 0; i < n; ++i) {
        ArchiveMember m;
        if (have_names) {
            // UTF-16LE, each name ended by a zero unit.
            const uchar *text = names.here();
            // The bytes 61 00 00 00 give one unit and a skip of 4. If the bytes run out before a
            // zero unit, the skip goes past the end and fails.
            quint64 units = 0;
            while (2 * units + 1 < names.left() && (text[2 * units] | text[2 * units + 1]))
                ++units;
            if (!names.skip(2 * units + 2))
                return damaged();
            m.name.resize(qsizetype(units));
            for (quint64 u = 0; u < units; ++u)
                m.name[qsizetype(u)] = QChar(char16_t(text[2 * u] | text[2 * u + 1] << 8));
        }
        // anti and empty_file have one entry per file without a stream, so they go by their own
        // index. An anti item uses up its name and index but is left out of members.
        if (empty_stream[i]) {
            const bool is_anti = anti[empty];
            m.is_dir = !empty_file[empty];
            m.has_crc = !m.is_dir;
            ++empty;
            if (is_anti)
                continue;
        } else {
            m.size = main.sizes[stream];
            m.has_crc = main.crcs[stream].has_value();
            m.crc32 = main.crcs[stream].value_or(0);
            ++stream;
        }
        members.push_back(std::move(m));
    }
    return true;
}

// Takes the sections in a fixed order, each optional, and requires kEnd after the last.
bool HeaderParser::header(Cursor &c, std::vector<ArchiveMember> &members)
{
    quint8 id = 0;
    if (!expect(c, kHeader) || !next_id(c, id))
        return false;
    if (id == kArchiveProperties) {
        for (;;) {
            quint8 type = 0;
            quint64 size = 0;
            if (!c.byte(type))
                return damaged();
            if (type == 0)
                break;
            if (!c.number(size) || !c.skip(size))
                return damaged();
        }
        if (!c.byte(id))
            return damaged();
    }
    if (id == kAdditionalStreamsInfo) {
        // Parsed to get past it; nothing in it reaches the members.
        StreamsInfo additional;
        if (!streams_info(c, additional) || !next_id(c, id))
            return false;
    }
    StreamsInfo main;
    if (id == kMainStreamsInfo) {
        if (!streams_info(c, main) || !next_id(c, id))
            return false;
    }
    if (id == kFilesInfo) {
        if (!files_info(c, main, members) || !next_id(c, id))
            return false;
    } else if (!main.sizes.empty()) {
        // Streams with no file list to claim them are damage; a header with neither passes with no
        // members.
        return damaged();
    }
    return id == kEnd || damaged();
}

} // namespace vexa::seven_zip
