// The two-level and collapsible list models: grouping, grouped sort,
// search and removal that regroup, opening and closing parents.

#include "core/global_variable.h"
#include "listmodel/data_holder_level_2_3.h"
#include "listmodel/data_holder_level_2_collapse_2.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// id, parent ("" for a parent), description, year.
struct Row
{
    const char *id;
    const char *parent;
    const char *description;
    const char *year;
};

// pacman has three clones, sf2 one, dkong none; galaxian's clone is listed
// for a parent that is not in the data set.
const std::vector<Row> rows = {
    {"dkong", "", "Donkey Kong", "1981"},
    {"pacman", "", "Pac-Man", "1980"},
    {"puckman", "pacman", "Puck Man", "1980"},
    {"pacmanf", "pacman", "Pac-Man fast", "1981"},
    {"hangly", "pacman", "Hangly-Man", "1981"},
    {"sf2", "", "Street Fighter II", "1991"},
    {"sf2ce", "sf2", "Street Fighter II CE", "1992"},
    {"orphan", "gone", "Orphan clone", "1979"},
};

// Builds the data set from rows and hands it to state. The fixtures call this before feed_data(),
// which takes its raw pointer from state.all_data.
void make_data(GlobalVariable &state)
{
    auto data = std::make_unique<AllData>();
    data->columns = {"status", "description", "year"};
    // Three values per row, in the order of columns above. add_row() below passes the id
    // separately and then status, description and year, so a new column needs changes in all of
    // these places.
    data->machine_dict.reset(3);
    for (const Row &r : rows) {
        data->machine_dict.add_row(r.id, {"good", r.description, r.year});
        // An empty parent string has the terminator as its first character, so parents skip this
        // block and enter none of the clone tables.
        if (*r.parent) {
            data->set_data.clone_set.insert(r.id);
            data->dict_data.clone_to_parent.insert(r.id, r.parent);
            // For orphan this files a clone under "gone", although no row has that id. That is how
            // the data gets a clone whose parent is missing.
            data->dict_data.parent_to_clone[r.parent].append(r.id);
        }
    }
    // Called once every row is in and before complete_sets() works on the data, so add new rows
    // above this line.
    data->machine_dict.finish();
    complete_sets(*data);
    // The positions must match the order of data->columns and of the values given to add_row().
    state.columns_index = {{"status", 0}, {"description", 1}, {"year", 2}};
    // The year is left out, so searches in these tests match on id and description.
    state.search_columns_set = {"#id", "description"};
    // Ownership passes to state and data is null afterwards, so nothing may be filled in through
    // data below this line.
    state.all_data = std::move(data);
}

// Ids in table order, which is not sorted: pacman comes before hangly. The sorted lists the tests
// expect therefore come from the holder, not from the input.
QStringList all_ids()
{
    QStringList ids;
    for (const Row &r : rows)
        ids << r.id;
    return ids;
}

// The shown list with each clone under a parent marked by a leading ">".
template<typename Holder> QStringList marked(const Holder &holder)
{
    // The roles belong to the list as it currently stands. A clone whose parent is not listed gets
    // no mark, so "puckman" without pacman stays plain.
    const QSet<QString> under = holder.items_have_parent();
    QStringList out;
    for (const QString &id : holder.get_gamelist_to_show())
        out << (under.contains(id) ? QStringLiteral(">") + id : id);
    return out;
}

class GroupedListModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        make_data(state);
        holder.feed_data(state.all_data.get());
    }

    // Declared before holder because members are built in declaration order and destroyed in
    // reverse. The holder is constructed from state, so state has to exist first and go last.
    GlobalVariable state;
    Data_Holder_level_2_3 holder{state};
};

class CollapsibleListModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        make_data(state);
        holder.feed_data(state.all_data.get());
        // Each test starts from the full list of eight ids with every parent closed.
        holder.generate_new_list_by_id(all_ids());
    }

    GlobalVariable state;
    Data_Holder_level_2_collapse_2 holder{state};
};

} // namespace

TEST_F(GroupedListModel, GroupsTheCategoryByParent)
{
    struct Case
    {
        const char *name;
        QStringList category;
        QSet<QString> filtered;
        QStringList shown;   // sorted by id; ">" marks a clone under its parent
        // Parents with at least one visible clone in the list. A parent whose clones are filtered
        // out or not listed does not count.
        QSet<QString> with_child;
    };
    const std::vector<Case> cases = {
        {"parent and all its clones", {"pacman", "puckman", "pacmanf", "hangly", "dkong"}, {},
         {"dkong", "pacman", ">hangly", ">pacmanf", ">puckman"}, {"pacman"}},
        {"clone whose parent is filtered out", {"pacman", "puckman", "pacmanf", "dkong"}, {"pacman"},
         {"dkong", "pacmanf", "puckman"}, {}},
        {"clone whose parent is not in the category", {"puckman", "dkong"}, {}, {"dkong", "puckman"}, {}},
        {"parent with one clone", {"sf2", "sf2ce"}, {}, {"sf2", ">sf2ce"}, {"sf2"}},
        {"clones only: one level", {"sf2ce", "puckman", "orphan"}, {}, {"orphan", "puckman", "sf2ce"}, {}},
        {"parents only: one level", {"sf2", "dkong"}, {}, {"dkong", "sf2"}, {}},
        {"a hidden clone makes no grouping parent", {"sf2", "sf2ce", "dkong"}, {"sf2ce"}, {"dkong", "sf2"}, {}},
        {"clone of a parent missing from the data set", {"orphan", "dkong"}, {}, {"dkong", "orphan"}, {}},
        {"unknown ids are dropped", {"nothere", "sf2"}, {}, {"sf2"}, {}},
    };
    // One holder serves all the cases, so each one also checks that the list and roles of the case
    // before it are replaced.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the list is generated, because the expected lists and counts already lack the
        // filtered ids. In the second case four ids go in, pacman is filtered, and three are
        // counted.
        state.filter_set = c.filtered;
        holder.generate_new_list_by_id(c.category);
        EXPECT_EQ(marked(holder), c.shown);
        EXPECT_EQ(holder.items_have_child(), c.with_child);
        EXPECT_EQ(holder.get_current_gamelist_number(), c.shown.size());
        // Every shown id is a member; others are not.
        for (const QString &id : all_ids())
            EXPECT_EQ(holder.is_item_in_current_list(id), holder.get_gamelist_to_show().contains(id)) << id.toStdString();
    }
}

// Top-level rows and each parent's clones follow the key and direction;
// equal keys keep the order of the previous sort, so sorts compose.
TEST_F(GroupedListModel, SortOrdersTopLevelAndClonesAlike)
{
    holder.generate_new_list_by_id(all_ids());
    // The second argument asks for descending order. Top level: sf2 1991, dkong 1981, pacman 1980,
    // orphan 1979. Clones are ordered within their parent, so sf2ce's 1992 does not lift it above
    // sf2.
    holder.sort_the_list("year", true);
    EXPECT_EQ(marked(holder), QStringList({"sf2", ">sf2ce", "dkong", "pacman", ">hangly", ">pacmanf", ">puckman",
                                           "orphan"}));
    // Descending by id first: equal years then keep that order, also under pacman.
    holder.sort_the_list("#id", true);
    holder.sort_the_list("year");
    EXPECT_EQ(marked(holder), QStringList({"orphan", "pacman", ">puckman", ">pacmanf", ">hangly", "dkong", "sf2",
                                           ">sf2ce"}));
    holder.sort_the_list("description");
    EXPECT_EQ(marked(holder), QStringList({"dkong", "orphan", "pacman", ">hangly", ">pacmanf", ">puckman", "sf2",
                                           ">sf2ce"}));
    // sf2 is missing from the result because a single clone does not qualify.
    EXPECT_EQ(holder.get_parent_have_more_than_1_children(), QSet<QString>({"pacman"}));
}

TEST_F(GroupedListModel, SearchGroupsTheMatchesOnTheirOwn)
{
    holder.generate_new_list_by_id(all_ids());
    struct Case
    {
        const char *text;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"puck", {"puckman"}},                                  // only a clone: top level
        {"pac", {"pacman", ">pacmanf"}},                        // "puckman" is "Puck Man": no match
        {"man", {"pacman", ">hangly", ">pacmanf", ">puckman"}}, // hangly by its description
        {"street fighter ii ce", {"sf2ce"}},
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each search starts from the whole list, not from the previous matches: "pac" finds
        // pacman right after "puck" left just puckman. Case is ignored, as the lower-case "street
        // fighter ii ce" shows.
        holder.generate_new_list_by_search(c.text);
        EXPECT_TRUE(holder.get_the_flag_search());
        EXPECT_EQ(marked(holder), c.shown);
    }
    // Leaving the search brings back the list from before it without generating it again.
    holder.set_the_flag_search(false);
    EXPECT_EQ(marked(holder), QStringList({"dkong", "orphan", "pacman", ">hangly", ">pacmanf", ">puckman", "sf2",
                                           ">sf2ce"}));
}

TEST_F(GroupedListModel, RemovingAParentLiftsItsClones)
{
    holder.generate_new_list_by_id(all_ids());
    // Eight ids less two leaves six. pacman's three clones become top-level rows and are sorted in
    // among the others, while sf2 keeps its clone.
    holder.func_for_delete_items_from_current_list({"pacman", "dkong"});
    EXPECT_EQ(marked(holder), QStringList({"hangly", "orphan", "pacmanf", "puckman", "sf2", ">sf2ce"}));
    holder.func_for_delete_items_from_current_list({});
    EXPECT_EQ(holder.get_current_gamelist_number(), 6);

    // During a search only the search list loses them.
    holder.generate_new_list_by_id(all_ids());
    // Matches sf2 and sf2ce. With sf2 removed from the result, its clone stands at the top level.
    holder.generate_new_list_by_search("sf2");
    holder.func_for_delete_items_from_current_list({"sf2"});
    EXPECT_EQ(marked(holder), QStringList({"sf2ce"}));
    holder.set_the_flag_search(false);
    EXPECT_EQ(holder.get_current_gamelist_number(), 8);
}

TEST_F(GroupedListModel, ClearEmptiesListsAndRoles)
{
    holder.generate_new_list_by_id(all_ids());
    holder.clear();
    EXPECT_TRUE(holder.get_gamelist_to_show().isEmpty());
    EXPECT_TRUE(holder.items_in_level_1().isEmpty());
    EXPECT_FALSE(holder.is_item_in_current_list("pacman"));
}

TEST_F(CollapsibleListModel, ParentsStartClosedAndTheCountHoldsHiddenClones)
{
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"dkong", "orphan", "pacman", "sf2"}));
    // Four rows are shown and four clones are hidden: three under pacman and one under sf2. The
    // count covers both.
    EXPECT_EQ(holder.get_current_gamelist_number(), 8);
    EXPECT_EQ(holder.get_current_list_all_id().size(), 8);
    const QStringList hidden = holder.get_this_item_s_children("pacman");
    // Compared as sets, so the order of the hidden children is not part of this check.
    EXPECT_EQ(QSet<QString>(hidden.begin(), hidden.end()), QSet<QString>({"hangly", "pacmanf", "puckman"}));
    EXPECT_EQ(holder.get_hide_children({"pacman", "sf2", "dkong"}),
              QSet<QString>({"hangly", "pacmanf", "puckman", "sf2ce"}));
}

TEST_F(CollapsibleListModel, OpeningAndClosingChangeTheShownListInPlace)
{
    // The first argument is the row that must currently show the id. The three clones land in rows
    // 3 to 5, which moves sf2 from row 3 to row 6 for the call further down.
    holder.insert_item_s_children(2, "pacman");
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"dkong", "orphan", "pacman", "hangly", "pacmanf", "puckman", "sf2"}));
    EXPECT_TRUE(holder.get_this_item_s_children("pacman").isEmpty());   // open: nothing hidden
    holder.insert_item_s_children(2, "pacman");                          // twice: no second copy
    EXPECT_EQ(holder.get_gamelist_to_show().size(), 7);
    holder.insert_item_s_children(6, "sf2");                             // last row: appended
    EXPECT_EQ(holder.get_gamelist_to_show().last(), "sf2ce");
    EXPECT_EQ(holder.items_opened(), QSet<QString>({"pacman", "sf2"}));

    // Rows that do not show the id, ids without clones in the list, clones.
    holder.insert_item_s_children(0, "pacman");
    holder.insert_item_s_children(0, "dkong");
    // Row 3 does show hangly, but hangly is a clone and has nothing to close.
    holder.delete_item_s_children(3, "hangly");
    EXPECT_EQ(holder.get_gamelist_to_show().size(), 8);

    holder.delete_item_s_children(2, "pacman");
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"dkong", "orphan", "pacman", "sf2", "sf2ce"}));
    EXPECT_EQ(holder.items_opened(), QSet<QString>({"sf2"}));
    EXPECT_EQ(holder.get_current_gamelist_number(), 8);
}

// Opening follows the current sort; sorting keeps parents open; a new
// category keeps them open too, until "close all".
TEST_F(CollapsibleListModel, OpenStateOutlivesSortsAndCategories)
{
    holder.sort_the_list("year", true);
    holder.insert_item_s_children_by_parent_item_id("pacman");
    // The two clones from 1981 come as pacmanf, hangly here, while the two-level test expects
    // hangly first after the same sort. Don't copy expected orders from one model to the other.
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"sf2", "dkong", "pacman", "pacmanf", "hangly", "puckman", "orphan"}));
    holder.sort_the_list("description");
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"dkong", "orphan", "pacman", "hangly", "pacmanf", "puckman", "sf2"}));
    holder.generate_new_list_by_id(QStringList{"pacman", "puckman", "sf2", "sf2ce"});
    // pacman is still open from before and shows puckman. sf2 was never opened, so sf2ce stays
    // hidden.
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"pacman", "puckman", "sf2"}));
    holder.items_opened_close_all();
    // The shown list is checked after this sort, which lays it out again with no parent open.
    holder.sort_the_list();
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"pacman", "sf2"}));
}

TEST_F(CollapsibleListModel, SearchLooksAtHiddenClonesToo)
{
    holder.generate_new_list_by_search("fast");   // only pacmanf, hidden under a closed parent
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"pacmanf"}));
    EXPECT_EQ(holder.get_current_gamelist_number(), 1);
    // Search mode has its own open parents.
    holder.generate_new_list_by_search("pac");
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"pacman"}));
    // pacman and pacmanf match. The clone is hidden under its closed parent but still counted.
    EXPECT_EQ(holder.get_current_gamelist_number(), 2);
    holder.insert_item_s_children(0, "pacman");
    EXPECT_EQ(holder.items_opened_for_search(), QSet<QString>({"pacman"}));
    EXPECT_TRUE(holder.items_opened().isEmpty());
    holder.set_the_flag_search(false);
    // pacman was opened in the search alone, so the normal list still shows it closed.
    EXPECT_EQ(holder.get_gamelist_to_show(), QStringList({"dkong", "orphan", "pacman", "sf2"}));
}
