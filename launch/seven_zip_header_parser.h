#pragma once

#include "launch/seven_zip_cursor.h"
#include "launch/seven_zip_directory.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace vexa::seven_zip {

// The header of a 7-Zip archive, as 7-Zip's own description of its format
// (7zFormat.txt) lays it out: the streams (packed streams, the solid blocks
// that unpack them, the files each block holds) and then the files.

using Problem = SevenZipDirectory::Problem;

// Far above the header of any ROM archive (100,000 members with long names
// take under 10 MB), far below what a damaged size field could ask for.
constexpr quint64 max_header_bytes = quint64(32) << 20;
// Members, blocks, packed streams: a ROM archive has hundreds or a few
// thousand. The cap keeps the tables of a header that claims millions to
// tens of megabytes.
constexpr quint64 max_members = quint64(1) << 20;

// The ids that open the header's sections and properties.
enum Nid : quint8 {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnPackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCRC = 0x0A,
    kFolder = 0x0B,
    kCodersUnPackSize = 0x0C,
    kNumUnPackStream = 0x0D,
    kEmptyStream = 0x0E,
    kEmptyFile = 0x0F,
    kAnti = 0x10,
    kName = 0x11,
    kEncodedHeader = 0x17,
};

struct Coder
{
    QByteArray id;
    QByteArray properties;
    quint64 in_streams = 1;
    quint64 out_streams = 1;
};

// One solid block: how many packed streams its coders read and outputs
// they write, which output no other coder consumes (`main_out`, the
// block's unpacked data), and that output's size.
struct Folder
{
    quint64 packed_streams = 0;
    quint64 total_out = 0;
    quint64 main_out = 0;
    quint64 unpack_size = 0;
    std::optional<quint32> crc;
};

struct StreamsInfo
{
    quint64 pack_pos = 0;
    std::vector<quint64> pack_sizes;
    std::vector<Folder> folders;
    // The coders of the first block, the one a coded header is unpacked by.
    std::vector<Coder> first_coders;
    // One entry per file stream, in order: the solid blocks split into the
    // files they hold.
    std::vector<quint64> sizes;
    std::vector<std::optional<quint32>> crcs;
};

// Parses a header's sections. A false return leaves in problem() why:
// damage, a count past what a ROM archive needs, or data kept outside the
// header. Counts are checked against the bytes left before any table is
// sized by them.
class HeaderParser
{
public:
    Problem problem() const { return problem_; }

    // The streams part of a header (also the whole of a coded header's
    // description).
    bool streams_info(Cursor &c, StreamsInfo &s);
    // A whole header, from its kHeader on.
    bool header(Cursor &c, std::vector<ArchiveMember> &members);

private:
    bool fail(Problem problem)
    {
        problem_ = problem;
        return false;
    }
    bool damaged() { return fail(Problem::DamagedHeader); }

    bool pack_info(Cursor &c, StreamsInfo &s);
    bool coders_info(Cursor &c, StreamsInfo &s);
    bool folder(Cursor &c, Folder &f, std::vector<Coder> &coders);
    // A count read from the header: past what the bytes left could hold
    // (`limit`) it is damage, past what a ROM archive needs it is too large.
    bool member_count(Cursor &c, quint64 &value, quint64 limit)
    {
        if (!count(c, value, limit))
            return false;
        return value <= max_members || fail(Problem::TooLarge);
    }
    bool substreams_info(Cursor &c, StreamsInfo &s);
    bool files_info(Cursor &c, const StreamsInfo &main, std::vector<ArchiveMember> &members);

    bool count(Cursor &c, quint64 &value, quint64 limit)
    {
        return (c.number(value) && value <= limit) || damaged();
    }
    bool next_id(Cursor &c, quint8 &id) { return c.byte(id) || damaged(); }
    bool expect(Cursor &c, quint8 id)
    {
        quint8 got = 0;
        return (c.byte(got) && got == id) || damaged();
    }
    bool digests(Cursor &c, quint64 n, std::vector<std::optional<quint32>> &crcs);
    bool bits(Cursor &c, quint64 n, std::vector<bool> &out);

    Problem problem_ = Problem::None;
};

} // namespace vexa::seven_zip
