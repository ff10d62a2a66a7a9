/*
 * Checks the data set that xml_parse_mame::main builds from a machine list: version, columns,
 * rows, sets, clone relations and the category index. The MameListTest suite parses its two
 * variants of the fixture once, and SetUp points each test at one of them, so those tests must
 * only read the shared data. The plain tests after it parse small lists of their own to probe how
 * the version and the element name are found, or call clean_internal_index on an index built by
 * hand.
 */
#include "data/xml_parse_mame.h"
#include "tests/xml_test_support.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;

namespace {

// The fixture names one machine twice; the later copy replaces the earlier
// in its place. The reader groups the machines while it reads them, but a
// machine named again makes it group them all at the end instead: each case
// runs on the list as it is (grouped at the end) and without the earlier
// copy (grouped while read), and both must give the same data set.
class MameListTest : public ::testing::TestWithParam<bool>
{
protected:
    // Runs once for the suite. If the fixture cannot be read or cut, once_ stays empty and the
    // ASSERT_TRUE(data()) opening each parameterised test reports it.
    static void SetUpTestSuite()
    {
        repeated_ = xml_parse_mame::main(fixture("mame_list.xml"));
        QFile file(fixture("mame_list.xml"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray text = file.readAll();
        const QByteArray first = "<machine name=\"Twice\"";
        // indexOf gives the first match, which is the earlier copy, and the closing tag is
        // searched from there on.
        const qsizetype from = text.indexOf(first);
        const qsizetype to = text.indexOf("</machine>", from);
        if (from < 0 || to < 0 || !dir_.isValid())
            return;
        // Cuts from the opening tag through the closing one. sizeof counts the terminating zero,
        // hence the - 1, leaving 10 characters: with from at 100 and to at 250, 160 bytes go.
        text.remove(from, to + qsizetype(sizeof("</machine>") - 1) - from);
        once_ = xml_parse_mame::main(write_temp(dir_, "mame_list_once.xml", text));
    }
    static void TearDownTestSuite()
    {
        // Frees both data sets when the suite ends; as statics they would otherwise live until the
        // program exits.
        repeated_.reset();
        once_.reset();
    }
    // Only a pointer is set, so no test pays for a copy and the text addresses compared below are
    // those of the parsed data.
    void SetUp() override { data_ = GetParam() ? &repeated_ : &once_; }

    // Finds a cell by id and column name. An unknown id or column gives "<missing>", so a failed
    // lookup cannot pass for an empty cell in the checks that expect QString().
    QString cell(const QString &id, const char *column) const
    {
        const int row = data()->machine_dict.row_of(id);
        const int col = data()->column_index(QString::fromLatin1(column));
        if (row < 0 || col < 0)
            return QStringLiteral("<missing>");
        return data()->machine_dict.value(row, col);
    }
    // Returns the optional itself, so a test can assert that the list was parsed before it reaches
    // through it.
    const std::optional<AllData> &data() const { return *data_; }

    static std::optional<AllData> repeated_;
    static std::optional<AllData> once_;
    static QTemporaryDir dir_;
    const std::optional<AllData> *data_ = nullptr;
};

std::optional<AllData> MameListTest::repeated_;
std::optional<AllData> MameListTest::once_;
QTemporaryDir MameListTest::dir_;

INSTANTIATE_TEST_SUITE_P(Lists, MameListTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "MachineNamedTwice" : "EachMachineOnce"; });

TEST_P(MameListTest, VersionColumnsAndRows)
{
    ASSERT_TRUE(data());
    EXPECT_EQ(data()->mame_version, QStringLiteral("0.251 (fixture)"));
    // No driver has a savestate attribute, so there is no such column.
    EXPECT_EQ(data()->columns, QStringList({"status", "description", "year", "sourcefile", "manufacturer", "cloneof",
                                           "romof", "translation"}));
    // Ids are trimmed and lower-cased, in ascending order; the nameless
    // machine is skipped and the second "twice" replaced the first.
    EXPECT_EQ(data()->machine_dict.ids(), QStringList({"cdgame", "harddrv", "mslug", "mslugb", "neogeo", "orphan",
                                                      "pinball", "twice", "twoscreen", "unusedbios", "z80dev"}));
    // The cells follow the column order checked above: the two empty ones are cloneof and romof,
    // and the last is the translation, which repeats the description.
    EXPECT_EQ(data()->machine_dict.row(data()->machine_dict.row_of("neogeo")),
              QStringList({"good", "Neo-Geo MV-6F", "1990", "neogeo/neogeo.cpp", "SNK", "", "", "Neo-Geo MV-6F"}));
    EXPECT_EQ(cell("twice", "description"), QStringLiteral("Second copy"));
    EXPECT_EQ(cell("twice", "sourcefile"), QStringLiteral("misc/second.cpp"));
    EXPECT_EQ(cell("mslugb", "cloneof"), QStringLiteral("mslug"));
    EXPECT_EQ(cell("mslugb", "romof"), QStringLiteral("mslug"));
    EXPECT_EQ(cell("harddrv", "status"), QString());
    EXPECT_EQ(cell("twoscreen", "year"), QString());
    // Columns 7 and 1 are translation and description in the list above. After parsing, every
    // machine's translation is simply its description.
    for (int r = 0; r < data()->machine_dict.size(); ++r)
        EXPECT_EQ(data()->machine_dict.value(r, 7), data()->machine_dict.value(r, 1));
}

TEST_P(MameListTest, RepeatedTextsAndIdsAreStoredOnce)
{
    ASSERT_TRUE(data());
    // constData() compares addresses, not characters: equal addresses mean that both cells share
    // one buffer, while two separate copies of the same year would fail.
    EXPECT_EQ(cell("mslug", "year").constData(), cell("mslugb", "year").constData());
    EXPECT_EQ(cell("mslug", "sourcefile").constData(), cell("neogeo", "sourcefile").constData());
    // A romof value equal to an id is that id's text.
    EXPECT_EQ(cell("mslugb", "romof").constData(), data()->machine_dict.id(data()->machine_dict.row_of("mslug")).constData());
    // Index lists hold the rows' own id texts.
    const QStringList all = data()->internal_index.value("all_set").gamelist;
    // The index names machines many times over; sharing the row's id keeps that from costing a new
    // text each time.
    for (const QString &id : all)
        EXPECT_EQ(id.constData(), data()->machine_dict.id(data()->machine_dict.row_of(id)).constData()) << qPrintable(id);
}

TEST_P(MameListTest, SetsAndRelations)
{
    ASSERT_TRUE(data());
    const SetData &sets = data()->set_data;
    // An empty cloneof still makes a clone, whose parent is the empty text.
    EXPECT_EQ(sets.clone_set, QSet<QString>({"mslugb", "orphan"}));
    // The 11 machines less the 2 clones. The orphan counts as a clone even though its parent is
    // empty.
    EXPECT_EQ(sets.parent_set.size(), 9);
    EXPECT_EQ(sets.all_set, as_set(data()->machine_dict.ids()));
    EXPECT_EQ(data()->dict_data.clone_to_parent, (QHash<QString, QString>{{"mslugb", "mslug"}, {"orphan", ""}}));
    // The reverse of the map above, so the orphan puts an empty key here with itself as the only
    // clone.
    EXPECT_EQ(data()->dict_data.parent_to_clone,
              (QHash<QString, QStringList>{{"mslug", {"mslugb"}}, {"", {"orphan"}}}));
    EXPECT_TRUE(data()->dict_data.xml.isEmpty());
}

// A null child and an empty one differ: nullptr asks for the ids directly under the category,
// while "" is a real child, such as the year of machines that give none.
struct CategoryCase
{
    const char *category;
    const char *child;  // nullptr: the level-1 ids
    QStringList ids;
};

TEST_P(MameListTest, Categories)
{
    ASSERT_TRUE(data());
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
        // fromUtf8("") gives an empty text that is not null, which keeps the empty year apart from
        // the null QString() passed for level 1.
        const auto ids = index_ids(*data(), QString::fromUtf8(c.category),
                                   c.child ? QString::fromUtf8(c.child) : QString());
        // Present but empty is a valid answer: "dump" has no ids at level 1, only under its
        // children. The size check that follows catches an id listed twice, which the comparison
        // as sets would hide.
        ASSERT_TRUE(ids);
        // Each id once, in any order.
        EXPECT_EQ(ids->size(), as_set(*ids).size());
        EXPECT_EQ(as_set(*ids), as_set(c.ids));
    }
    // The table asks only for children it names, so an extra one would go unnoticed there; these
    // counts catch it.
    EXPECT_EQ(data()->internal_index.value("chip cpu").children->size(), 2);
    EXPECT_EQ(data()->internal_index.value("display resolution").children->size(), 3);
    EXPECT_EQ(data()->internal_index.value("all_set").gamelist.size(), 11);
    EXPECT_FALSE(data()->internal_index.value("all_set").children);
}

TEST_P(MameListTest, EmptyEntriesAreRemoved)
{
    ASSERT_TRUE(data());
    EXPECT_FALSE(data()->internal_index.contains("savestate"));
    const auto &bios = *data()->internal_index.value("bios").children;
    // unusedbios is listed as a bios at level 1, but no machine names it in romof, so its empty
    // child entry must be gone.
    EXPECT_FALSE(bios.contains("unusedbios"));
    // Counts the categories left after cleaning; an empty one that survived, or a filled one that
    // got lost, changes the number.
    EXPECT_EQ(data()->internal_index.size(), 24);
}

TEST(XmlParseMame, OldListWithGameElements)
{
    // This list uses `game` elements and has no version. Nor does it yield year or manufacturer
    // columns, and the index has no such categories either.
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
    // 120 elements ahead of `mame` are too many for its build to be found, though the machines
    // inside are still read.
    for (int i = 0; i < 120; ++i)
        many_others += "<x/>";
    QByteArray ten_thousand_others;
    // 10000 fillers push the `game` element beyond the range in which the element name is decided.
    for (int i = 0; i < 10000; ++i)
        ten_thousand_others += "<x/>";
    // Each case gives the version and the ids expected from one small list. Here a missing version
    // is an empty text, not a failed read.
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
    // Each entry is a pair of its own ids and optional children. The six cover ids or none,
    // combined with no children, an empty map, empty children and filled ones.
    InternalIndex index;
    index.insert("keeps ids", {{"a"}, std::nullopt});
    index.insert("no ids", {{}, std::nullopt});
    // Children that are all empty do not keep an entry alive, so they must be cleaned before the
    // entry itself is judged.
    index.insert("empty children", {{}, Children{{"x", {}}, {"y", {}}}});
    index.insert("ids and empty children", {{"a"}, Children{{"x", {}}}});
    index.insert("mixed children", {{}, Children{{"x", {}}, {"y", {"b"}}}});
    index.insert("empty map", {{}, Children{}});
    xml_parse_mame::clean_internal_index(index);
    // The keys come back in ascending order, not in the order of insertion.
    EXPECT_EQ(QStringList(index.keys()), QStringList({"ids and empty children", "keeps ids", "mixed children"}));
    // When no child is left the optional is reset, so later code need not tell an empty map from
    // none.
    EXPECT_FALSE(index.value("ids and empty children").children);
    // Only the empty child x goes; y keeps its id, and through it the entry stays although it has
    // no ids of its own.
    EXPECT_EQ(*index.value("mixed children").children, (Children{{"y", {"b"}}}));
}

TEST(XmlParseMame, CancelledReadGivesNothing)
{
    // Already set before the call, so the outcome does not depend on timing: an intact list must
    // still give nothing.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(xml_parse_mame::main(fixture("mame_list.xml"), &cancel));
}

} // namespace
