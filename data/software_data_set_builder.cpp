/*
 * Gathers the records and lists of a software-list file into sets, relations, columns, rows and an
 * internal index. Texts are handled as references into one pool, and text() turns a reference into
 * its string. The calls come in this order: begin_list() and add_list_item() for each list,
 * add_record() along the way, then finish(), which closes the last list, settles the columns,
 * moves the texts into the data set and fills rows and index on two threads.
 */
#include "data/software_data_set_builder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>

namespace vexa {

namespace {

constexpr StrRef absent = SoftwareRecord::absent;

struct Column
{
    const char *name;
    StrRef SoftwareRecord::*field;
};

// The candidate columns in row order.
constexpr Column candidates[] = {
    {"supported", &SoftwareRecord::supported}, {"xml", &SoftwareRecord::xml},
    {"name", &SoftwareRecord::name},           {"description", &SoftwareRecord::description},
    {"year", &SoftwareRecord::year},           {"publisher", &SoftwareRecord::publisher},
    {"alt_title", &SoftwareRecord::alt_title}, {"cloneof", &SoftwareRecord::cloneof},
    {"translation", &SoftwareRecord::description},
};
// The translation must stay the last candidate, since choose_columns() sets its bit by this
// position: index 8, so bit value 256.
constexpr std::size_t translation_column = std::size(candidates) - 1;

// Eight bytes from `from` on as a number that orders like the bytes; bytes
// past the end count as zero, which no id contains.
std::uint64_t byte_word(std::string_view bytes, std::size_t from)
{
    // The zero padding puts a shorter id before its extensions: "ab" gives 0x6162000000000000 and
    // "abc" gives 0x6162630000000000.
    unsigned char b[8] = {};
    if (from < bytes.size())
        std::memcpy(b, bytes.data() + from, std::min<std::size_t>(8, bytes.size() - from));
    std::uint64_t word = 0;
    for (const unsigned char c : b)
        word = (word << 8) | c;
    return word;
}

} // namespace

// Only a pointer to the pool's texts is kept, so the pool must stay alive until finish() points it
// elsewhere.
SoftwareDataSetBuilder::SoftwareDataSetBuilder(const Utf8TextPool &pool) : texts_(&pool.texts()) {}

void SoftwareDataSetBuilder::reserve(std::size_t items)
{
    const auto n = static_cast<qsizetype>(items);
    data_.set_data.all_set.reserve(n);
    data_.set_data.parent_set.reserve(n);
    all_.reserve(n);
    parents_.reserve(n);
    years_.reserve(items);
    publishers_.reserve(items);
    supported_.reserve(items);
}

void SoftwareDataSetBuilder::begin_list(StrRef list)
{
    // Callers have no way to end a list, so the next one closes the one before it.
    end_list();
    in_list_ = true;
    list_ = list;
}

void SoftwareDataSetBuilder::add_list_item(StrRef id)
{
    list_ids_.insert(text(id));
}

void SoftwareDataSetBuilder::end_list()
{
    if (!in_list_)
        return;
    data_.dict_data.xml.insert(text(list_), std::move(list_ids_));
    list_ids_ = QSet<QString>();
    in_list_ = false;
}

void SoftwareDataSetBuilder::add_record(const SoftwareRecord &r)
{
    // One bit for each candidate column that has a value in some record. A description sets bits 3
    // and 8, as the translation reads the same field.
    for (std::size_t c = 0; c < std::size(candidates); ++c)
        if (r.*candidates[c].field != absent)
            fields_present_ |= 1u << c;
    const QString &id = text(r.id);
    data_.set_data.all_set.insert(id);
    all_.append(id);
    if (r.cloneof != absent) {
        data_.set_data.clone_set.insert(id);
        clones_.append(id);
        const QString &parent = text(r.cloneof);
        data_.dict_data.clone_to_parent.insert(id, parent);
        // The parent's entry is made on its first clone, whether or not the parent is itself an
        // item.
        data_.dict_data.parent_to_clone[parent].append(id);
    } else {
        data_.set_data.parent_set.insert(id);
        parents_.append(id);
    }
    if (r.year != absent)
        years_.add(r.year, r.id);
    if (r.publisher != absent)
        publishers_.add(r.publisher, r.id);
    if (r.supported != absent)
        supported_.add(r.supported, r.id);
}

void SoftwareDataSetBuilder::clear_record_parts()
{
    // The replaced record may have been the only one with some field, so the column bits are
    // gathered anew too. The list map stays, because add_record() does not refill it.
    fields_present_ = 0;
    data_.set_data = SetData();
    data_.dict_data.clone_to_parent.clear();
    data_.dict_data.parent_to_clone.clear();
    all_.clear();
    clones_.clear();
    parents_.clear();
    years_ = IndexGrouping();
    publishers_ = IndexGrouping();
    supported_ = IndexGrouping();
}

void SoftwareDataSetBuilder::choose_columns(AllData &data)
{
    // The translation starts out as the description, so it is a column even
    // where no item has a description.
    fields_present_ |= 1u << translation_column;
    // Names and fields are added in the same pass, so that the cell at a position belongs to the
    // column name there.
    for (std::size_t c = 0; c < std::size(candidates); ++c) {
        if (fields_present_ & (1u << c)) {
            data.columns.append(QString::fromLatin1(candidates[c].name));
            fields_.push_back(candidates[c].field);
        }
    }
}

AllData SoftwareDataSetBuilder::finish(const SoftwareRecordCollector &collector, Utf8TextPool &pool)
{
    end_list();
    if (records_replaced_) {
        // Rare: the parts built while reading hold a replaced record.
        clear_record_parts();
        for (const SoftwareRecord &r : collector.records())
            add_record(r);
    }
    AllData data = std::move(data_);
    data_ = AllData();
    choose_columns(data);
    MachineDict &dict = data.machine_dict;
    dict.reset(static_cast<int>(fields_.size()));
    dict.pool_for_building() = pool.take();
    // The texts now belong to the dictionary's pool, so lookups must go there before index() needs
    // them.
    texts_ = &dict.pool();
    // From here on the texts are only read, so the rows and the index are
    // built side by side.
    std::thread rows_thread([&] { rows(collector, dict); });
    // The two sides write apart: rows() fills the dictionary, while index() fills the internal
    // index and empties the id lists. The join must come before `data` is returned, as the thread
    // works on it by reference.
    index(data);
    rows_thread.join();
    return data;
}

void SoftwareDataSetBuilder::rows(const SoftwareRecordCollector &collector, MachineDict &dict)
{
    const std::vector<SoftwareRecord> &records = collector.records();
    // Ids are compared as UTF-8 bytes, whose order is the code-point order
    // the rows need; the first sixteen bytes, held as two numbers, settle
    // nearly every comparison.
    struct Key
    {
        std::uint64_t head;
        std::uint64_t next;
        std::uint32_t record;
    };
    std::vector<Key> keys(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view id = collector.id_bytes(i);
        keys[i] = {byte_word(id, 0), byte_word(id, 8), static_cast<std::uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [&collector](const Key &a, const Key &b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        return collector.id_bytes(a.record) < collector.id_bytes(b.record);
    });
    // The collector merged repeated ids, so they are distinct.
    std::vector<StrRef> ids;
    // Row after row in one flat list: three rows of four fields make twelve cells.
    std::vector<StrRef> cells;
    ids.reserve(keys.size());
    cells.reserve(keys.size() * fields_.size());
    for (const Key &key : keys) {
        const SoftwareRecord &r = records[key.record];
        ids.push_back(r.id);
        for (const auto field : fields_) {
            const StrRef value = r.*field;
            // In a row, a missing field and an empty one look the same.
            cells.push_back(value == absent ? Utf8TextPool::empty_ref : value);
        }
    }
    dict.set_sorted_rows(std::move(ids), std::move(cells));
}

void SoftwareDataSetBuilder::index(AllData &data)
{
    InternalIndex &index = data.internal_index;
    index.insert(QStringLiteral("all_set"), {std::move(all_), std::nullopt});
    index.insert(QStringLiteral("clone_set"), {std::move(clones_), std::nullopt});
    index.insert(QStringLiteral("parent_set"), {std::move(parents_), std::nullopt});

    QMap<QString, QStringList> lists;
    // The ids come out of a hash set, so their order within a list is not that of the file.
    for (auto it = data.dict_data.xml.constBegin(); it != data.dict_data.xml.constEnd(); ++it)
        lists.insert(it.key() + QStringLiteral(".xml"), it.value().values());
    index.insert(QStringLiteral("xml"), {QStringList(), std::move(lists)});

    index.insert(QStringLiteral("year"), {QStringList(), years_.children(*texts_)});
    index.insert(QStringLiteral("publisher"), {QStringList(), publishers_.children(*texts_)});
    index.insert(QStringLiteral("supported"), {QStringList(), supported_.children(*texts_)});
}

} // namespace vexa
