#include "data/xml_parse_mame.h"
#include "tests/xml_test_support.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;

namespace {

class MameListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { data_ = xml_parse_mame::main(fixture("mame_list.xml")); }
    static void TearDownTestSuite() { data_.reset(); }

    static QString cell(const QString &id, const char *column)
    {
        const int row = data_->machine_dict.row_of(id);
        const int col = data_->column_index(QString::fromLatin1(column));
        if (row < 0 || col < 0)
            return QStringLiteral("<missing>");
        return data_->machine_dict.value(row, col);
    }

    static std::optional<AllData> data_;
};

std::optional<AllData> MameListTest::data_;

TEST_F(MameListTest, VersionColumnsAndRows)
{
    ASSERT_TRUE(data_);
    EXPECT_EQ(data_->mame_version, QStringLiteral("0.251 (fixture)"));
    // No driver has a savestate attribute, so there is no such column.
    EXPECT_EQ(data_->columns, QStringList({"status", "description", "year", "sourcefile", "manufacturer", "cloneof",
                                           "romof", "translation"}));
    // Ids are trimmed and lower-cased, in ascending order; the nameless
    // machine is skipped and the second "twice" replaced the first.
    EXPECT_EQ(data_->machine_dict.ids(), QStringList({"cdgame", "harddrv", "mslug", "mslugb", "neogeo", "orphan",
                                                      "pinball", "twice", "twoscreen", "unusedbios", "z80dev"}));
    EXPECT_EQ(data_->machine_dict.row(data_->machine_dict.row_of("neogeo")),
              QStringList({"good", "Neo-Geo MV-6F", "1990", "neogeo/neogeo.cpp", "SNK", "", "", "Neo-Geo MV-6F"}));
    EXPECT_EQ(cell("twice", "description"), QStringLiteral("Second copy"));
    EXPECT_EQ(cell("twice", "sourcefile"), QStringLiteral("misc/second.cpp"));
    EXPECT_EQ(cell("mslugb", "cloneof"), QStringLiteral("mslug"));
    EXPECT_EQ(cell("mslugb", "romof"), QStringLiteral("mslug"));
    EXPECT_EQ(cell("harddrv", "status"), QString());
    EXPECT_EQ(cell("twoscreen", "year"), QString());
    for (int r = 0; r < data_->machine_dict.size(); ++r)
        EXPECT_EQ(data_->machine_dict.value(r, 7), data_->machine_dict.value(r, 1));
}

TEST_F(MameListTest, RepeatedTextsAndIdsAreStoredOnce)
{
    ASSERT_TRUE(data_);
    EXPECT_EQ(cell("mslug", "year").constData(), cell("mslugb", "year").constData());
    EXPECT_EQ(cell("mslug", "sourcefile").constData(), cell("neogeo", "sourcefile").constData());
    // A romof value equal to an id is that id's text.
    EXPECT_EQ(cell("mslugb", "romof").constData(), data_->machine_dict.id(data_->machine_dict.row_of("mslug")).constData());
    // Index lists hold the rows' own id texts.
    const QStringList all = data_->internal_index.value("all_set").gamelist;
    for (const QString &id : all)
        EXPECT_EQ(id.constData(), data_->machine_dict.id(data_->machine_dict.row_of(id)).constData()) << qPrintable(id);
}

TEST_F(MameListTest, SetsAndRelations)
{
    ASSERT_TRUE(data_);
    const SetData &sets = data_->set_data;
    // An empty cloneof still makes a clone, whose parent is the empty text.
    EXPECT_EQ(sets.clone_set, QSet<QString>({"mslugb", "orphan"}));
    EXPECT_EQ(sets.parent_set.size(), 9);
    EXPECT_EQ(sets.all_set, as_set(data_->machine_dict.ids()));
    EXPECT_EQ(data_->dict_data.clone_to_parent, (QHash<QString, QString>{{"mslugb", "mslug"}, {"orphan", ""}}));
    EXPECT_EQ(data_->dict_data.parent_to_clone,
              (QHash<QString, QStringList>{{"mslug", {"mslugb"}}, {"", {"orphan"}}}));
    EXPECT_TRUE(data_->dict_data.xml.isEmpty());
}

struct CategoryCase
{
    const char *category;
    const char *child;  // nullptr: the level-1 ids
    QStringList ids;
};

TEST_F(MameListTest, Categories)
{
    ASSERT_TRUE(data_);
    const CategoryCase cases[] = {
        {"clone_set", nullptr, {"mslugb", "orphan"}},
        {"bios", nullptr, {"neogeo", "unusedbios"}},
        // Machines naming the bios in romof, and their clones.
        {"bios", "neogeo", {"mslug", "mslugb"}},
        {"device", nullptr, {"z80dev"}},
        {"mechanical", nullptr, {"pinball"}},
        // The disk without status is good by the file's own DTD; a disk that
        // was never dumped does not make a CHD game.
        {"chd", nullptr, {"cdgame"}},
        {"sample", nullptr, {"cdgame"}},
        {"softwarelist", nullptr, {"mslug"}},
        {"softwarelist", "neogeo.xml", {"mslug"}},
        {"dump", nullptr, {}},
        {"dump", "nodump", {"harddrv"}},
        {"dump", "baddump", {"mslugb"}},
        {"year", "1996", {"mslug", "mslugb"}},
        {"year", "", {"twoscreen"}},
        {"manufacturer", "SNK", {"neogeo"}},
        {"status", "good", {"neogeo", "twoscreen"}},
        {"status", "preliminary", {"mslugb"}},
        {"sourcefile", "neogeo/neogeo.cpp", {"neogeo", "mslug", "mslugb"}},
        {"sound channels", "2", {"mslug"}},
        {"chip cpu", "Zilog Z80", {"mslug"}},
        {"chip cpu", "Motorola MC68000", {"mslug"}},
        {"chip audio", "YM2610", {"mslug"}},
        {"input players", "2", {"mslug"}},
        {"input control", "joy", {"mslug"}},
        {"display number", "0", {"cdgame", "harddrv", "mslugb", "neogeo", "orphan", "pinball", "twice", "unusedbios", "z80dev"}},
        {"display number", "1", {"mslug"}},
        {"display number", "2", {"twoscreen"}},
        {"display type", "lcd", {"twoscreen"}},
        {"display type", "raster", {"mslug", "twoscreen"}},
        {"display refresh", "60.000000", {"twoscreen"}},
        {"display rotate", "270", {"twoscreen"}},
        {"display resolution", "320x224 (0)", {"mslug"}},
        {"display resolution", "320x240 (270)", {"twoscreen"}},
        {"display resolution", "256x192", {"twoscreen"}},
    };
    for (const CategoryCase &c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + (c.child ? c.child : "(level 1)"));
        const auto ids = index_ids(*data_, QString::fromUtf8(c.category),
                                   c.child ? QString::fromUtf8(c.child) : QString());
        ASSERT_TRUE(ids);
        // Each id once, in any order.
        EXPECT_EQ(ids->size(), as_set(*ids).size());
        EXPECT_EQ(as_set(*ids), as_set(c.ids));
    }
    EXPECT_EQ(data_->internal_index.value("chip cpu").children->size(), 2);
    EXPECT_EQ(data_->internal_index.value("display resolution").children->size(), 3);
    EXPECT_EQ(data_->internal_index.value("all_set").gamelist.size(), 11);
    EXPECT_FALSE(data_->internal_index.value("all_set").children);
}

TEST_F(MameListTest, EmptyEntriesAreRemoved)
{
    ASSERT_TRUE(data_);
    EXPECT_FALSE(data_->internal_index.contains("savestate"));
    const auto &bios = *data_->internal_index.value("bios").children;
    EXPECT_FALSE(bios.contains("unusedbios"));
    EXPECT_EQ(data_->internal_index.size(), 24);
}

TEST(XmlParseMame, OldListWithGameElements)
{
    const auto data = xml_parse_mame::main(fixture("mame_game_elements.xml"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->mame_version, QString());
    EXPECT_EQ(data->machine_dict.ids(), QStringList({"pacman", "puckman"}));
    EXPECT_EQ(data->columns, QStringList({"status", "description", "sourcefile", "cloneof", "romof", "translation"}));
    EXPECT_EQ(data->set_data.clone_set, QSet<QString>({"puckman"}));
    EXPECT_EQ(QStringList(data->internal_index.keys()),
              QStringList({"all_set", "clone_set", "display number", "parent_set", "sourcefile", "status"}));
    EXPECT_FALSE(data->internal_index.contains("softwarelist"));
}

TEST(XmlParseMame, VersionAndElementNameProbes)
{
    QTemporaryDir dir;
    const QByteArray machine = "<machine name=\"m\"><description>M</description></machine>";
    QByteArray many_others;
    for (int i = 0; i < 120; ++i)
        many_others += "<x/>";
    QByteArray ten_thousand_others;
    for (int i = 0; i < 10000; ++i)
        ten_thousand_others += "<x/>";
    struct Case
    {
        const char *what;
        QByteArray xml;
        QString version;
        QStringList ids;
    } cases[] = {
        {"root is not mame", "<datafile build=\"1\">" + machine + "</datafile>", QString(), {"m"}},
        {"mame without build", "<mame>" + machine + "</mame>", QString(), {"m"}},
        {"mame found late", "<list>" + many_others + "<mame build=\"9\">" + machine + "</mame></list>", QString(), {"m"}},
        {"mame nested early", "<list><mame build=\"0.1\">" + machine + "</mame></list>", "0.1", {"m"}},
        // Only the first of the two element names counts.
        {"game first", "<mame><game name=\"g\"/>" + machine + "</mame>", QString(), {"g"}},
        // Without either name among the first 10000 elements, machines are
        // `machine` elements.
        {"game too late", "<mame>" + ten_thousand_others + "<game name=\"g\"/>" + machine + "</mame>", QString(), {"m"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = xml_parse_mame::main(write_temp(dir, "probe.xml", c.xml));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->mame_version, c.version);
        EXPECT_EQ(data->machine_dict.ids(), c.ids);
    }
}

TEST(XmlParseMame, CleanInternalIndex)
{
    using Children = QMap<QString, QStringList>;
    InternalIndex index;
    index.insert("keeps ids", {{"a"}, std::nullopt});
    index.insert("no ids", {{}, std::nullopt});
    index.insert("empty children", {{}, Children{{"x", {}}, {"y", {}}}});
    index.insert("ids and empty children", {{"a"}, Children{{"x", {}}}});
    index.insert("mixed children", {{}, Children{{"x", {}}, {"y", {"b"}}}});
    index.insert("empty map", {{}, Children{}});
    xml_parse_mame::clean_internal_index(index);
    EXPECT_EQ(QStringList(index.keys()), QStringList({"ids and empty children", "keeps ids", "mixed children"}));
    EXPECT_FALSE(index.value("ids and empty children").children);
    EXPECT_EQ(*index.value("mixed children").children, (Children{{"y", {"b"}}}));
}

TEST(XmlParseMame, CancelledReadGivesNothing)
{
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(xml_parse_mame::main(fixture("mame_list.xml"), &cancel));
}

} // namespace
