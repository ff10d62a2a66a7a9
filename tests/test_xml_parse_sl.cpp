/*
 * Runs the software list reader over two fixtures and an inline XML text and checks the complete
 * result: row ids, column order, clone relations and the category index built from the same items.
 * The result of xml_parse_sl::main tests false when reading fails or is cancelled, so the tests
 * that use the data assert it before they dereference it. Expected values are literals tied to the
 * fixtures, so an edit to a fixture has to be carried over into them.
 */
#include "data/xml_parse_sl.h"
#include "tests/xml_test_support.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;

namespace {

// Looks a cell up by id and column name, so a check survives a change of row or column order. The
// "<missing>" text keeps an unknown row or column apart from a cell that exists but is empty;
// without it the alt_title check for "nes smbj" would also pass if the column were gone.
QString cell(const AllData &data, const QString &id, const char *column)
{
    const int row = data.machine_dict.row_of(id);
    const int col = data.column_index(QString::fromLatin1(column));
    if (row < 0 || col < 0)
        return QStringLiteral("<missing>");
    return data.machine_dict.value(row, col);
}

TEST(XmlParseSl, ListsItemsAndColumns)
{
    const auto data = xml_parse_sl::main(fixture("sl_lists.xml"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->mame_version, QString());
    // The same software name in two lists gives two ids.
    EXPECT_EQ(data->machine_dict.ids(), QStringList({"famicom_flop smb", "nes smb", "nes smbj"}));
    // Rows follow this order too, so a moved column breaks the row check below as well. There the
    // eighth value, cloneof, is empty because the item is a parent, and the ninth, translation,
    // repeats the description.
    EXPECT_EQ(data->columns, QStringList({"supported", "xml", "name", "description", "year", "publisher", "alt_title",
                                          "cloneof", "translation"}));
    // The id is lower-cased, the name column keeps the letter case; the
    // missing `supported` is "yes" by the file's own DTD; empty alt_title
    // values add nothing.
    EXPECT_EQ(data->machine_dict.row(data->machine_dict.row_of("nes smb")),
              QStringList({"yes", "nes", "SMB", "Super Mario Bros.", "1985", "Nintendo",
                           QString::fromUtf8("スーパーマリオブラザーズ,Mario"), "", "Super Mario Bros."}));
    // The parent is given as a full id with its list name, so it can be passed straight to row_of.
    EXPECT_EQ(cell(*data, "nes smbj", "cloneof"), QStringLiteral("nes smb"));
    EXPECT_EQ(cell(*data, "nes smbj", "supported"), QStringLiteral("partial"));
    EXPECT_EQ(cell(*data, "nes smbj", "alt_title"), QString());
    EXPECT_EQ(cell(*data, "famicom_flop smb", "xml"), QStringLiteral("famicom_flop"));
    // Repeated texts share one copy.
    EXPECT_EQ(cell(*data, "nes smb", "publisher").constData(), cell(*data, "nes smbj", "publisher").constData());
}

TEST(XmlParseSl, SetsRelationsAndCategories)
{
    const auto data = xml_parse_sl::main(fixture("sl_lists.xml"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->set_data.clone_set, QSet<QString>({"nes smbj"}));
    // Parent here means "not a clone": "famicom_flop smb" is in the set without having clones, and
    // for that reason has no entry in parent_to_clone below.
    EXPECT_EQ(data->set_data.parent_set, QSet<QString>({"nes smb", "famicom_flop smb"}));
    EXPECT_EQ(data->dict_data.clone_to_parent, (QHash<QString, QString>{{"nes smbj", "nes smb"}}));
    EXPECT_EQ(data->dict_data.parent_to_clone, (QHash<QString, QStringList>{{"nes smb", {"nes smbj"}}}));
    EXPECT_EQ(data->dict_data.xml, (QMap<QString, QSet<QString>>{{"nes", {"nes smb", "nes smbj"}},
                                                                 {"famicom_flop", {"famicom_flop smb"}},
                                                                 {"empty_list", {}}}));

    EXPECT_EQ(QStringList(data->internal_index.keys()),
              QStringList({"all_set", "clone_set", "parent_set", "publisher", "supported", "xml", "year"}));
    const struct
    {
        const char *category;
        const char *child;
        QStringList ids;
    } cases[] = {
        {"all_set", nullptr, {"nes smb", "nes smbj", "famicom_flop smb"}},
        {"clone_set", nullptr, {"nes smbj"}},
        {"xml", nullptr, {}},
        {"xml", "nes.xml", {"nes smb", "nes smbj"}},
        // A list without items still has its child.
        {"xml", "empty_list.xml", {}},
        {"year", "1985", {"nes smb", "nes smbj"}},
        {"publisher", "Nintendo", {"nes smb", "nes smbj", "famicom_flop smb"}},
        {"supported", "yes", {"nes smb", "famicom_flop smb"}},
        {"supported", "partial", {"nes smbj"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + (c.child ? c.child : "(level 1)"));
        // A null child turns into a null QString, which asks for the ids directly under the
        // category.
        const auto ids = index_ids(*data, QString::fromUtf8(c.category), c.child ? QString::fromUtf8(c.child) : QString());
        ASSERT_TRUE(ids);
        // Turning the ids into a set drops repeats, so equal sizes prove that no id was listed
        // twice. The next check compares sets and leaves the order open.
        EXPECT_EQ(ids->size(), as_set(*ids).size());
        EXPECT_EQ(as_set(*ids), as_set(c.ids));
    }
    EXPECT_EQ(data->internal_index.value("xml").children->size(), 3);
}

TEST(XmlParseSl, RepeatedListsAndItemsWithoutDtd)
{
    const auto data = xml_parse_sl::main(fixture("sl_plain.xml"));
    ASSERT_TRUE(data);
    // Without a `supported` attribute anywhere there is no such column and
    // the category stays, without children.
    EXPECT_EQ(data->columns, QStringList({"xml", "name", "description", "year", "publisher", "translation"}));
    // These two asserts guard the line after them, which dereferences the children pointer.
    ASSERT_TRUE(data->internal_index.contains("supported"));
    ASSERT_TRUE(data->internal_index.value("supported").children);
    EXPECT_TRUE(data->internal_index.value("supported").children->isEmpty());
    // The later "Combat" replaced "combat"; both lists' items stay rows, but
    // the list map keeps the items of the list's last occurrence.
    EXPECT_EQ(data->machine_dict.ids(), QStringList({"a2600 combat", "a2600 outlaw"}));
    // "combat" and "Combat" share one lower-cased id, so there is one row, filled from the later
    // element alone.
    EXPECT_EQ(data->machine_dict.row(0), QStringList({"a2600", "Combat", "Combat (later copy)", "", "Atari",
                                                      "Combat (later copy)"}));
    EXPECT_EQ(data->dict_data.xml, (QMap<QString, QSet<QString>>{{"a2600", {"a2600 outlaw"}}}));
    EXPECT_EQ(index_ids(*data, "xml", "a2600.xml"), QStringList({"a2600 outlaw"}));
    EXPECT_EQ(index_ids(*data, "year", ""), QStringList({"a2600 combat"}));
    EXPECT_TRUE(data->set_data.clone_set.isEmpty());
    EXPECT_TRUE(data->internal_index.contains("clone_set"));
}

TEST(XmlParseSl, SoftwareWithoutNameFails)
{
    QTemporaryDir dir;
    const QString path = write_temp(dir, "sl.xml",
                                    "<softwarelists><softwarelist name=\"a\">"
                                    "<software name=\"ok\"><description>OK</description></software>"
                                    "<software><description>No name</description></software>"
                                    "</softwarelist></softwarelists>");
    // One nameless item voids the whole result, even though the item before it is sound.
    EXPECT_FALSE(xml_parse_sl::main(path));
}

TEST(XmlParseSl, CancelledReadGivesNothing)
{
    // The flag is set before reading starts, and the same fixture parses in the tests above, so
    // only the cancel can cause the empty result.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(xml_parse_sl::main(fixture("sl_lists.xml"), &cancel));
}

} // namespace
