#include "data/mame_data_set_builder.h"

#include "data/index_grouping.h"
#include "data/xml_parse_mame.h"

#include <QHash>

#include <string>
#include <thread>

namespace vexa {

namespace {

constexpr StrRef absent = MachineRecord::absent;

class Builder
{
public:
    Builder(const std::vector<MachineRecord> &records, const std::vector<MachineFactEntry> &facts, Utf8TextPool &pool)
        : records_(records), facts_(facts)
    {
        // The display counts are the only texts made here rather than read.
        display_numbers_.reserve(records.size());
        std::vector<StrRef> number_text;
        for (const MachineRecord &r : records_) {
            if (number_text.size() <= r.display_number)
                number_text.resize(r.display_number + 1, absent);
            StrRef &number = number_text[r.display_number];
            if (number == absent)
                number = pool.intern(std::to_string(r.display_number));
            display_numbers_.push_back(number);
        }
        texts_ = pool.take();
    }

    AllData build(const QString &version)
    {
        AllData data;
        data.mame_version = version;
        choose_columns(data);
        MachineDict &dict = data.machine_dict;
        dict.reset(static_cast<int>(fields_.size()));
        dict.pool_for_building() = std::move(texts_);
        pool_ = &dict.pool();
        // From here on the texts are only read, so the rows and the index
        // are built side by side.
        std::thread rows_thread([&] {
            rows(dict);
            relations(data.dict_data);
        });
        sets(data.set_data);
        index(data.internal_index);
        xml_parse_mame::clean_internal_index(data.internal_index);
        rows_thread.join();
        return data;
    }

private:
    const QString &text(StrRef ref) const { return pool_->at(ref); }

    // The same sets complete_sets() makes from the rows, made from the
    // records instead so they need not wait for the rows.
    void sets(SetData &sets)
    {
        sets.all_set.reserve(static_cast<qsizetype>(records_.size()));
        for (const MachineRecord &r : records_) {
            sets.all_set.insert(text(r.id));
            (r.cloneof != absent ? sets.clone_set : sets.parent_set).insert(text(r.id));
        }
    }

    void relations(DictData &dict)
    {
        for (const MachineRecord &r : records_) {
            if (r.cloneof == absent)
                continue;
            dict.clone_to_parent.insert(text(r.id), text(r.parent));
            dict.parent_to_clone[text(r.parent)].append(text(r.id));
        }
    }

    void level_one(InternalIndex &index, const char *key, bool (*member)(const MachineRecord &))
    {
        std::vector<StrRef> ids;
        for (const MachineRecord &r : records_)
            if (member(r))
                ids.push_back(r.id);
        index.insert(QString::fromLatin1(key), {texts_of(ids, *pool_), std::nullopt});
    }

    void single_valued(InternalIndex &index, const char *key, StrRef MachineRecord::*field)
    {
        IndexGrouping grouping;
        grouping.reserve(records_.size());
        for (const MachineRecord &r : records_)
            if (r.*field != absent)
                grouping.add(r.*field, r.id);
        index.insert(QString::fromLatin1(key), {QStringList(), grouping.children(*pool_)});
    }

    void multi_valued(InternalIndex &index, const char *key, MachineFact fact)
    {
        IndexGrouping grouping;
        // A machine's facts are already distinct, so each machine is listed
        // once under each value it has.
        for (const MachineRecord &r : records_)
            for (std::uint32_t i = r.facts_begin; i < r.facts_end; ++i)
                if (facts_[i].fact == fact)
                    grouping.add(facts_[i].text, r.id);
        index.insert(QString::fromLatin1(key), {QStringList(), grouping.children(*pool_)});
    }

    void bios_children(InternalIndex &index)
    {
        // Machines that name a set in romof, and the clones of every machine.
        QHash<StrRef, std::vector<StrRef>> by_romof;
        QHash<StrRef, std::vector<StrRef>> clones_of;
        for (const MachineRecord &r : records_) {
            if (r.romof != absent)
                by_romof[r.romof].push_back(r.id);
            if (r.cloneof != absent)
                clones_of[r.parent].push_back(r.id);
        }
        QMap<QString, QStringList> children;
        for (const MachineRecord &bios : records_) {
            if (!bios.isbios)
                continue;
            std::vector<StrRef> members;
            QSet<StrRef> seen;
            const auto add = [&](StrRef id) {
                if (!seen.contains(id)) {
                    seen.insert(id);
                    members.push_back(id);
                }
            };
            for (const StrRef user : by_romof.value(bios.id)) {
                add(user);
                for (const StrRef clone : clones_of.value(user))
                    add(clone);
            }
            children.insert(text(bios.id), texts_of(members, *pool_));
        }
        index[QStringLiteral("bios")].children = std::move(children);
    }

    void dump(InternalIndex &index)
    {
        std::vector<StrRef> nodump;
        std::vector<StrRef> baddump;
        for (const MachineRecord &r : records_) {
            if (r.has_nodump)
                nodump.push_back(r.id);
            if (r.has_baddump)
                baddump.push_back(r.id);
        }
        QMap<QString, QStringList> children;
        children.insert(QStringLiteral("nodump"), texts_of(nodump, *pool_));
        children.insert(QStringLiteral("baddump"), texts_of(baddump, *pool_));
        index.insert(QStringLiteral("dump"), {QStringList(), std::move(children)});
    }

    void display_number(InternalIndex &index)
    {
        IndexGrouping grouping;
        grouping.reserve(records_.size());
        for (std::size_t i = 0; i < records_.size(); ++i)
            grouping.add(display_numbers_[i], records_[i].id);
        index.insert(QStringLiteral("display number"), {QStringList(), grouping.children(*pool_)});
    }

    void index(InternalIndex &index)
    {
        std::vector<StrRef> all;
        std::vector<StrRef> clones;
        std::vector<StrRef> parents;
        all.reserve(records_.size());
        for (const MachineRecord &r : records_) {
            all.push_back(r.id);
            (r.cloneof != absent ? clones : parents).push_back(r.id);
        }
        index.insert(QStringLiteral("all_set"), {texts_of(all, *pool_), std::nullopt});
        index.insert(QStringLiteral("clone_set"), {texts_of(clones, *pool_), std::nullopt});
        index.insert(QStringLiteral("parent_set"), {texts_of(parents, *pool_), std::nullopt});

        level_one(index, "bios", [](const MachineRecord &r) { return r.isbios; });
        level_one(index, "device", [](const MachineRecord &r) { return r.isdevice; });
        level_one(index, "mechanical", [](const MachineRecord &r) { return r.ismechanical; });
        bios_children(index);
        level_one(index, "chd", [](const MachineRecord &r) { return r.has_chd; });
        level_one(index, "sample", [](const MachineRecord &r) { return r.has_sample; });
        level_one(index, "softwarelist", [](const MachineRecord &r) { return r.has_softwarelist; });
        dump(index);

        single_valued(index, "year", &MachineRecord::year);
        single_valued(index, "manufacturer", &MachineRecord::manufacturer);
        single_valued(index, "status", &MachineRecord::status);
        single_valued(index, "savestate", &MachineRecord::savestate);
        single_valued(index, "sourcefile", &MachineRecord::sourcefile);
        single_valued(index, "sound channels", &MachineRecord::sound_channels);
        multi_valued(index, "chip cpu", MachineFact::ChipCpu);
        multi_valued(index, "chip audio", MachineFact::ChipAudio);
        single_valued(index, "input players", &MachineRecord::input_players);
        multi_valued(index, "input control", MachineFact::InputControl);

        display_number(index);
        multi_valued(index, "display type", MachineFact::DisplayType);
        multi_valued(index, "display refresh", MachineFact::DisplayRefresh);
        multi_valued(index, "display rotate", MachineFact::DisplayRotate);
        multi_valued(index, "display resolution", MachineFact::DisplayResolution);

        IndexGrouping lists;
        for (const MachineRecord &r : records_)
            for (std::uint32_t i = r.facts_begin; i < r.facts_end; ++i)
                if (facts_[i].fact == MachineFact::SoftwareList)
                    lists.add(facts_[i].text, r.id);
        index[QStringLiteral("softwarelist")].children = lists.children(*pool_);
    }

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
                values[c] = value == absent ? Utf8TextPool::empty_ref : value;
            }
            dict.add_row_refs(r.id, values);
        }
        dict.finish();
    }

    const std::vector<MachineRecord> &records_;
    const std::vector<MachineFactEntry> &facts_;
    std::vector<StrRef> display_numbers_;
    StringPool texts_;
    const StringPool *pool_ = nullptr;
    std::vector<StrRef MachineRecord::*> fields_;
};

} // namespace

AllData build_mame_data_set(const QString &version, const std::vector<MachineRecord> &records,
                            const std::vector<MachineFactEntry> &facts, Utf8TextPool &pool)
{
    return Builder(records, facts, pool).build(version);
}

} // namespace vexa
