/*
 * Assembles the machine-list data set from parsed records and a collector that has already grouped
 * them. The columns are chosen first, then the text pool moves into the row dictionary, and from
 * there the rows are filled on a second thread while the calling thread takes the sets, the
 * relations and the index from the collector. Both sides share the records and the pool for
 * reading and write to different members of the result.
 */
#include "data/mame_data_set_builder.h"

#include "data/mame_index_collector.h"

#include <optional>
#include <thread>

namespace vexa {

namespace {

constexpr StrRef absent = MachineRecord::absent;

class Builder
{
public:
    Builder(const std::vector<MachineRecord> &records, Utf8TextPool &pool, MameIndexCollector &groups)
        : records_(records), groups_(groups)
    {
        // Naming the display counts adds texts to the collector's pool, so it has to come before
        // the texts are taken out.
        groups_.name_display_numbers();
        texts_ = pool.take();
    }

    AllData build(const QString &version)
    {
        AllData data;
        data.mame_version = version;
        choose_columns(data);
        MachineDict &dict = data.machine_dict;
        // The order matters: reset() needs the number of columns and replaces the dictionary's
        // pool, so the texts can move in only after it. `pool_` then points into `data`, which
        // stays in place until the index is finished.
        dict.reset(static_cast<int>(fields_.size()));
        dict.pool_for_building() = std::move(texts_);
        pool_ = &dict.pool();
        // From here on the texts are only read, so the rows and the index
        // are built side by side.
        std::thread rows_thread([&] { rows(dict); });
        data.set_data = groups_.take_sets();
        data.dict_data = groups_.take_relations();
        data.internal_index = groups_.finish_index(records_, *pool_);
        // The thread writes into the local `data`, so it must have ended before `data` is
        // returned.
        rows_thread.join();
        return data;
    }

private:
    void choose_columns(AllData &data)
    {
        // `status` is always a column; the others only when some machine has
        // a value, and the translation starts out as the description.
        struct Column
        {
            const char *name;
            StrRef MachineRecord::*field;
        };
        static const Column candidates[] = {
            {"status", &MachineRecord::status},       {"description", &MachineRecord::description},
            {"year", &MachineRecord::year},           {"sourcefile", &MachineRecord::sourcefile},
            {"manufacturer", &MachineRecord::manufacturer}, {"cloneof", &MachineRecord::cloneof},
            {"savestate", &MachineRecord::savestate}, {"romof", &MachineRecord::romof},
            {"translation", &MachineRecord::description},
        };
        // `columns` and `fields_` grow together, so column c of a row is read through
        // `fields_[c]`. The search through the records stops at the first one with a value.
        for (const Column &column : candidates) {
            const std::string_view name(column.name);
            bool present = name == "status" || name == "translation";
            for (std::size_t i = 0; !present && i < records_.size(); ++i)
                present = records_[i].*column.field != absent;
            if (present) {
                data.columns.append(QString::fromLatin1(column.name));
                fields_.push_back(column.field);
            }
        }
    }

    void rows(MachineDict &dict)
    {
        std::vector<StrRef> values(fields_.size());
        for (const MachineRecord &r : records_) {
            for (std::size_t c = 0; c < fields_.size(); ++c) {
                const StrRef value = r.*fields_[c];
                // `absent` marks a missing value and is not a position in the pool, so the cell
                // gets the empty text instead.
                values[c] = value == absent ? Utf8TextPool::empty_ref : value;
            }
            dict.add_row_refs(r.id, values);
        }
        dict.finish();
    }

    const std::vector<MachineRecord> &records_;
    MameIndexCollector &groups_;
    StringPool texts_;
    const StringPool *pool_ = nullptr;
    std::vector<StrRef MachineRecord::*> fields_;
};

} // namespace

AllData build_mame_data_set(const QString &version, const std::vector<MachineRecord> &records,
                            const std::vector<MachineFactEntry> &facts, Utf8TextPool &pool,
                            MameIndexCollector *fed)
{
    // Made only when no fed collector is given; it must outlive the Builder, which keeps a
    // reference to it.
    std::optional<MameIndexCollector> groups;
    if (!fed) {
        groups.emplace(pool);
        for (const MachineRecord &r : records)
            groups->add(r, facts);
    }
    return Builder(records, pool, fed ? *fed : *groups).build(version);
}

} // namespace vexa
