// The 7-Zip directory reader on headers written field by field: the
// layouts the 7-Zip tool seldom or never makes (CRCs for some files only,
// anti-items, chained coders, headers coded with LZMA2, BCJ or AES) and
// counts or sizes that run past the bytes that should hold them.

#include "launch/seven_zip_directory.h"

#include "tests/archive_test_support.h"
#include "tests/qt_printers.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <lzma.h>

using namespace vexa;
using namespace vexa::test;
using Problem = SevenZipDirectory::Problem;

namespace {

// 7z's variable-length number in its shortest form.
QByteArray num(quint64 v)
{
    // `n` is the number of bytes after the first. The first byte starts with n one-bits, then
    // holds the highest bits of the value; the rest follows with the lowest byte first. So num(5)
    // is 05, and num(999), 0x3E7, is 83 E7: 0x80 for one more byte, 3 for the high bits, then E7.
    QByteArray out;
    for (int n = 0; n < 8; ++n) {
        // With n further bytes there is room for 7 * (n + 1) bits: values below 128 take one byte,
        // values below 16384 two. The first n that fits gives the shortest form.
        if (v < quint64(1) << (7 * (n + 1))) {
            out.append(char(((0xFF00 >> n) & 0xFF) | (v >> (8 * n))));
            for (int i = 0; i < n; ++i)
                out.append(char(v >> (8 * i)));
            return out;
        }
    }
    // Values from 2^56 up leave no room in the first byte, so it is all ones and the eight bytes
    // follow whole.
    out.append('\xFF');
    for (int i = 0; i < 8; ++i)
        out.append(char(v >> (8 * i)));
    return out;
}

// The same number in the longest form, which readers must take as well.
QByteArray long_num(quint64 v)
{
    // Here 5 becomes FF 05 and seven zero bytes, nine bytes where num() writes one.
    QByteArray out(1, '\xFF');
    for (int i = 0; i < 8; ++i)
        out.append(char(v >> (8 * i)));
    return out;
}

QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray bits(std::initializer_list<bool> flags)
{
    // The number of flags is rounded up to whole bytes, and the bits left over at the end stay
    // zero.
    QByteArray out((int(flags.size()) + 7) / 8, '\0');
    int i = 0;
    for (const bool flag : flags) {
        // The first flag is the highest bit of the first byte, so {true, false, true} gives 0xA0.
        if (flag)
            out[i / 8] = char(out[i / 8] | (0x80 >> (i % 8)));
        ++i;
    }
    return out;
}

QByteArray property(quint8 type, const QByteArray &data)
{
    // The length before the data is what lets a reader step over a property it does not know. The
    // types used here are below 0x80, so num() writes each as a single byte.
    return num(type) + num(quint64(data.size())) + data;
}

QByteArray names(const QStringList &list)
{
    QByteArray out(1, '\0'); // kept in the header, not in a stream
    for (const QString &name : list) {
        // Names are UTF-16 with the low byte first, each ended by a zero unit. The low half of
        // le32 is exactly one such unit.
        for (const QChar c : name)
            out += le32(c.unicode()).left(2);
        out += QByteArray(2, '\0');
    }
    return out;
}

// A whole archive: the signature header, the packed streams, then the
// next header, with both checksums right.
QByteArray archive(const QByteArray &packed, const QByteArray &next_header)
{
    // Twenty bytes: the next header's offset (8), its size (8) and its CRC (4). The offset counts
    // from the end of the 32-byte signature header, so it equals the size of the packed streams in
    // between.
    QByteArray start = le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
    qToLittleEndian<quint64>(quint64(packed.size()), start.data());
    qToLittleEndian<quint64>(quint64(next_header.size()), start.data() + 8);
    // This CRC lies inside the bytes that the start header's own CRC covers, so it has to be in
    // place before `start` is summed in the return below.
    qToLittleEndian<quint32>(crc32_of(next_header), start.data() + 16);
    // The literal needs its length, since the version bytes 00 04 include a zero.
    return QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8) + le32(crc32_of(start)) + start + packed + next_header;
}

// The lengths 9, 6 and 1, 16 in all, are written out as numbers in the headers below, so a change
// to these texts has to be made there too. The constants that follow are built from one another at
// start-up and depend on their order in this file.
const QByteArray rom_a = "first rom";
const QByteArray rom_b = "second";
const QByteArray rom_c = "3";
const QByteArray packed_roms = rom_a + rom_b + rom_c; // one block, stored
// One coder: 01 says that its id is one byte long and no properties follow, and 00 is the id of
// the Copy method.
const QByteArray copy_coder = QByteArray("\x01\x00", 2);

QByteArray pack_info(quint64 size)
{
    // Position 0, one stream, its size, then the end mark. Zero bytes are written as QByteArray(1,
    // '\0') throughout, because a "\x00" literal would be taken as an empty string.
    return "\x06" + num(0) + num(1) + "\x09" + num(size) + QByteArray(1, '\0');
}

// The main streams of one block of `folder` coders that unpacks to `size`
// bytes, split as `substreams` says (a whole SubStreamsInfo, or nothing).
QByteArray main_streams(const QByteArray &folder, const QByteArray &sizes, const QByteArray &substreams,
                        const QByteArray &block_crc = QByteArray())
{
    // The zero before `folder` says that the block's description follows in place. The last three
    // zeros end, in turn, the unpack info (after the sizes and the optional CRC), nothing else
    // until `substreams` has closed itself, and then the streams as a whole.
    return "\x04" + pack_info(quint64(packed_roms.size())) + "\x07\x0B" + num(1) + QByteArray(1, '\0') + folder
           + "\x0C" + sizes + block_crc + QByteArray(1, '\0') + substreams + QByteArray(1, '\0');
}

// Three files in the block, but just two sizes: the last is what remains, 16 - 9 - 6 = 1. The byte
// 01 after 0A says that all three CRCs are given, so no flags come before them.
const QByteArray three_roms_split = "\x08\x0D" + num(3) + "\x09" + num(9) + num(6) + "\x0A\x01"
                                    + le32(crc32_of(rom_a)) + le32(crc32_of(rom_b)) + le32(crc32_of(rom_c))
                                    + QByteArray(1, '\0');
const QByteArray three_roms_streams = main_streams(num(1) + copy_coder, num(16), three_roms_split);

QByteArray files(quint64 n, const QByteArray &properties)
{
    // The count comes first and the properties apply to that many files. The zero stands where the
    // next property's type would, and ends the list.
    return "\x05" + num(n) + properties + QByteArray(1, '\0');
}

QByteArray header(const QByteArray &streams, const QByteArray &files_info)
{
    return "\x01" + streams + files_info + QByteArray(1, '\0');
}

// Used as a plain header, and also as the content that the coded-header tests compress. Those take
// its size and CRC from here, so they follow a change to it.
const QByteArray three_roms_header
    = header(three_roms_streams, files(3, property(0x11, names({"a.rom", "b.rom", "c.rom"}))));

std::vector<ArchiveMember> three_roms()
{
    return {{"a.rom", 9, crc32_of(rom_a), true, false},
            {"b.rom", 6, crc32_of(rom_b), true, false},
            {"c.rom", 1, crc32_of(rom_c), true, false}};
}

// The folder is deleted on return, so the result cannot rely on the file still being there.
// EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function that returns a value.
SevenZipDirectory read_bytes(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("built.7z");
    EXPECT_TRUE(write_file(path, bytes));
    return read_seven_zip_directory(path);
}

struct Case
{
    const char *what;
    QByteArray file;
    Problem problem;
    // Left out in the failing cases, which makes it empty: a refused archive has to give no
    // members at all.
    std::vector<ArchiveMember> members;
    // What the reader adds to the problem's own text after a colon, such as the name of a coding.
    // Empty means that the reason is the plain text.
    QString reason_detail;
};

// Uses EXPECT throughout, so one wrong field hides neither the others nor the cases after it.
void check(const Case &c)
{
    const SevenZipDirectory read = read_bytes(c.file);
    EXPECT_EQ(read.problem, c.problem) << c.what << ": " << qPrintable(read.reason);
    EXPECT_EQ(read.ok, c.problem == Problem::None) << c.what;
    EXPECT_EQ(read.members, c.members) << c.what;
    QString reason = seven_zip_problem_text(c.problem);
    if (!c.reason_detail.isEmpty())
        reason += QStringLiteral(": ") + c.reason_detail;
    EXPECT_EQ(read.reason, reason) << c.what;
}

TEST(SevenZipHeaders, LayoutsBeyondTheToolsDefaultsReadAsWritten)
{
    // The zero after 0A says that not every CRC is given. The flags {true, false, true} follow,
    // and then two CRCs instead of three, so a reader that ignored the flags would give c.rom's
    // CRC to b.rom.
    const QByteArray some_crcs = "\x08\x0D" + num(3) + "\x09" + num(9) + num(6) + "\x0A" + QByteArray(1, '\0')
                                 + bits({true, false, true}) + le32(crc32_of(rom_a)) + le32(crc32_of(rom_c))
                                 + QByteArray(1, '\0');
    std::vector<ArchiveMember> without_b = three_roms();
    without_b[1].has_crc = false;
    without_b[1].crc32 = 0;

    // One stream for "a"; a folder, an empty file and an anti-item without.
    const QByteArray one_rom_streams
        = main_streams(num(1) + copy_coder, num(16), "\x08\x0A\x01" + le32(0x12345678) + QByteArray(1, '\0'));
    // The first flags cover all four files: d, e and x have no stream, a has one. The other two
    // lists cover just those three, so their second flag makes e an empty file and their third
    // makes x an anti-item. With neither flag, d is a folder. The result leaves x out.
    const QByteArray empties = property(0x0E, bits({true, true, true, false}))
                               + property(0x0F, bits({false, true, false})) + property(0x10, bits({false, false, true}));

    // A BCJ filter fed by LZMA: the block's data is the filter's output
    // (output 0), not LZMA's (output 1, bound to the filter's input 0).
    const QByteArray chained = num(2) + QByteArray("\x04\x03\x03\x01\x03", 5)
                               + QByteArray("\x23\x03\x01\x01", 4) + num(5) + QByteArray("\x5D\x00\x00\x01\x00", 5)
                               + num(0) + num(1);

    // In the chained case the outputs are 16 and 999 bytes. Output 1 is bound to the filter, so
    // the block has 16 bytes and c.rom gets 1; taking 999 would give it 984. The made-up CRCs
    // 0x12345678 and 0xCAFEF00D have to come back unchanged, since the reader reports what the
    // directory says and not what the data would give. An archive whose next header is empty is a
    // good one with no members.
    const Case cases[] = {
        {"three files in one block, each with its CRC", archive(packed_roms, three_roms_header), Problem::None,
         three_roms()},
        {"CRCs for some files only",
         archive(packed_roms, header(main_streams(num(1) + copy_coder, num(16), some_crcs),
                                     files(3, property(0x11, names({"a.rom", "b.rom", "c.rom"}))))),
         Problem::None, without_b},
        {"the block's CRC stands for its only file",
         archive(packed_roms, header(main_streams(num(1) + copy_coder, num(16), QByteArray(),
                                                  "\x0A\x01" + le32(0xCAFEF00D)),
                                     files(1, property(0x11, names({"all.bin"}))))),
         Problem::None, {{"all.bin", 16, 0xCAFEF00D, true, false}}},
        {"a folder, an empty file and an anti-item beside a file",
         archive(packed_roms, header(one_rom_streams, files(4, empties + property(0x11, names({"d", "e", "x", "a"}))))),
         Problem::None, {{"d", 0, 0, false, true}, {"e", 0, 0, true, false}, {"a", 16, 0x12345678, true, false}}},
        {"no names", archive(packed_roms, header(one_rom_streams, files(1, QByteArray()))), Problem::None,
         {{"", 16, 0x12345678, true, false}}},
        {"times, attributes, padding and unknown properties passed over",
         archive(packed_roms,
                 header(three_roms_streams,
                        files(3, property(0x14, QByteArray(26, '\x01')) + property(0x19, QByteArray(3, '\0'))
                                     + property(0x11, names({"a.rom", "b.rom", "c.rom"}))
                                     + property(0x15, QByteArray("\x01\x00", 2) + QByteArray(12, '\x20'))
                                     + property(0x3E, "?")))),
         Problem::None, three_roms()},
        {"sizes in the long number form",
         archive(packed_roms,
                 header("\x04\x06" + long_num(0) + long_num(1) + "\x09" + long_num(16) + QByteArray(1, '\0')
                            + "\x07\x0B" + long_num(1) + QByteArray(1, '\0') + long_num(1) + copy_coder + "\x0C"
                            + long_num(16) + QByteArray(1, '\0') + "\x08\x0D" + long_num(3) + "\x09" + long_num(9)
                            + long_num(6) + "\x0A\x01" + le32(crc32_of(rom_a)) + le32(crc32_of(rom_b))
                            + le32(crc32_of(rom_c)) + QByteArray(2, '\0'),
                        files(3, property(0x11, names({"a.rom", "b.rom", "c.rom"}))))),
         Problem::None, three_roms()},
        {"two coders chained, the block's size from the output nobody consumes",
         archive(packed_roms, header(main_streams(chained, num(16) + num(999), three_roms_split),
                                     files(3, property(0x11, names({"a.rom", "b.rom", "c.rom"}))))),
         Problem::None, three_roms()},
        {"an archive with nothing in it", archive(QByteArray(), QByteArray()), Problem::None, {}},
        {"archive properties before the streams",
         archive(packed_roms, "\x01\x02\x07" + num(3) + "abc" + QByteArray(1, '\0') + three_roms_header.mid(1)),
         Problem::None, three_roms()},
    };
    for (const Case &c : cases)
        check(c);
}

// The checksums are right in these archives, so the reader gets as far as parsing them and has to
// hold each count against the bytes that are left. Most of them count as damage; a layout that the
// format allows but the reader does not take is UnsupportedLayout.
TEST(SevenZipHeaders, CountsAndSizesPastTheirBytesAreDamageNotAllocations)
{
    const QByteArray three_names = property(0x11, names({"a.rom", "b.rom", "c.rom"}));
    // 2^19 files stay below the limit on members but need more bytes than this header has, so that
    // is damage; 2^20 + 1 goes past the limit and is TooLarge. In "file sizes beyond their block"
    // 9 + 20 is already more than 16, and the size left for the third file would wrap around.
    // Empty-file flags are counted by the files without a stream, so they mean nothing before the
    // empty-stream flags.
    const Case cases[] = {
        {"more files than the header could describe", archive(packed_roms, header(QByteArray(), files(1 << 19, {}))),
         Problem::DamagedHeader},
        {"more members than any ROM archive", archive(packed_roms, header(QByteArray(), files((1 << 20) + 1, {}))),
         Problem::TooLarge},
        {"files and streams disagree", archive(packed_roms, header(three_roms_streams, files(2, QByteArray()))),
         Problem::DamagedHeader},
        {"a block count past the header",
         archive(packed_roms, header("\x04\x07\x0B" + num(quint64(1) << 40) + QByteArray(3, '\0'), QByteArray())),
         Problem::DamagedHeader},
        {"a block of no coders",
         archive(packed_roms, header(main_streams(num(0), num(16), QByteArray()), QByteArray())),
         Problem::DamagedHeader},
        {"a file count in a block past the header",
         archive(packed_roms, header(main_streams(num(1) + copy_coder, num(16),
                                                  "\x08\x0D" + num(quint64(1) << 40) + QByteArray(1, '\0')),
                                     QByteArray())),
         Problem::DamagedHeader},
        {"file sizes beyond their block",
         archive(packed_roms,
                 header(main_streams(num(1) + copy_coder, num(16),
                                     "\x08\x0D" + num(3) + "\x09" + num(9) + num(20) + QByteArray(1, '\0')),
                        files(3, three_names))),
         Problem::DamagedHeader},
        {"several files in a block without their sizes",
         archive(packed_roms, header(main_streams(num(1) + copy_coder, num(16), "\x08\x0D" + num(3) + QByteArray(1, '\0')),
                                     files(3, three_names))),
         Problem::DamagedHeader},
        {"a pack stream count past the header",
         archive(packed_roms, header("\x04\x06" + num(0) + num(quint64(1) << 50) + QByteArray(3, '\0'), QByteArray())),
         Problem::DamagedHeader},
        {"a name without its end",
         archive(packed_roms, header(three_roms_streams, files(3, property(0x11, names({"a.rom", "b.rom"}) + "c")))),
         Problem::DamagedHeader},
        {"a property longer than the header",
         archive(packed_roms, header(three_roms_streams, files(3, num(0x11) + num(1000) + names({"a.rom"})))),
         Problem::DamagedHeader},
        {"empty-file flags before the empty-stream flags",
         archive(packed_roms, header(QByteArray(), files(1, property(0x0F, bits({true})) + property(0x0E, bits({true}))))),
         Problem::DamagedHeader},
        {"a bind pair naming an output that does not exist",
         archive(packed_roms, header(main_streams(num(2) + copy_coder + copy_coder + num(0) + num(7), num(16) + num(16),
                                                  QByteArray()),
                                     QByteArray())),
         Problem::DamagedHeader},
        {"a header that ends inside the pack info", archive(packed_roms, "\x01\x04\x06"), Problem::DamagedHeader},
        {"an unknown section in the pack info",
         archive(packed_roms, header("\x04\x06" + num(0) + num(1) + "\x33" + QByteArray(3, '\0'), QByteArray())),
         Problem::DamagedHeader},
        {"names kept outside the header",
         archive(packed_roms, header(three_roms_streams, files(3, property(0x11, "\x01" + num(0))))),
         Problem::UnsupportedLayout},
        {"blocks kept outside the header",
         archive(packed_roms, header("\x04\x07\x0B" + num(1) + "\x01" + num(0) + QByteArray(2, '\0'), QByteArray())),
         Problem::UnsupportedLayout},
    };
    for (const Case &c : cases)
        check(c);
}

// The header of three_roms coded by liblzma, and the properties that
// describe the coding.
QByteArray lzma_coded(lzma_vli filter, const QByteArray &data, QByteArray &properties)
{
    // Raw coding writes no container header, so a decoder needs the properties as well; they come
    // back through the last parameter for use in coder().
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    // This has to follow the preset, which fills in every option and would set its own, larger
    // dictionary. 64 KiB is ample for a header this small.
    options.dict_size = 1 << 16;
    // liblzma takes a list of filters that ends with LZMA_VLI_UNKNOWN.
    lzma_filter filters[2] = {{filter, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Input as short as this may grow when coded, so the buffer has room to spare.
    QByteArray out(data.size() + 1024, '\0');
    // The encoder takes this as the position to write at and moves it on, so it has to start at 0
    // and ends up as the coded length.
    std::size_t size = 0;
    EXPECT_EQ(lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t *>(data.constData()),
                                     std::size_t(data.size()), reinterpret_cast<uint8_t *>(out.data()), &size,
                                     std::size_t(out.size())),
              LZMA_OK);
    out.resize(qsizetype(size));
    uint32_t properties_size = 0;
    // The length depends on the filter, five bytes for LZMA and one for LZMA2, so it is asked for
    // before the properties are written.
    lzma_properties_size(&properties_size, &filters[0]);
    properties.resize(qsizetype(properties_size));
    lzma_properties_encode(&filters[0], reinterpret_cast<uint8_t *>(properties.data()));
    return out;
}

QByteArray coder(const QByteArray &id, const QByteArray &properties = QByteArray())
{
    // The low bits hold the length of the id, and 0x20 says that properties follow. LZMA, with a
    // three-byte id and properties, gives 0x23; BCJ, with four bytes and none, gives 0x04.
    const char flags = char(id.size() | (properties.isEmpty() ? 0 : 0x20));
    return flags + id + (properties.isEmpty() ? QByteArray() : num(quint64(properties.size())) + properties);
}

// An archive whose header is `coded`, described by a kEncodedHeader: one
// packed stream after the ROMs, one block of `folder` whose outputs have
// `sizes`, and the CRC of the decoded header.
QByteArray encoded(const QByteArray &coded, const QByteArray &folder, const QByteArray &sizes,
                   std::optional<quint32> crc = crc32_of(three_roms_header), quint64 pack_size = ~quint64(0))
{
    // The largest 64-bit number stands for "the real size". Any other value goes into the
    // description as it is, so a case can claim more or fewer packed bytes than there are.
    if (pack_size == ~quint64(0))
        pack_size = quint64(coded.size());
    // The packed header lies behind the ROMs, so its position is their total size, 16. Without a
    // `crc` the whole CRC section is left out. The two zeros at the end close the unpack info and
    // the streams.
    const QByteArray description = "\x17\x06" + num(quint64(packed_roms.size())) + num(1) + "\x09" + num(pack_size)
                                   + QByteArray(1, '\0') + "\x07\x0B" + num(1) + QByteArray(1, '\0') + folder + "\x0C"
                                   + sizes + (crc ? "\x0A\x01" + le32(*crc) : QByteArray()) + QByteArray(2, '\0');
    return archive(packed_roms + coded, description);
}

// The decoded header is the one of three_roms, so each coding that the reader supports has to give
// the same three members. The others have to be refused with a reason that names the coding, or as
// encrypted.
TEST(SevenZipHeaders, CodedHeadersAreDecodedOrRefusedWithTheirCoding)
{
    // lzma_coded fills these in, so both calls have to come before the coder descriptions that use
    // them.
    QByteArray lzma2_properties, lzma_properties;
    const QByteArray by_lzma2 = lzma_coded(LZMA_FILTER_LZMA2, three_roms_header, lzma2_properties);
    const QByteArray by_lzma = lzma_coded(LZMA_FILTER_LZMA1, three_roms_header, lzma_properties);
    const QByteArray lzma2 = num(1) + coder("\x21", lzma2_properties);
    const QByteArray lzma = num(1) + coder("\x03\x01\x01", lzma_properties);
    // The size after decoding, not the packed one. Descriptions with two coders give it twice,
    // once for each output.
    const QByteArray size = num(quint64(three_roms_header.size()));
    // lc = 8: valid for 7-Zip, beyond what liblzma decodes.
    const QByteArray wide_literals = QByteArray(1, char((2 * 5 + 0) * 9 + 8)) + lzma_properties.mid(1);
    // The pair 0, 1 binds the filter's input to LZMA's output, the same chain that the main
    // streams are read with above. In a coded header the data would have to be decoded, so here it
    // is refused.
    const QByteArray bcj_then_lzma = num(2) + coder("\x03\x03\x01\x03") + coder("\x03\x01\x01", lzma_properties)
                                     + num(0) + num(1);
    // The 18 property bytes are filler. AES among the coders has to be enough to report an
    // encrypted header, instead of an unsupported coding.
    const QByteArray aes_then_lzma = num(2) + coder("\x06\xF1\x07\x01", QByteArray(18, '\x11'))
                                     + coder("\x03\x01\x01", lzma_properties) + num(0) + num(1);
    // Two packed streams of one byte ("xy" in the case below), each a stored block of its own. One
    // header cannot come from two blocks.
    const QByteArray two_blocks = "\x17\x06" + num(quint64(packed_roms.size())) + num(2) + "\x09" + num(1) + num(1)
                                  + QByteArray(1, '\0') + "\x07\x0B" + num(2) + QByteArray(1, '\0') + num(1)
                                  + copy_coder + num(1) + copy_coder + "\x0C" + num(1) + num(1) + QByteArray(2, '\0');

    // The property byte of wide_literals is (2 * 5 + 0) * 9 + 8 = 98; with the usual 3 in place of
    // the 8 it would be 93, the 0x5D used above. liblzma takes at most 4 there. The dictionary
    // case must still read, since the header itself is tiny. A decoded size one too large is
    // damage, because the data ends early, whereas 2^40 has to be refused as TooLarge. In the
    // reasons, coders appear in the order they are stored, and one without a name by its id in
    // hex.
    const Case cases[] = {
        {"LZMA2", encoded(by_lzma2, lzma2, size), Problem::None, three_roms()},
        {"LZMA with an end mark", encoded(by_lzma, lzma, size), Problem::None, three_roms()},
        {"stored", encoded(three_roms_header, num(1) + copy_coder, size), Problem::None, three_roms()},
        {"no CRC for the decoded header", encoded(by_lzma2, lzma2, size, std::nullopt), Problem::None, three_roms()},
        {"LZMA2 asking for a 4 GiB dictionary", encoded(by_lzma2, num(1) + coder("\x21", "\x28"), size),
         Problem::None, three_roms()},
        {"decoded header's CRC wrong", encoded(by_lzma2, lzma2, size, 0x12345678), Problem::DamagedHeader},
        {"decoded header shorter than its size", encoded(by_lzma2, lzma2, num(quint64(three_roms_header.size()) + 1)),
         Problem::DamagedHeader},
        {"packed header cut short", encoded(by_lzma2, lzma2, size, crc32_of(three_roms_header), 10),
         Problem::DamagedHeader},
        {"LZMA data that is not LZMA", encoded(QByteArray(40, '\xA5'), lzma, size), Problem::DamagedHeader},
        {"a decoded size of a terabyte", encoded(by_lzma2, lzma2, num(quint64(1) << 40)), Problem::TooLarge},
        {"packed header past the end", encoded(by_lzma2, lzma2, size, crc32_of(three_roms_header), 1 << 20),
         Problem::Truncated},
        {"an empty decoded header", encoded(QByteArray(), num(1) + copy_coder, num(0)), Problem::DamagedHeader},
        {"LZMA with more literal bits than liblzma takes", encoded(by_lzma, num(1) + coder("\x03\x01\x01", wide_literals), size),
         Problem::UnsupportedHeaderCoding, {}, "LZMA"},
        {"BCJ before LZMA", encoded(by_lzma, bcj_then_lzma, size + size), Problem::UnsupportedHeaderCoding, {},
         "BCJ + LZMA"},
        {"PPMd", encoded(by_lzma, num(1) + coder("\x03\x04\x01", "\x06\x00\x00\x10\x00"), size),
         Problem::UnsupportedHeaderCoding, {}, "PPMD"},
        {"a coder 7-Zip does not name", encoded(by_lzma, num(1) + coder("\x3F\x01\x02"), size),
         Problem::UnsupportedHeaderCoding, {}, "0x3F0102"},
        {"AES before LZMA", encoded(by_lzma, aes_then_lzma, size + size), Problem::EncryptedHeader},
        {"two blocks for one header", archive(packed_roms + "xy", two_blocks), Problem::UnsupportedLayout},
    };
    for (const Case &c : cases)
        check(c);
}

} // namespace
