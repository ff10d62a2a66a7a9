// Reads the lists of the MAME installed on this machine (exported once per
// test run, see real_mame_data.h) and checks the readers against counts
// taken straight from the XML text. Skipped where MAME is not installed.

#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"
#include "tests/real_mame_data.h"
#include "tests/xml_test_support.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;

namespace {

// Counts taken line by line; MAME writes one element per line.
struct LineCounts
{
    qsizetype items = 0;
    qsizetype lists = 0;
    qsizetype bios = 0;
    qsizetype device = 0;
    qsizetype mechanical = 0;
    qsizetype clones = 0;
    // The with_ fields count items, not elements: a machine with three sample lines adds 1.
    qsizetype with_sample = 0;
    qsizetype with_softwarelist = 0;
    qsizetype with_chd = 0;
};

// The trailing space in the tag matters: "<software " does not match a "<softwarelist " line. A
// file that cannot be opened gives all zeros, which the callers' check for more than 1000 items
// catches.
LineCounts count_lines(const QString &path, const QByteArray &item_tag)
{
    LineCounts counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    // These three flags describe the item being read and are added up only when it ends.
    bool sample = false;
    bool softwarelist = false;
    // Stays true once a disk with a dump was seen, so a machine with one "nodump" disk and one
    // good disk still counts.
    bool chd = false;
    const auto close_item = [&] {
        counts.with_sample += sample;
        counts.with_softwarelist += softwarelist;
        counts.with_chd += chd;
        sample = softwarelist = chd = false;
    };
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith(item_tag)) {
            // A new item ends the one before it. On the first machine the flags are still false
            // and nothing is added.
            close_item();
            ++counts.items;
            counts.bios += line.contains(" isbios=\"yes\"");
            counts.device += line.contains(" isdevice=\"yes\"");
            counts.mechanical += line.contains(" ismechanical=\"yes\"");
            counts.clones += line.contains(" cloneof=\"");
        } else if (line.startsWith("<softwarelist ")) {
            ++counts.lists;
            // In a software list file this element encloses the items, so the flag says nothing
            // about a single item there; with_softwarelist is compared for the machine list only.
            softwarelist = true;
        } else if (line.startsWith("<sample ")) {
            sample = true;
        } else if (line.startsWith("<disk ")) {
            // A disk without status is good by MAME's DTD.
            chd = chd || !line.contains(" status=\"nodump\"");
        }
    }
    // No start tag follows the last item, so its flags have to be added here.
    close_item();
    return counts;
}

qsizetype level_one(const AllData &data, const char *category)
{
    return data.internal_index.value(QString::fromLatin1(category)).gamelist.size();
}

TEST(RealMameXmlLists, MachineListOfInstalledMame)
{
    if (!real_mame::installed())
        GTEST_SKIP() << "MAME is not installed";
    const QString path = real_mame::data_file("roms.xml");
    if (path.isEmpty())
        GTEST_SKIP() << "no -listxml export (made by ctest's RealMameData step)";
    const auto data = xml_parse_mame::main(path);
    ASSERT_TRUE(data);
    const LineCounts counts = count_lines(path, "<machine ");
    // Keeps an empty or cut-off export from passing with zero equal to zero.
    ASSERT_GT(counts.items, 1000);
    EXPECT_FALSE(data->mame_version.isEmpty());
    // Holds only while no two machines share an id, since a repeated id would leave fewer rows
    // than start tags.
    EXPECT_EQ(data->machine_dict.size(), counts.items);
    EXPECT_EQ(level_one(*data, "all_set"), counts.items);
    EXPECT_EQ(data->set_data.clone_set.size(), counts.clones);
    EXPECT_EQ(level_one(*data, "clone_set"), counts.clones);
    EXPECT_EQ(level_one(*data, "bios"), counts.bios);
    EXPECT_EQ(level_one(*data, "device"), counts.device);
    EXPECT_EQ(level_one(*data, "mechanical"), counts.mechanical);
    EXPECT_EQ(level_one(*data, "sample"), counts.with_sample);
    EXPECT_EQ(level_one(*data, "softwarelist"), counts.with_softwarelist);
    EXPECT_EQ(level_one(*data, "chd"), counts.with_chd);
    EXPECT_EQ(data->internal_index.size(), 25);
}

TEST(RealMameXmlLists, SoftwareListsOfInstalledMame)
{
    if (!real_mame::installed())
        GTEST_SKIP() << "MAME is not installed";
    const QString path = real_mame::data_file("roms_sl.xml");
    if (path.isEmpty())
        GTEST_SKIP() << "no -getsoftlist export (made by ctest's RealMameData step)";
    const auto data = xml_parse_sl::main(path);
    ASSERT_TRUE(data);
    const LineCounts counts = count_lines(path, "<software ");
    ASSERT_GT(counts.items, 1000);
    EXPECT_EQ(data->machine_dict.size(), counts.items);
    EXPECT_EQ(data->set_data.clone_set.size(), counts.clones);
    // The map has one key per list name while the line count takes each start tag, so equality
    // also shows that no list is repeated.
    EXPECT_EQ(data->dict_data.xml.size(), counts.lists);
    EXPECT_EQ(data->internal_index.value("xml").children->size(), counts.lists);
    EXPECT_EQ(data->internal_index.size(), 7);
}

} // namespace
