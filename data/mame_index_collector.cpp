/*
 * Groups machines into the categories of the internal index while they arrive one by one, and
 * collects the parent and clone sets and relations on the way. add() files each id under flat
 * lists and under groups keyed by text references; the display counts are keyed by the number
 * itself until name_display_numbers() swaps in their texts. finish_index() then moves the lists
 * into the index and works out the BIOS children, which need the whole set of records. The order
 * is add() for the machines, name_display_numbers() once, then finish_index(), which empties the
 * lists and so works once.
 */
#include "data/mame_index_collector.h"

#include "data/xml_parse_mame.h"

#include <QHash>
#include <QSet>

#include <string>

namespace vexa {

namespace {

constexpr StrRef absent = MachineRecord::absent;

} // namespace

// The map holds a position in `groups_`, not a pointer, because the vector may move its elements
// as it grows. The keys 7, 3, 7 make two groups: 7 at position 0 with two ids, and 3 at position 1
// with one.
void MameIndexCollector::Grouping::add(StrRef key, const QString &id)
{
    const auto [it, added] = group_of_.try_emplace(key, groups_.size());
    if (added)
        groups_.emplace_back(key, QStringList());
    groups_[it->second].second.append(id);
}

void MameIndexCollector::Grouping::rekey(const std::vector<StrRef> &texts_of_keys)
{
    for (auto &group : groups_)
        group.first = texts_of_keys[group.first];
    // The map still has the old keys, so it is dropped; an id added after this would start a new
    // group.
    group_of_.clear();
}

// Moves the ids out, which leaves the grouping empty.
IndexChildren MameIndexCollector::Grouping::children(const StringPool &texts)
{
    IndexChildren out;
    for (auto &[key, ids] : groups_)
        out.insert(texts.at(key), IdList(std::move(ids)));
    groups_.clear();
    group_of_.clear();
    return out;
}

MameIndexCollector::MameIndexCollector(Utf8TextPool &pool) : pool_(pool)
{
    // Room for 65536 ids up front, which spares the set repeated rehashing while it fills.
    sets_.all_set.reserve(1 << 16);
}

void MameIndexCollector::add(const MachineRecord &r, const std::vector<MachineFactEntry> &facts)
{
    const QString &id = pool_.at(r.id);
    const bool clone = r.cloneof != absent;

    flat_[All].append(id);
    flat_[clone ? Clones : Parents].append(id);
    sets_.all_set.insert(id);
    (clone ? sets_.clone_set : sets_.parent_set).insert(id);
    if (clone) {
        const QString &parent = pool_.at(r.parent);
        // The relations use `parent`, while `cloneof` only decides whether the machine is a clone.
        // The parent's list is created when its first clone arrives.
        relations_.clone_to_parent.insert(id, parent);
        relations_.parent_to_clone[parent].append(id);
    }

    const std::pair<bool, Flat> flags[] = {
        {r.isbios, Bios},      {r.isdevice, Device},     {r.ismechanical, Mechanical},
        {r.has_chd, Chd},      {r.has_sample, Sample},   {r.has_softwarelist, SoftwareListFlag},
        {r.has_nodump, NoDump}, {r.has_baddump, BadDump},
    };
    for (const auto &[set, list] : flags)
        if (set)
            flat_[list].append(id);

    const std::pair<StrRef, Grouped> single[] = {
        {r.year, Year},           {r.manufacturer, Manufacturer},    {r.status, Status},
        {r.savestate, Savestate}, {r.sourcefile, Sourcefile},        {r.sound_channels, SoundChannels},
        {r.input_players, InputPlayers},
    };
    for (const auto &[value, grouping] : single)
        if (value != absent)
            grouped_[grouping].add(value, id);

    // A machine's facts are already distinct, so each machine is listed once
    // under each value it has.
    static constexpr Grouped by_fact[] = {ChipCpu,        ChipAudio,     InputControl,      DisplayType,
                                          DisplayRefresh, DisplayRotate, DisplayResolution, SoftwareLists};
    // The table is indexed by the value of MachineFact, so its order must follow that enum. The
    // assertion checks the number of entries, not their order.
    static_assert(std::size(by_fact) == static_cast<std::size_t>(MachineFact::Count));
    for (std::uint32_t i = r.facts_begin; i < r.facts_end; ++i)
        grouped_[by_fact[static_cast<std::size_t>(facts[i].fact)]].add(facts[i].text, id);

    // Grouped by the count until the counts get their texts.
    if (number_text_.size() <= r.display_number)
        number_text_.resize(r.display_number + 1, absent);
    // The 0 is a mark for "seen", replaced later by the real text. If the first count is 2, the
    // vector grows to three absent slots, slot 2 becomes 0 and 2 joins `numbers_`; the next
    // machine with 2 skips this block.
    if (number_text_[r.display_number] == absent) {
        number_text_[r.display_number] = 0;
        numbers_.push_back(r.display_number);
    }
    // There is no test for a missing value here, so a count of zero gets a group as well.
    grouped_[DisplayNumber].add(r.display_number, id);
}

void MameIndexCollector::name_display_numbers()
{
    // The display counts are the only texts made here rather than read.
    for (const std::uint32_t n : numbers_)
        number_text_[n] = pool_.intern(std::to_string(n));
    // Must follow the loop, or the groups would take the placeholder as their key. Slots still
    // absent belong to counts that no machine has, so no group reads them.
    grouped_[DisplayNumber].rekey(number_text_);
}

InternalIndex MameIndexCollector::finish_index(const std::vector<MachineRecord> &records, const StringPool &texts)
{
    InternalIndex index;
    const auto flat = [&](const char *key, Flat list) {
        index.insert(QString::fromLatin1(key), {std::move(flat_[list]), std::nullopt});
    };
    const auto grouped = [&](const char *key, Grouped grouping) {
        index.insert(QString::fromLatin1(key), {IdList(), grouped_[grouping].children(texts)});
    };
    flat("all_set", All);
    flat("clone_set", Clones);
    flat("parent_set", Parents);
    flat("bios", Bios);
    flat("device", Device);
    flat("mechanical", Mechanical);
    flat("chd", Chd);
    flat("sample", Sample);
    flat("softwarelist", SoftwareListFlag);

    // Under each BIOS: the machines that name it in romof, and their clones.
    QHash<StrRef, std::vector<StrRef>> by_romof;
    QHash<StrRef, std::vector<StrRef>> clones_of;
    for (const MachineRecord &r : records) {
        if (r.romof != absent)
            by_romof[r.romof].push_back(r.id);
        if (r.cloneof != absent)
            clones_of[r.parent].push_back(r.id);
    }
    // Say m names the BIOS b in romof, and k is a clone of m whose romof is m. k is not in
    // `by_romof[b]`, but comes in through `clones_of[m]`. If k named b itself it would be met
    // twice, and `seen` keeps the first.
    IndexChildren bios;
    for (const MachineRecord &b : records) {
        if (!b.isbios)
            continue;
        QStringList members;
        QSet<StrRef> seen;
        const auto add = [&](StrRef id) {
            if (!seen.contains(id)) {
                seen.insert(id);
                members.append(texts.at(id));
            }
        };
        for (const StrRef user : by_romof.value(b.id)) {
            add(user);
            for (const StrRef clone : clones_of.value(user))
                add(clone);
        }
        bios.insert(texts.at(b.id), IdList(std::move(members)));
    }
    // Fills in the entry that flat("bios") made above; inserting that entry later would wipe these
    // children. The same holds for "softwarelist" below.
    index[QStringLiteral("bios")].children = std::move(bios);

    IndexChildren dump;
    dump.insert(QStringLiteral("nodump"), IdList(std::move(flat_[NoDump])));
    dump.insert(QStringLiteral("baddump"), IdList(std::move(flat_[BadDump])));
    index.insert(QStringLiteral("dump"), {IdList(), std::move(dump)});

    grouped("year", Year);
    grouped("manufacturer", Manufacturer);
    grouped("status", Status);
    grouped("savestate", Savestate);
    grouped("sourcefile", Sourcefile);
    grouped("sound channels", SoundChannels);
    grouped("chip cpu", ChipCpu);
    grouped("chip audio", ChipAudio);
    grouped("input players", InputPlayers);
    grouped("input control", InputControl);
    grouped("display number", DisplayNumber);
    grouped("display type", DisplayType);
    grouped("display refresh", DisplayRefresh);
    grouped("display rotate", DisplayRotate);
    grouped("display resolution", DisplayResolution);
    index[QStringLiteral("softwarelist")].children = grouped_[SoftwareLists].children(texts);

    // Comes last, because categories and children without ids are inserted above like the others.
    xml_parse_mame::clean_internal_index(index);
    return index;
}

} // namespace vexa
