#pragma once

#include "core/global_variable.h"
#include "data/all_data.h"
#include "listmodel/text_rank_table.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vexa {

// The list behind a game-list table: which ids it shows and in which order.
// There are two lists, the base list (the chosen category) and the search
// list (the matches of the last search over the base list); `flag_search`
// says which one is shown, sorted, counted and edited.
//
// Lists are held as row positions of the data set, with the id texts beside
// them for the table to draw; a sort ranks the distinct texts of a column
// once and then orders rows by those integers.
class Data_Holder_1
{
public:
    explicit Data_Holder_1(GlobalVariable &state = global_variable());
    virtual ~Data_Holder_1() = default;
    Data_Holder_1(const Data_Holder_1 &) = delete;
    Data_Holder_1 &operator=(const Data_Holder_1 &) = delete;

    virtual void feed_data(const AllData *data, const ExternalIndex *external_index = nullptr);
    virtual void clear();

    // Leaves search mode and shows the given ids, minus unknown and
    // filtered ones, in the remembered order.
    virtual void generate_new_list_by_id(const QStringList &ids);
    virtual void generate_new_list_by_id(const QSet<QString> &ids);
    // The same for a list of the internal index.
    void generate_new_list_by_index_list(const IdList &ids);

    // Remembers key and direction, then sorts the list of the current mode
    // (through func_for_sort_the_list). No key: the remembered one, else
    // `default_sort_key`.
    void sort_the_list(const std::optional<QString> &key = std::nullopt, bool reverse = false);
    std::pair<std::optional<QString>, bool> get_the_sort_key_and_reverse() const;
    // Sets the remembered key and direction without sorting (start-up and
    // table switches copy them this way).
    void set_the_sort_key_and_reverse(const std::optional<QString> &key, bool reverse);

    void set_the_flag_search(bool on) { flag_search = on; }
    bool get_the_flag_search() const { return flag_search; }

    // The list to draw. Its texts belong to this holder, which lives as long
    // as its table; keep a copy made with get_current_list_all_id() for
    // anything that must outlive the holder.
    virtual const QStringList &get_gamelist_to_show() const;
    virtual int get_current_gamelist_number() const;
    virtual QStringList get_current_list_all_id() const;
    const MachineDict *get_the_original_gamelist_dict() const;
    bool is_current_list_empty() const;

    // The parents with at least one clone; made on first use, so a table
    // that never asks pays nothing at start-up.
    const QSet<QString> &get_parent_to_clone_keys() const;

    // Bytes held by the lists and sort tables (not the data set itself).
    virtual std::size_t memory_bytes() const;

    // Ranks of the column texts, shared with the other holders of the same
    // data set (the three tables of the main window), so a column ranked for
    // one of them, or by the warm-up in the background, is ranked for all.
    void share_text_ranks(std::shared_ptr<Text_Ranks> ranks);
    const std::shared_ptr<Text_Ranks> &text_ranks() const { return ranks_; }

protected:
    // Rows of `ids` that the data set knows and the filter lets through,
    // each once, in first-seen order.
    template<typename Ids> std::vector<int> rows_of(const Ids &ids) const;
    // The same for an index list; one that holds positions in the data
    // set's own ids by row gives its rows without looking up a text.
    std::vector<int> rows_of_index_list(const IdList &ids) const;
    // Leaves search mode and makes the base list of these rows (known,
    // unfiltered, each once), sorted.
    virtual void build_base_list(std::vector<int> rows);
    // Orders the list of one mode by the key; the flat list is one stable
    // sort of its rows.
    virtual void func_for_sort_the_list(bool search, const QString &key, bool reverse);

    // Replaces one list (rows and their id texts).
    void set_list(bool search, std::vector<int> rows);
    std::vector<int> &rows_of_mode(bool search) { return search ? search_rows_ : base_rows_; }
    const std::vector<int> &rows_of_mode(bool search) const { return search ? search_rows_ : base_rows_; }

    // Changes a shown list in place, rows and id texts together.
    void insert_rows(bool search, int at, const std::vector<int> &rows);
    void erase_rows(bool search, int at, int count);

    // Stable sort of rows by key; descending keeps equal keys in their order.
    std::vector<int> sorted_rows(const std::vector<int> &rows, const QString &key, bool reverse);
    // One integer per row that orders the rows by the key as a sort does:
    // the rank of the row's text in the column, or the row itself (rows are
    // in id order) for a key that is no column.
    std::vector<int> ranks_for(const std::vector<int> &rows, const QString &key);
    // The column a key sorts by; -1 for a key that is no column.
    int sort_column(const QString &key) const;
    static std::vector<int> order_by_rank(const std::vector<int> &rows, const std::vector<int> &ranks, bool reverse);
    const QString &id_of_row(int row) const { return ids_by_row_.at(row); }

    GlobalVariable &state_;

    QStringList gamelist_to_show;
    QStringList gamelist_to_show_for_search;
    bool flag_search = false;
    std::optional<QString> sort_key;
    bool sort_reverse = false;
    QString default_sort_key = QStringLiteral("#id");

    const AllData *internal_data = nullptr;
    const MachineDict *machine_dict = nullptr;
    const QSet<QString> *all_set = nullptr;
    const QSet<QString> *parent_set = nullptr;
    const QSet<QString> *clone_set = nullptr;
    const QHash<QString, QStringList> *parent_to_clone = nullptr;
    const QHash<QString, QString> *clone_to_parent = nullptr;
    const ExternalIndex *external_index = nullptr;
    mutable std::optional<QSet<QString>> parent_to_clone_keys;

private:
    // Every id of the data set by row. The shown lists refer to these texts
    // without counting references (see set_list); lists of an earlier data
    // set keep theirs alive here.
    QStringList ids_by_row_;
    std::vector<QStringList> retired_ids_;
    std::vector<int> base_rows_;
    std::vector<int> search_rows_;
    std::shared_ptr<Text_Ranks> ranks_;
};

// The ids the shown table lists now (the search result during a search);
// no value without a shown table.
std::optional<QStringList> get_games_id_of_current_list(const Data_Holder_1 *the_showing_table_holder);

} // namespace vexa
