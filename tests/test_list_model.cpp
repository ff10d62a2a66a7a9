/*
 * Tests how Data_Holder_3 builds, sorts and searches the list of ids that a table shows. The
 * fixture fills a GlobalVariable with a small machine table, and the holder reads its filter,
 * search and collation settings from that same object, so tests change them between calls. A test
 * first chooses a base list, then sorts or searches it and reads the result back. A search result
 * is kept beside the base list, which returns when the search flag is cleared, while the sort key
 * is shared by both. When the whole table is replaced, feed_data() has to hand the holder the new
 * one.
 */
#include "core/global_variable.h"
#include "core/translation_gamelist.h"
#include "listmodel/data_holder_3.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Columns: status, description, year, manufacturer, translation.
struct Row
{
    // The key of the row and not one of its columns. The status has no field here, since
    // use_rows() gives every row "good".
    const char16_t *id;
    const char16_t *description;
    const char16_t *year;
    const char16_t *maker;
    const char16_t *translation;
};

class ListModel : public ::testing::Test
{
protected:
    void SetUp() override { use_rows(default_rows()); }

    // The rows are chosen for their edge cases: equal years and makers, a year with a question
    // mark, an empty year and maker, and translations in mixed case.
    static std::vector<Row> default_rows()
    {
        return {
            {u"pacman", u"Pac-Man", u"1980", u"Namco", u"pac-man"},
            {u"puckman", u"Puck Man", u"1980", u"Namco", u"Puck Man"},
            {u"galaga", u"Galaga", u"1981", u"Namco", u"galaga"},
            {u"dkong", u"Donkey Kong", u"1981", u"Nintendo", u"Donkey Kong"},
            {u"sf2", u"Street Fighter II", u"199?", u"Capcom", u"street fighter"},
            {u"sf2ce", u"Street Fighter II CE", u"1992", u"Capcom", u"Street Fighter CE"},
            {u"unknownyr", u"Mystery", u"", u"", u"mystery"},
        };
    }

    // Replaces the whole table and everything derived from it. The clone data keeps naming ids of
    // the default rows, also when a test passes rows of its own.
    void use_rows(const std::vector<Row> &rows)
    {
        auto data = std::make_unique<AllData>();
        data->columns = {"status", "description", "year", "manufacturer", "translation"};
        // Five values per row, matching the five column names; the id is not counted.
        data->machine_dict.reset(5);
        for (const Row &r : rows)
            data->machine_dict.add_row(QString::fromUtf16(r.id),
                                       {"good", QString::fromUtf16(r.description), QString::fromUtf16(r.year),
                                        QString::fromUtf16(r.maker), QString::fromUtf16(r.translation)});
        data->machine_dict.finish();
        data->set_data.clone_set = {"puckman", "sf2ce"};
        complete_sets(*data);
        data->dict_data.clone_to_parent = {{"puckman", "pacman"}, {"sf2ce", "sf2"}};
        data->dict_data.parent_to_clone = {{"pacman", {"puckman"}}, {"sf2", {"sf2ce"}}};
        // Destroys the previous table, so the holder's pointer to it is stale until feed_data()
        // below.
        state.all_data = std::move(data);
        state.columns_index.clear();
        for (int i = 0; i < state.all_data->columns.size(); ++i)
            state.columns_index.insert(state.all_data->columns.at(i), i);
        // Each column is searched by default. The id is no column and has to be added under its
        // own key, "#id".
        state.search_columns_set = QSet<QString>(state.all_data->columns.begin(), state.all_data->columns.end());
        state.search_columns_set.insert("#id");
        holder.feed_data(state.all_data.get());
    }

    // The empty search in PlainSearchCaseRules must show exactly this list, so it has to come in
    // id order.
    QStringList all_ids() const { return state.all_data->machine_dict.ids(); }
    QStringList shown() const { return holder.get_gamelist_to_show(); }

    // Has to be declared before the holder, which is constructed from it.
    GlobalVariable state;
    Data_Holder_3 holder{state};
};

// "nothere" is unknown, "galaga" is filtered out and the second "dkong" is a repeat, so two of the
// five ids remain.
TEST_F(ListModel, BuildDropsUnknownFilteredAndRepeatedIds)
{
    state.filter_set = {"galaga"};
    holder.generate_new_list_by_id(QStringList{"dkong", "nothere", "galaga", "dkong", "pacman"});
    EXPECT_EQ(shown(), QStringList({"dkong", "pacman"}));
    EXPECT_EQ(holder.get_current_gamelist_number(), 2);

    holder.generate_new_list_by_id(QSet<QString>{});
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(holder.get_current_gamelist_number(), 0);
    EXPECT_TRUE(holder.is_current_list_empty());
}

// Index lists read from the cache hold row positions: they give the list
// their texts give, and once the rows change they are looked up by text.
TEST_F(ListModel, IndexListsOfRowPositionsBuildLikeTheirTexts)
{
    const auto positions_of = [this](const QStringList &ids) {
        QList<std::uint32_t> out;
        for (const QString &id : ids)
            out << static_cast<std::uint32_t>(state.all_data->machine_dict.row_of(id));
        return out;
    };
    const QStringList ids{"sf2ce", "galaga", "dkong", "sf2ce", "pacman"};
    // Carries the ids that its positions refer to, so it can still be turned into texts after the
    // table has changed.
    const IdList by_rows(state.all_data->machine_dict.shared_ids(), positions_of(ids));
    state.filter_set = {"galaga"};
    for (const IdList &list : {by_rows, IdList(ids)}) {
        holder.generate_new_list_by_index_list(list);
        EXPECT_EQ(shown(), QStringList({"dkong", "pacman", "sf2ce"}));
    }
    holder.generate_new_list_by_index_list(IdList());
    EXPECT_TRUE(shown().isEmpty());

    // Every later row moves up by one: the old positions name other rows now.
    state.all_data->machine_dict.remove_rows({"dkong"});
    // The holder has to be told that the rows moved before it builds from the old positions.
    holder.feed_data(state.all_data.get());
    holder.generate_new_list_by_index_list(by_rows);
    // In id order pacman was at position 2. With dkong gone, position 2 is puckman, so a lookup by
    // number would show the wrong machine. galaga is still filtered out.
    EXPECT_EQ(shown(), QStringList({"pacman", "sf2ce"}));
}

// There is no sort key before the first list; building that list sets it to "#id", ascending.
TEST_F(ListModel, FirstListSortsByIdAndRemembersIt)
{
    EXPECT_FALSE(holder.get_the_sort_key_and_reverse().first.has_value());
    holder.generate_new_list_by_id(QStringList{"sf2", "dkong", "unknownyr", "pacman"});
    EXPECT_EQ(shown(), QStringList({"dkong", "pacman", "sf2", "unknownyr"}));
    EXPECT_EQ(holder.get_the_sort_key_and_reverse().first, QString("#id"));
    EXPECT_FALSE(holder.get_the_sort_key_and_reverse().second);
}

TEST_F(ListModel, KeysThatAreNoColumnSortById)
{
    holder.generate_new_list_by_id(all_ids());
    for (const QString key : {"#0", "", "no such column"}) {
        // Descending, so that a fallback to the id order shows: the last id comes first.
        holder.sort_the_list(key, true);
        EXPECT_EQ(shown().first(), "unknownyr") << key.toStdString();
        EXPECT_EQ(shown().last(), "dkong") << key.toStdString();
    }
}

// An empty year is less than any text. "199?" and "1992" first differ in their last character, and
// "?" has a higher code than each digit.
TEST_F(ListModel, EmptyValuesFirstAscendingLastDescendingAndQuestionMarkAfterDigits)
{
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("year");
    EXPECT_EQ(shown().first(), "unknownyr");
    EXPECT_EQ(shown().last(), "sf2");  // "199?" after "1992"
    holder.sort_the_list("year", true);
    EXPECT_EQ(shown().first(), "sf2");
    EXPECT_EQ(shown().last(), "unknownyr");
}

// Descending is not the ascending list read backwards: rows with equal values keep the order they
// had before the sort.
TEST_F(ListModel, SortIsStableInBothDirectionsSoSortsCompose)
{
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("#id", true);
    // Equal years keep the descending id order just made, in both directions.
    holder.sort_the_list("year");
    EXPECT_EQ(shown(), QStringList({"unknownyr", "puckman", "pacman", "galaga", "dkong", "sf2ce", "sf2"}));
    // Goes back to ascending ids, so the ties below must come out as pacman before puckman.
    holder.sort_the_list("#id");
    holder.sort_the_list("year", true);
    EXPECT_EQ(shown(), QStringList({"sf2", "sf2ce", "dkong", "galaga", "pacman", "puckman", "unknownyr"}));

    // Manufacturer then year: year order, maker order among equal years.
    holder.sort_the_list("manufacturer");
    holder.sort_the_list("year");
    // For 1981, galaga (Namco) precedes dkong (Nintendo), an order left over from the sort by
    // manufacturer.
    EXPECT_EQ(shown(), QStringList({"unknownyr", "pacman", "puckman", "galaga", "dkong", "sf2ce", "sf2"}));
    EXPECT_EQ(holder.get_the_sort_key_and_reverse(), std::make_pair(std::optional<QString>("year"), false));
}

TEST_F(ListModel, SortWithoutKeyUsesRememberedKeyAscending)
{
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("description", true);
    // Without arguments the key is kept but the direction is not: it goes back to ascending.
    holder.sort_the_list();
    EXPECT_EQ(holder.get_the_sort_key_and_reverse(), std::make_pair(std::optional<QString>("description"), false));
    EXPECT_EQ(shown().first(), "dkong");
}

// U+1F600 is stored as the units D83D DE00. Compared by unit, FF21 would sort after D83D; by code
// point, 0xFF21 comes before 0x1F600.
TEST_F(ListModel, PlainOrderIsByCodePointBeyondTheBasicPlane)
{
    // U+FF21 is one UTF-16 unit above the surrogates of U+1F600, yet a lower
    // code point; and upper case sorts before lower case.
    use_rows({{u"a", u"\U0001F600", u"", u"", u""},
              {u"b", u"\uFF21", u"", u"", u""},
              {u"c", u"b", u"", u"", u""},
              {u"d", u"B", u"", u"", u""},
              {u"e", u"\u00E9", u"", u"", u""},
              {u"f", u"same prefix \U0001F600", u"", u"", u""},
              {u"g", u"same prefix \uFF21", u"", u"", u""},
              {u"h", u"same", u"", u"", u""}});
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("description");
    // "same" is a prefix of the two longer texts and comes before them. "g" and "f" repeat the
    // code point case behind a common prefix.
    EXPECT_EQ(shown(), QStringList({"d", "c", "h", "g", "f", "e", "b", "a"}));
}

TEST_F(ListModel, LocaleCollationAppliesToTranslationOnly)
{
    // Both columns hold the same texts, so a difference in order can only come from the way they
    // are compared.
    use_rows({{u"x1", u"b", u"", u"", u"b"}, {u"x2", u"B", u"", u"", u"B"}, {u"x3", u"a", u"", u"", u"a"},
              {u"x4", u"\u00E1", u"", u"", u"\u00E1"}, {u"x5", u"c", u"", u"", u"c"}});
    state.user_configure_data.set("locale_name", ConfigValue::text("en_US.UTF-8"));
    state.flag_setlocale_LC_COLLATE = true;
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("translation");
    // The locale puts the accented a next to "a" and "b" before "B". Plain order starts with "B"
    // and ends with the accented letter, as the description shows.
    EXPECT_EQ(shown(), QStringList({"x3", "x4", "x1", "x2", "x5"}));
    holder.sort_the_list("description");
    EXPECT_EQ(shown(), QStringList({"x2", "x3", "x1", "x5", "x4"}));

    // Takes effect at the next sort, even though the values of the column have not changed.
    state.flag_setlocale_LC_COLLATE = false;
    holder.sort_the_list("translation");
    EXPECT_EQ(shown(), QStringList({"x2", "x3", "x1", "x5", "x4"}));
}

TEST_F(ListModel, PlainSearchCaseRules)
{
    holder.generate_new_list_by_id(all_ids());
    struct Case
    {
        const char16_t *text;
        int ignorecase;
        QStringList found;
    };
    // "puck " finds only "Puck Man", where a blank follows; the id "puckman" has none. Accents
    // count, so the accented spelling does not find "Mystery". Empty text matches every row.
    const Case cases[] = {
        {u"SF2", 1, {"sf2", "sf2ce"}},
        {u"SF2", 0, {}},
        {u"namco", 0, {}},
        {u"Namco", 0, {"galaga", "pacman", "puckman"}},
        {u"man ", 1, {}},  // trailing blank: only where a blank follows
        {u"puck ", 1, {"puckman"}},
        {u"MYSTÉRY", 1, {}},
        {u"", 1, all_ids()},
    };
    for (const Case &c : cases) {
        state.search_ignorecase = c.ignorecase;
        holder.generate_new_list_by_search(QString::fromUtf16(c.text));
        // Search mode is on even when nothing was found or the text was empty.
        EXPECT_TRUE(holder.get_the_flag_search());
        EXPECT_EQ(shown(), c.found) << QString::fromUtf16(c.text).toStdString() << " ignorecase " << c.ignorecase;
    }
}

TEST_F(ListModel, CaseInsensitiveSearchLowerCasesBeyondAscii)
{
    use_rows({{u"e1", u"\u00C9cole", u"", u"", u""}, {u"e2", u"ecole", u"", u"", u""},
              {u"e3", u"\u03A3\u039F\u03A6\u039F\u03A3", u"", u"", u""},
              {u"e4", u"ab\u212Aelvin", u"", u"", u""}});  // KELVIN SIGN lower-cases to "k"
    holder.generate_new_list_by_id(all_ids());
    // Finds the accented word only; "ecole" without the accent is a different text.
    holder.generate_new_list_by_search(QString::fromUtf16(u"\u00E9COLE"));
    EXPECT_EQ(shown(), QStringList({"e1"}));
    holder.generate_new_list_by_search("BKEL");
    EXPECT_EQ(shown(), QStringList({"e4"}));
    // Stops before the last letter of the word, so the result does not depend on which lower-case
    // form a final sigma gets.
    holder.generate_new_list_by_search(QString::fromUtf16(u"\u03C3\u03BF\u03C6"));
    EXPECT_EQ(shown(), QStringList({"e3"}));
}

TEST_F(ListModel, SearchColumnsFollowTheSearchedSet)
{
    holder.generate_new_list_by_id(all_ids());
    // If the manufacturer were searched too, "a" would also find sf2 and sf2ce through "Capcom".
    state.search_columns_set = {"#id"};
    holder.generate_new_list_by_search("a");
    EXPECT_EQ(shown(), QStringList({"galaga", "pacman", "puckman"}));
    // A name that is no column is ignored and does not disturb the others.
    state.search_columns_set = {"manufacturer", "no such column"};
    holder.generate_new_list_by_search("nin");
    EXPECT_EQ(shown(), QStringList({"dkong"}));
}

// No row holds both "namco" and "capcom", so a search within the previous result would come out
// empty.
TEST_F(ListModel, SearchRunsOverTheBaseListNeverNarrowing)
{
    holder.generate_new_list_by_id(all_ids());
    holder.generate_new_list_by_search("namco");
    EXPECT_EQ(shown().size(), 3);
    holder.generate_new_list_by_search("capcom");
    EXPECT_EQ(shown(), QStringList({"sf2", "sf2ce"}));
    EXPECT_EQ(holder.get_current_gamelist_number(), 2);
    EXPECT_FALSE(holder.is_current_list_empty());
}

TEST_F(ListModel, SearchKeepsBaseOrderAndSortsDuringSearchLeaveBaseAlone)
{
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("year", true);
    const QStringList base = shown();
    holder.generate_new_list_by_search("namco");
    EXPECT_EQ(shown(), QStringList({"galaga", "pacman", "puckman"}));
    holder.sort_the_list("description");
    // The list looks the same because these three have the same order by description as by id.
    EXPECT_EQ(shown(), QStringList({"galaga", "pacman", "puckman"}));
    holder.set_the_flag_search(false);
    // The base list comes back in its order by year, although the remembered key is now the one
    // used during the search.
    EXPECT_EQ(shown(), base);
    EXPECT_EQ(holder.get_the_sort_key_and_reverse().first, QString("description"));
}

TEST_F(ListModel, RemovalWhileSearchingShortensOnlyTheSearchList)
{
    holder.generate_new_list_by_id(all_ids());
    holder.generate_new_list_by_search("namco");
    // Ids that are not in the list are ignored, and the base list keeps pacman.
    holder.func_for_delete_items_from_current_list({"pacman", "nothere"});
    EXPECT_EQ(shown(), QStringList({"galaga", "puckman"}));
    EXPECT_EQ(holder.get_current_list_all_id(), QStringList({"galaga", "puckman"}));
    holder.set_the_flag_search(false);
    EXPECT_TRUE(shown().contains("pacman"));

    holder.func_for_delete_items_from_current_list({});
    EXPECT_EQ(shown().size(), 7);
    // Outside a search the base list itself shrinks, from seven rows to five.
    holder.func_for_delete_items_from_current_list({"pacman", "dkong"});
    EXPECT_EQ(shown().size(), 5);
    EXPECT_FALSE(shown().contains("dkong"));
}

TEST_F(ListModel, RegularExpressionSearchIsUnanchoredAndFollowsCase)
{
    holder.generate_new_list_by_id(all_ids());
    // An empty return value means that the expression was valid. sf2 matches by its id; sf2ce does
    // not end in a digit.
    EXPECT_TRUE(holder.generate_new_list_by_search_regular("^s.*[0-9]$").isEmpty());
    EXPECT_EQ(shown(), QStringList({"sf2"}));
    // Matches in the middle of "dkong" and "puckman", so a pattern without anchors need not cover
    // the whole text.
    EXPECT_TRUE(holder.generate_new_list_by_search_regular("k(ong|man)").isEmpty());
    EXPECT_EQ(shown(), QStringList({"dkong", "puckman"}));
    state.search_ignorecase = 0;
    EXPECT_TRUE(holder.generate_new_list_by_search_regular("^DONKEY").isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    state.search_ignorecase = 1;
    EXPECT_TRUE(holder.generate_new_list_by_search_regular("^DONKEY").isEmpty());
    EXPECT_EQ(shown(), QStringList({"dkong"}));
}

TEST_F(ListModel, InvalidExpressionChangesNothing)
{
    holder.generate_new_list_by_id(all_ids());
    // Checked both outside and inside a search, since an error must not switch the mode either
    // way.
    for (bool searching : {false, true}) {
        if (searching)
            holder.generate_new_list_by_search("namco");
        const QStringList before = shown();
        const QString error = holder.generate_new_list_by_search_regular("(unclosed[");
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(holder.get_the_flag_search(), searching);
        EXPECT_EQ(shown(), before);
        // Leaves the search to show that the base list still has all seven rows.
        holder.set_the_flag_search(false);
        EXPECT_EQ(shown().size(), 7);
    }
}

// Only the ids go. The search mode, the key "year" and the descending direction stay.
TEST_F(ListModel, ClearKeepsKeyDirectionAndMode)
{
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("year", true);
    holder.generate_new_list_by_search("a");
    holder.clear();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(holder.is_current_list_empty());
    EXPECT_TRUE(holder.get_the_flag_search());
    EXPECT_EQ(holder.get_the_sort_key_and_reverse(), std::make_pair(std::optional<QString>("year"), true));
}

// A new base list ends the search, so the earlier "namco" result no longer hides it.
TEST_F(ListModel, ChoosingACategoryLeavesSearchMode)
{
    holder.generate_new_list_by_id(all_ids());
    holder.generate_new_list_by_search("namco");
    holder.generate_new_list_by_id(QStringList{"dkong"});
    EXPECT_FALSE(holder.get_the_flag_search());
    EXPECT_EQ(shown(), QStringList({"dkong"}));
}

TEST_F(ListModel, ParentsWithClonesAreKnown)
{
    EXPECT_EQ(holder.get_parent_to_clone_keys(), QSet<QString>({"pacman", "sf2"}));
    // Compares addresses: the holder gives out the table itself and not a copy.
    EXPECT_EQ(holder.get_the_original_gamelist_dict(), &state.all_data->machine_dict);
}

TEST_F(ListModel, ChangedCellsAreRankedAgain)
{
    // A translation reload changes values in place; the next sort must see them.
    holder.generate_new_list_by_id(all_ids());
    // Sorted once before the change, so that an order remembered from this sort would be noticed
    // below.
    holder.sort_the_list("translation");
    MachineDict &dict = state.all_data->machine_dict;
    // Column 4 is the translation, the last of the five.
    dict.set_value(dict.row_of("dkong"), 4, "zzz");
    dict.set_value(dict.row_of("sf2"), 4, "Namco");  // a text already in the pool
    holder.sort_the_list("translation");
    // "Namco" now comes before "Puck Man" and the lower-case texts, and "zzz" after all of them.
    EXPECT_EQ(shown().first(), "sf2");
    EXPECT_EQ(shown().last(), "dkong");
}

TEST_F(ListModel, ListsSurviveARebuildOfTheRows)
{
    // A translation reload rebuilds the rows and their text pool while the
    // tables keep showing; the next sort must use the new texts.
    holder.generate_new_list_by_id(all_ids());
    holder.sort_the_list("translation");
    const QStringList before = shown();
    // feed_data() is not called after this: the table object stays the same and only its contents
    // change.
    translation_gamelist::add_translation({{"dkong", "aaa first"}, {"pacman", "zzz last"}},
                                          state.all_data->machine_dict, state.all_data->columns);
    EXPECT_EQ(shown(), before);
    holder.sort_the_list("translation");
    // Untranslated rows take their description, upper case before lower.
    EXPECT_EQ(shown().mid(5), QStringList({"dkong", "pacman"}));
    holder.generate_new_list_by_search("zzz");
    EXPECT_EQ(shown(), QStringList({"pacman"}));
}

} // namespace
