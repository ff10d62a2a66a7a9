#include "core/global_variable.h"
#include "data/binary_stream.h"
#include "data/data_cache.h"
#include "data/delete_rows.h"
#include "data/hide_lists.h"
#include "data/payload_sum.h"
#include "data/startup_load.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace vexa;

namespace {

// Three machines, one clone whose parent is listed and one whose parent is not.
AllData small_data_set()
{
    AllData data;
    data.mame_version = "0.251 (mame0251)";
    data.columns = {"status", "description", "year", "cloneof", "translation"};
    data.machine_dict.reset(5);
    data.machine_dict.add_row("pacman", {"good", "Pac-Man", "1980", "puckman", "吃豆人"});
    data.machine_dict.add_row("puckman", {"good", "Puck Man", "1980", "", "Puck Man"});
    data.machine_dict.add_row("mspacman", {"imperfect", "Ms. Pac-Man", "", "", "Ms. Pac-Man 😀"});
    data.machine_dict.add_row("orphan", {"preliminary", "Orphan", "1999", "gone", "Orphan"});
    data.machine_dict.finish();
    data.set_data.clone_set = {"pacman", "orphan"};
    complete_sets(data);
    data.dict_data.clone_to_parent = {{"pacman", "puckman"}, {"orphan", "gone"}};
    data.dict_data.parent_to_clone = {{"puckman", {"pacman"}}, {"gone", {"orphan"}}};
    data.dict_data.xml = {{"nes", {"nes smb"}}};
    data.internal_index.insert("all_set", {{"mspacman", "orphan", "pacman", "puckman"}, std::nullopt});
    data.internal_index.insert("year", {{}, QMap<QString, QStringList>{{"1980", {"pacman", "puckman"}},
                                                                       {"1999", {"orphan"}}}});
    data.internal_index.insert("display number",
                               {{}, QMap<QString, QStringList>{{"1", {"pacman", "puckman", "orphan"}},
                                                               {"2", {"mspacman"}}}});
    data.internal_index.insert("display type",
                               {{}, QMap<QString, QStringList>{{"raster", {"pacman", "mspacman"}},
                                                               {"vector", {"puckman"}}}});
    return data;
}

void expect_same(const AllData &a, const AllData &b)
{
    EXPECT_EQ(a.mame_version, b.mame_version);
    EXPECT_EQ(a.columns, b.columns);
    ASSERT_EQ(a.machine_dict.size(), b.machine_dict.size());
    for (int r = 0; r < a.machine_dict.size(); ++r) {
        EXPECT_EQ(a.machine_dict.id(r), b.machine_dict.id(r));
        EXPECT_EQ(a.machine_dict.row(r), b.machine_dict.row(r));
    }
    EXPECT_EQ(a.set_data, b.set_data);
    EXPECT_EQ(a.dict_data, b.dict_data);
    EXPECT_EQ(a.internal_index, b.internal_index);
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(DataSet, RowsAreKeptInAscendingIdOrderAndLookedUp)
{
    const AllData data = small_data_set();
    EXPECT_EQ(data.machine_dict.ids(), QStringList({"mspacman", "orphan", "pacman", "puckman"}));
    EXPECT_EQ(data.machine_dict.row_of("puckman"), 3);
    EXPECT_EQ(data.machine_dict.row_of("PUCKMAN"), MachineDict::npos);
    EXPECT_EQ(data.set_data.parent_set, QSet<QString>({"mspacman", "puckman"}));
    // Equal texts share one pool entry.
    EXPECT_EQ(data.machine_dict.value_ref(2, 2), data.machine_dict.value_ref(3, 2));
}

TEST(DataSet, RowLookUpFindsEveryIdAndNothingElse)
{
    // Enough ids for the table to wrap its probes around, ids that differ
    // in one letter, in case only, beyond ASCII, and the empty id.
    MachineDict dict;
    dict.reset(1);
    QStringList ids = {"", "a", "A", "中文", "nes smb", "nes smb2"};
    for (int i = 0; i < 3000; ++i)
        ids.append(QStringLiteral("m%1").arg(i));
    for (const QString &id : ids)
        dict.add_row(id, {id.toUpper()});
    dict.finish();
    ASSERT_EQ(dict.size(), ids.size());
    for (const QString &id : ids) {
        const int row = dict.row_of(id);
        ASSERT_NE(row, MachineDict::npos) << id.toStdString();
        EXPECT_EQ(dict.id(row), id);
        EXPECT_EQ(dict.value(row, 0), id.toUpper());
    }
    for (const QString &absent : {"m3000", "m", "b", "nes", "中", "m1 "})
        EXPECT_EQ(dict.row_of(absent), MachineDict::npos) << absent.toStdString();

    // After rows go, the ones left are found at their new rows.
    dict.remove_rows({"a", "m0", "m1500"});
    EXPECT_EQ(dict.row_of("a"), MachineDict::npos);
    EXPECT_EQ(dict.row_of("m1500"), MachineDict::npos);
    for (const QString &id : {"", "A", "m1", "m2999", "中文"})
        EXPECT_EQ(dict.id(dict.row_of(id)), id);
    MachineDict empty;
    EXPECT_EQ(empty.row_of(""), MachineDict::npos);
}

TEST(DataCache, RoundTripKeepsEveryMember)
{
    // Ids past the basic plane come after U+FFFD by code point, the order the
    // rows are kept in, but before it by UTF-16 unit: such a cache must still
    // read back rather than be refused and rebuilt at every start.
    AllData beyond = small_data_set();
    beyond.machine_dict.add_row(QStringLiteral("z\U0001F600"), {"good", "Smile", "2001", "", "Smile"});
    beyond.machine_dict.add_row(QStringLiteral("z\uFFFD"), {"good", "Replacement", "2002", "", "Replacement"});
    beyond.machine_dict.finish();
    complete_sets(beyond);
    for (const AllData &data : {small_data_set(), beyond}) {
        const auto back = decode_data_set(encode_data_set(data));
        ASSERT_TRUE(back.has_value()) << data.machine_dict.size() << " rows";
        expect_same(data, *back);
    }
}

// The sets and maps are hash tables whose order depends on how they were
// filled; a file that followed that order would differ for the same data
// (and load its texts out of order).
TEST(DataCache, SameDataMakesTheSameFile)
{
    const AllData data = small_data_set();
    AllData refilled = small_data_set();
    for (QSet<QString> *set : {&refilled.set_data.clone_set, &refilled.dict_data.xml["nes"]}) {
        QSet<QString> wide;
        wide.reserve(4096);
        for (const QString &id : std::as_const(*set))
            wide.insert(id);
        *set = wide;
    }
    refilled.dict_data.xml["nes"].insert("nes smbj");
    refilled.dict_data.xml["nes"].insert("nes 1942");
    AllData other_order = small_data_set();
    other_order.dict_data.xml["nes"] = {"nes 1942", "nes smbj", "nes smb"};
    QHash<QString, QString> parents;
    parents.reserve(4096);
    parents.insert("orphan", "gone");
    parents.insert("pacman", "puckman");
    refilled.dict_data.clone_to_parent = parents;
    EXPECT_EQ(encode_data_set(data), encode_data_set(decode_data_set(encode_data_set(data)).value()));
    EXPECT_EQ(encode_data_set(refilled), encode_data_set(other_order));
    const auto back = decode_data_set(encode_data_set(refilled));
    ASSERT_TRUE(back.has_value());
    expect_same(refilled, *back);
}

// An index list read from the cache refers to the rows; one made in memory
// holds its texts and may name ids that are not rows. Either kind must come
// back with the same ids in the same order, and a list read back must still
// be right after the rows change (rows deleted, then saved again).
TEST(DataCache, IndexListsKeepTheirIdsWhateverTheyHold)
{
    AllData data = small_data_set();
    data.internal_index.insert("mixed", {{"puckman", "gone", "pacman"},
                                         QMap<QString, QStringList>{{"only unknown", {"gone", "lost"}},
                                                                    {"reversed", {"puckman", "pacman", "mspacman"}}}});
    const auto once = decode_data_set(encode_data_set(data));
    ASSERT_TRUE(once.has_value());
    expect_same(data, *once);
    // Saved again from what was read: the lists now refer to the rows.
    const auto twice = decode_data_set(encode_data_set(*once));
    ASSERT_TRUE(twice.has_value());
    expect_same(data, *twice);
    const IndexEntry &mixed = twice->internal_index.value("mixed");
    EXPECT_EQ(QStringList(mixed.gamelist), QStringList({"puckman", "gone", "pacman"}));
    EXPECT_EQ(QStringList(mixed.children->value("reversed")), QStringList({"puckman", "pacman", "mspacman"}));
    EXPECT_TRUE(mixed.children->value("reversed").contains("mspacman"));
    EXPECT_FALSE(mixed.children->value("reversed").contains("orphan"));

    const AllData slim = data_set_without(*twice, {"pacman"});
    const auto slim_back = decode_data_set(encode_data_set(slim));
    ASSERT_TRUE(slim_back.has_value());
    expect_same(slim, *slim_back);
    const IndexEntry &after = slim_back->internal_index.value("mixed");
    EXPECT_EQ(QStringList(after.gamelist), QStringList({"puckman", "gone"}));
    EXPECT_EQ(QStringList(after.children->value("reversed")), QStringList({"puckman", "mspacman"}));
    EXPECT_EQ(QStringList(slim_back->internal_index.value("display type").children->value("raster")),
              QStringList({"mspacman"}));
}

TEST(DataCache, DamagedFilesReadAsNoCache)
{
    const QByteArray good = encode_data_set(small_data_set());
    for (qsizetype cut = 0; cut < good.size(); cut += 7)
        EXPECT_FALSE(decode_data_set(good.left(cut)).has_value()) << "truncated at " << cut;
    for (qsizetype pos = 0; pos < good.size(); pos += 11) {
        QByteArray flipped = good;
        flipped[pos] = static_cast<char>(flipped[pos] ^ 0x5A);
        EXPECT_FALSE(decode_data_set(flipped).has_value()) << "flipped at " << pos;
    }
    QRandomGenerator rng(7);
    for (int i = 0; i < 20; ++i) {
        QByteArray noise(1 + rng.bounded(4000), Qt::Uninitialized);
        for (char &c : noise)
            c = static_cast<char>(rng.bounded(256));
        EXPECT_FALSE(decode_data_set(noise).has_value());
    }
    EXPECT_FALSE(decode_data_set(good + "x").has_value());
    // An availability cache is not a data cache.
    EXPECT_FALSE(decode_data_set(encode_id_set({"a"})).has_value());
}

TEST(DataCache, DamagedFilesOnDiskReadAsNoCache)
{
    // The file is read block by block and summed on the way, so damage
    // anywhere, found only at the end, must still throw everything away.
    QTemporaryDir dir;
    const QString path = dir.filePath("cache_data.bin");
    ASSERT_TRUE(save_data_cache(small_data_set(), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    const auto back = read_data_cache(path);
    ASSERT_TRUE(back.has_value());
    expect_same(small_data_set(), *back);

    for (qsizetype pos = 0; pos < good.size(); pos += 13) {
        QByteArray flipped = good;
        flipped[pos] = static_cast<char>(flipped[pos] ^ 0x21);
        write_file(path, flipped);
        EXPECT_FALSE(read_data_cache(path).has_value()) << "flipped at " << pos;
    }
    for (qsizetype cut : {qsizetype(0), qsizetype(10), qsizetype(24), good.size() / 2, good.size() - 1}) {
        write_file(path, good.left(cut));
        EXPECT_FALSE(read_data_cache(path).has_value()) << "truncated at " << cut;
    }
    write_file(path, good + "x");
    EXPECT_FALSE(read_data_cache(path).has_value());
}

TEST(DataCache, CacheOfTheEarlierLayoutIsRebuiltNotMisread)
{
    // A sound file of an earlier layout: right magic, right check sum, the
    // version before. It must read as no cache, so the first run rebuilds it.
    const QByteArray current = encode_data_set(small_data_set());
    std::uint32_t version = 0;
    std::memcpy(&version, current.constData() + 8, 4);
    ASSERT_GE(version, 2u);
    QByteArray payload;
    ASSERT_TRUE(unframe_cache(current, current.constData(), version, payload));
    const QByteArray earlier = frame_cache(current.constData(), version - 1, payload);
    EXPECT_FALSE(decode_data_set(earlier).has_value());
    QTemporaryDir dir;
    write_file(dir.filePath("cache_data.bin"), earlier);
    EXPECT_FALSE(read_data_cache(dir.filePath("cache_data.bin")).has_value());
}

TEST(DataCache, FileSaveReplacesWholeAndMissingFileFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cache_data.bin");
    EXPECT_FALSE(read_data_cache(path).has_value());
    ASSERT_TRUE(save_data_cache(small_data_set(), path));
    ASSERT_TRUE(read_data_cache(path).has_value());
    // Nothing but the cache is left in the folder (no temporary files).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"cache_data.bin"}));
    EXPECT_FALSE(save_data_cache(small_data_set(), dir.filePath("no/such/folder/cache_data.bin")));
    ASSERT_TRUE(read_data_cache(path).has_value());
}

TEST(CacheFraming, WordSumCatchesEveryFlippedByteInWholeOrInPieces)
{
    // Lengths around the 32-byte stripes and the 8-byte words of the tail.
    for (const int length : {0, 1, 7, 8, 9, 31, 32, 33, 63, 64, 100, 1000}) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
        PayloadSum whole(PayloadSum::Kind::words);
        whole.add(bytes.constData(), bytes.size());
        // Summed in pieces, as a file is read block by block.
        for (const int cut : {1, 4, 5, 31, 32, 40}) {
            if (cut > length)
                continue;
            PayloadSum pieces(PayloadSum::Kind::words);
            pieces.add(bytes.constData(), cut);
            pieces.add(bytes.constData() + cut, (length - cut) / 2);
            pieces.add(bytes.constData() + cut + (length - cut) / 2, length - cut - (length - cut) / 2);
            EXPECT_EQ(pieces.value(), whole.value()) << "length " << length << ", cut at " << cut;
        }
        for (int pos = 0; pos < length; ++pos)
            for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
                QByteArray damaged = bytes;
                damaged[pos] = static_cast<char>(damaged[pos] ^ flip);
                PayloadSum sum(PayloadSum::Kind::words);
                sum.add(damaged.constData(), damaged.size());
                EXPECT_NE(sum.value(), whole.value()) << "length " << length << ", flipped at " << pos;
            }
        // A zero byte more or less is damage too.
        PayloadSum longer(PayloadSum::Kind::words);
        longer.add(bytes.constData(), bytes.size());
        longer.add("\0", 1);
        EXPECT_NE(longer.value(), whole.value()) << "length " << length;
    }
}

TEST(ByteStream, TextsComeBackExactlyAsWritten)
{
    // Ids and index entries go through these texts; one that came back
    // changed would be filed under another name.
    const QString cases[] = {
        QString(),
        QStringLiteral("pacman"),
        QString(QChar(0xFEFF)) + QStringLiteral("pacman"),   // joined DAT files leave a mark in front
        QStringLiteral("a") + QChar(0xFEFF) + QStringLiteral("b"),
        QString::fromUtf8("\xe5\xa4\xa7\xe9\xa3\x9b\xe8\xa1\x8c"),
        QString(QChar(0xFEFF)),
    };
    ByteWriter out;
    for (const QString &text : cases)
        out.text(text);
    ByteReader in(out.bytes());
    for (const QString &text : cases)
        EXPECT_EQ(in.text(), text) << text.toStdString();
    EXPECT_TRUE(in.ok());
}

TEST(AvailableCache, RoundTripAndDamage)
{
    const QSet<QString> ids = {"pacman", "nes smb", "中文"};
    EXPECT_EQ(decode_id_set(encode_id_set(ids)), ids);
    EXPECT_EQ(decode_id_set(encode_id_set({})), QSet<QString>());
    const QByteArray good = encode_id_set(ids);
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(decode_id_set(good.left(cut)).has_value());
    QTemporaryDir dir;
    EXPECT_FALSE(read_available_cache(dir.filePath("none.bin")).has_value());
    write_file(dir.filePath("bad.bin"), "random bytes, not a cache");
    EXPECT_FALSE(read_available_cache(dir.filePath("bad.bin")).has_value());
}

TEST(HideLists, LinesAreTrimmedLowerCasedAndCheckedAgainstTheDataSet)
{
    QTemporaryDir dir;
    const QSet<QString> all = {"pacman", "puckman", "nes smb"};
    const QString path = dir.filePath("hide_list.txt");
    write_file(path, "\xEF\xBB\xBF  PacMan \r\n\r\nunknown\n   \nNES SMB\n\xFF\n");
    EXPECT_EQ(read_hide_list(path, all), QSet<QString>({"pacman", "nes smb"}));
    write_file(path, "\n  \n\t\n");
    EXPECT_TRUE(read_hide_list(path, all).isEmpty());
    EXPECT_TRUE(read_hide_list(dir.filePath("missing.txt"), all).isEmpty());
    EXPECT_TRUE(read_hide_list(dir.path(), all).isEmpty());  // a folder, not a file
}

TEST(StartupLoad, InstallsMembersAndAvailability)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QDir().mkpath(".vexa");
    write_file(".vexa/hide_list.txt", "PACMAN\n");
    write_file(".vexa/hide_list_all.txt", "orphan\nnot-an-id\n");
    ASSERT_TRUE(save_available_cache({"pacman", "puckman", "oldgame"}, ".vexa/cache_available.bin"));

    GlobalVariable gv;
    gv.gamelist_type = ListKind::Mame;
    gv.user_configure_data.set("filter", ConfigValue::list({"year", "no such category"}));
    install_data_set(gv, std::make_unique<AllData>(small_data_set()));
    load_availability_and_hide_lists(gv);
    QDir::setCurrent(old);

    EXPECT_EQ(gv.columns_index.value("year"), 2);
    EXPECT_EQ(gv.icon_column_index, std::optional<int>(0));
    EXPECT_TRUE(gv.search_columns_set.contains("#id"));
    EXPECT_EQ(gv.search_columns_set.size(), 6);
    // One screen and raster: only pacman has both.
    EXPECT_EQ(gv.set_extra_image_keep_aspect_ratio, QSet<QString>({"pacman"}));
    EXPECT_EQ(gv.available_set, QSet<QString>({"pacman", "puckman", "oldgame"}));
    EXPECT_EQ(gv.unavailable_set, QSet<QString>({"mspacman", "orphan"}));
    EXPECT_EQ(gv.available_hide_set, QSet<QString>({"pacman"}));
    EXPECT_EQ(gv.all_hide_list, QSet<QString>({"orphan"}));
    EXPECT_TRUE(gv.filter_set.contains("orphan"));
    // "year" has an empty level-1 list; the unknown category is ignored.
    EXPECT_TRUE(gv.available_filter_set.isEmpty());
}

// Lists read back from the cache name rows of the data set; the set of
// machines that keep their pictures' shape comes out the same.
TEST(StartupLoad, AspectRatioFromListsReadFromTheCache)
{
    std::optional<AllData> read = decode_data_set(encode_data_set(small_data_set()));
    ASSERT_TRUE(read.has_value());
    ASSERT_NE(read->internal_index.value("display type").children->value("raster").table(), nullptr);
    GlobalVariable gv;
    install_data_set(gv, std::make_unique<AllData>(std::move(*read)));
    EXPECT_EQ(gv.set_extra_image_keep_aspect_ratio, QSet<QString>({"pacman"}));
}

TEST(StartupLoad, EmptyCategoriesDoNotNarrowAspectRatioAndSoftwareKeepsAll)
{
    AllData data = small_data_set();
    data.internal_index.remove("display number");
    data.internal_index["display type"].children->remove("raster");
    GlobalVariable gv;
    install_data_set(gv, std::make_unique<AllData>(data));
    EXPECT_EQ(gv.set_extra_image_keep_aspect_ratio, data.set_data.all_set);

    GlobalVariable sl;
    sl.gamelist_type = ListKind::SoftwareList;
    install_data_set(sl, std::make_unique<AllData>(small_data_set()));
    EXPECT_EQ(sl.set_extra_image_keep_aspect_ratio.size(), 4);
    EXPECT_FALSE(sl.icon_column_index.has_value());  // no "supported" column
}
