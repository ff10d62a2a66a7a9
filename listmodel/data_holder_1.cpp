#include "listmodel/data_holder_1.h"

#include <algorithm>
#include <numeric>

namespace vexa {

namespace {

const QString translation_key = QStringLiteral("translation");
const QString alt_title_key = QStringLiteral("alt_title");

std::vector<int> positions(std::size_t n)
{
    std::vector<int> out(n);
    std::iota(out.begin(), out.end(), 0);
    return out;
}

} // namespace

// Stable counting sort of positions by integer rank: equal ranks keep their
// order, in either direction.
std::vector<int> Data_Holder_1::order_by_rank(const std::vector<int> &rows, const std::vector<int> &ranks, bool reverse)
{
    const int top = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
    std::vector<int> starts(static_cast<std::size_t>(top) + 1, 0);
    const auto slot = [&](int rank) { return static_cast<std::size_t>(reverse ? top - 1 - rank : rank); };
    for (int rank : ranks)
        ++starts[slot(rank) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> out(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[static_cast<std::size_t>(starts[slot(ranks[i])]++)] = rows[i];
    return out;
}

Data_Holder_1::Data_Holder_1(GlobalVariable &state) : state_(state), ranks_(std::make_shared<Text_Ranks>()) {}

void Data_Holder_1::share_text_ranks(std::shared_ptr<Text_Ranks> ranks)
{
    if (ranks)
        ranks_ = std::move(ranks);
}

void Data_Holder_1::feed_data(const AllData *data, const ExternalIndex *external)
{
    external_index = external;
    internal_data = data;
    base_rows_.clear();
    search_rows_.clear();
    gamelist_to_show.clear();
    gamelist_to_show_for_search.clear();
    machine_dict = nullptr;
    parent_to_clone_keys.reset();
    if (!data)
        return;
    machine_dict = &data->machine_dict;
    all_set = &data->set_data.all_set;
    parent_set = &data->set_data.parent_set;
    clone_set = &data->set_data.clone_set;
    parent_to_clone = &data->dict_data.parent_to_clone;
    clone_to_parent = &data->dict_data.clone_to_parent;
    if (!ids_by_row_.isEmpty())
        retired_ids_.push_back(std::move(ids_by_row_));
    // Own copies of the ids: the data set may rebuild its rows (a
    // translation reload does), and the shown lists must not lose their texts.
    ids_by_row_ = machine_dict->ids();
}

const QSet<QString> &Data_Holder_1::get_parent_to_clone_keys() const
{
    if (!parent_to_clone_keys) {
        parent_to_clone_keys.emplace();
        if (parent_to_clone)
            for (auto it = parent_to_clone->constBegin(); it != parent_to_clone->constEnd(); ++it)
                parent_to_clone_keys->insert(it.key());
    }
    return *parent_to_clone_keys;
}

void Data_Holder_1::clear()
{
    set_list(false, {});
    set_list(true, {});
}

template<typename Ids> std::vector<int> Data_Holder_1::rows_of(const Ids &ids) const
{
    std::vector<int> rows;
    if (!machine_dict)
        return rows;
    const QSet<QString> &filter = state_.filter_set;
    std::vector<char> seen(static_cast<std::size_t>(machine_dict->size()), 0);
    rows.reserve(static_cast<std::size_t>(ids.size()));
    for (const QString &id : ids) {
        const int row = machine_dict->row_of(id);
        if (row == MachineDict::npos || seen[static_cast<std::size_t>(row)])
            continue;
        if (!filter.isEmpty() && filter.contains(id))
            continue;
        seen[static_cast<std::size_t>(row)] = 1;
        rows.push_back(row);
    }
    return rows;
}

void Data_Holder_1::generate_new_list_by_id(const QStringList &ids)
{
    build_base_list(rows_of(ids));
}

void Data_Holder_1::generate_new_list_by_id(const QSet<QString> &ids)
{
    build_base_list(rows_of(ids));
}

void Data_Holder_1::generate_new_list_by_index_list(const IdList &ids)
{
    build_base_list(rows_of_index_list(ids));
}

std::vector<int> Data_Holder_1::rows_of_index_list(const IdList &ids) const
{
    // Positions name rows only while the data set's rows are those the list
    // was read against: a change of rows makes a new table of ids.
    if (!machine_dict || !ids.table() || ids.table() != machine_dict->shared_ids().get())
        return rows_of(ids);
    std::vector<int> rows;
    const QSet<QString> &filter = state_.filter_set;
    std::vector<char> seen(static_cast<std::size_t>(machine_dict->size()), 0);
    rows.reserve(static_cast<std::size_t>(ids.size()));
    for (const std::uint32_t position : ids.positions()) {
        const int row = static_cast<int>(position);
        if (seen[position])
            continue;
        if (!filter.isEmpty() && filter.contains(ids.table()->at(row)))
            continue;
        seen[position] = 1;
        rows.push_back(row);
    }
    return rows;
}

void Data_Holder_1::build_base_list(std::vector<int> rows)
{
    flag_search = false;
    base_rows_ = std::move(rows);
    sort_the_list(sort_key, sort_reverse);
}

void Data_Holder_1::sort_the_list(const std::optional<QString> &key, bool reverse)
{
    const QString used = key ? *key : sort_key ? *sort_key : default_sort_key;
    sort_key = used;
    sort_reverse = reverse;
    func_for_sort_the_list(flag_search, used, reverse);
}

void Data_Holder_1::func_for_sort_the_list(bool search, const QString &key, bool reverse)
{
    set_list(search, sorted_rows(rows_of_mode(search), key, reverse));
}

std::pair<std::optional<QString>, bool> Data_Holder_1::get_the_sort_key_and_reverse() const
{
    return {sort_key, sort_reverse};
}

void Data_Holder_1::set_the_sort_key_and_reverse(const std::optional<QString> &key, bool reverse)
{
    sort_key = key;
    sort_reverse = reverse;
}

const QStringList &Data_Holder_1::get_gamelist_to_show() const
{
    return flag_search ? gamelist_to_show_for_search : gamelist_to_show;
}

int Data_Holder_1::get_current_gamelist_number() const
{
    return static_cast<int>(get_gamelist_to_show().size());
}

QStringList Data_Holder_1::get_current_list_all_id() const
{
    // Owned copies: these ids go to exports, edits and worker threads.
    QStringList ids;
    const std::vector<int> &rows = rows_of_mode(flag_search);
    ids.reserve(static_cast<qsizetype>(rows.size()));
    for (int row : rows)
        ids.append(ids_by_row_.at(row));
    return ids;
}

const MachineDict *Data_Holder_1::get_the_original_gamelist_dict() const
{
    return internal_data ? machine_dict : nullptr;
}

bool Data_Holder_1::is_current_list_empty() const
{
    return gamelist_to_show.isEmpty();
}

std::size_t Data_Holder_1::memory_bytes() const
{
    const auto list_bytes = [](const QStringList &list) {
        return static_cast<std::size_t>(list.capacity()) * sizeof(QString);
    };
    return (base_rows_.capacity() + search_rows_.capacity()) * sizeof(int) + list_bytes(gamelist_to_show)
           + list_bytes(gamelist_to_show_for_search) + list_bytes(ids_by_row_) + ranks_->memory_bytes()
           + (parent_to_clone_keys ? static_cast<std::size_t>(parent_to_clone_keys->capacity()) : 0)
                 * (sizeof(QString) + sizeof(void *));
}

void Data_Holder_1::set_list(bool search, std::vector<int> rows)
{
    QStringList ids;
    if (machine_dict) {
        // A list of every id is built and dropped on each sort; referring to
        // the texts held by ids_by_row_ saves touching each text's memory to
        // count references. Those texts live as long as this holder. Filled
        // in place: appending one by one costs several times more.
        ids.resize(static_cast<qsizetype>(rows.size()));
        QString *slot = ids.data();
        for (int row : rows) {
            const QString &id = ids_by_row_.at(row);
            *slot++ = QString::fromRawData(id.constData(), id.size());
        }
    }
    // Assign into the existing list objects: the table holds references.
    (search ? gamelist_to_show_for_search : gamelist_to_show) = std::move(ids);
    rows_of_mode(search) = std::move(rows);
}

void Data_Holder_1::insert_rows(bool search, int at, const std::vector<int> &rows)
{
    if (rows.empty() || !machine_dict)
        return;
    std::vector<int> &shown = rows_of_mode(search);
    QStringList &ids = search ? gamelist_to_show_for_search : gamelist_to_show;
    at = std::clamp(at, 0, static_cast<int>(shown.size()));
    shown.insert(shown.begin() + at, rows.begin(), rows.end());
    // Make room once, then fill the gap with texts referring to ids_by_row_
    // as set_list does.
    ids.insert(at, static_cast<qsizetype>(rows.size()), QString());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString &id = ids_by_row_.at(rows[i]);
        ids[at + static_cast<qsizetype>(i)] = QString::fromRawData(id.constData(), id.size());
    }
}

void Data_Holder_1::erase_rows(bool search, int at, int count)
{
    std::vector<int> &shown = rows_of_mode(search);
    QStringList &ids = search ? gamelist_to_show_for_search : gamelist_to_show;
    if (at < 0 || count <= 0 || at >= static_cast<int>(shown.size()))
        return;
    count = std::min(count, static_cast<int>(shown.size()) - at);
    shown.erase(shown.begin() + at, shown.begin() + at + count);
    ids.remove(at, count);
}

std::vector<int> Data_Holder_1::sorted_rows(const std::vector<int> &rows, const QString &key, bool reverse)
{
    if (rows.empty() || !machine_dict)
        return rows;
    if (sort_column(key) < 0) {
        // Rows are kept in ascending id order, so the rows themselves are
        // the order: count each row, read the counts out in either direction.
        std::vector<int> counts(static_cast<std::size_t>(machine_dict->size()), 0);
        for (int row : rows)
            ++counts[static_cast<std::size_t>(row)];
        std::vector<int> out;
        out.reserve(rows.size());
        const int n = machine_dict->size();
        for (int i = 0; i < n; ++i) {
            const int row = reverse ? n - 1 - i : i;
            out.insert(out.end(), static_cast<std::size_t>(counts[static_cast<std::size_t>(row)]), row);
        }
        return out;
    }
    return order_by_rank(rows, ranks_for(rows, key), reverse);
}

int Data_Holder_1::sort_column(const QString &key) const
{
    const int column = internal_data ? static_cast<int>(internal_data->columns.indexOf(key)) : -1;
    return machine_dict && column >= 0 && column < machine_dict->columns_count() ? column : -1;
}

std::vector<int> Data_Holder_1::ranks_for(const std::vector<int> &rows, const QString &key)
{
    const int column = sort_column(key);
    if (column < 0) {
        // Rows are kept in ascending id order, so a row's position is its id's rank.
        return rows;
    }
    Text_Rank_Table *table = &ranks_->plain;
    if (state_.flag_setlocale_LC_COLLATE && (key == translation_key || key == alt_title_key)) {
        ranks_->collation.set_collation(state_.user_configure_data.text(QStringLiteral("locale_name")));
        table = &ranks_->collation;
    }
    // Cells are visited in row order, which walks the data set's memory
    // forward instead of jumping about as the shown order would.
    std::vector<int> positions_by_row = order_by_rank(positions(rows.size()), rows, false);
    std::vector<int> ranks(rows.size());
    for (int pos : positions_by_row) {
        const int row = rows[static_cast<std::size_t>(pos)];
        ranks[static_cast<std::size_t>(pos)] = table->rank(*machine_dict, column, machine_dict->value_ref(row, column));
    }
    return ranks;
}

std::optional<QStringList> get_games_id_of_current_list(const Data_Holder_1 *holder)
{
    if (!holder)
        return std::nullopt;
    return holder->get_current_list_all_id();
}

} // namespace vexa
