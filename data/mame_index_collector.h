#pragma once

#include "data/all_data.h"
#include "data/index_children.h"
#include "data/mame_machine_record.h"
#include "data/utf8_text_pool.h"

#include <QStringList>

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vexa {

// Everything of the machine-list data set that groups machines (the
// categories of the internal index, the parent and clone sets, the clone
// relations), gathered one machine at a time in document order. The reader
// feeds it while MAME's list is still being read, so that only the last
// steps are left once the list ends.
class MameIndexCollector
{
public:
    explicit MameIndexCollector(Utf8TextPool &pool);

    // The next machine; `facts` is the shared array its fact range refers to.
    void add(const MachineRecord &record, const std::vector<MachineFactEntry> &facts);

    // Puts the texts of the display counts in the pool, in the order the
    // counts first came: called once every record is added, before the
    // pool's texts are taken, so that they take the places they always had.
    void name_display_numbers();

    // The categories, cleaned of empty entries. `records` are the machines
    // added, for the BIOS children, which need them all; `texts` is the pool
    // the records' texts are in by then.
    InternalIndex finish_index(const std::vector<MachineRecord> &records, const StringPool &texts);
    SetData take_sets() { return std::move(sets_); }
    DictData take_relations() { return std::move(relations_); }

private:
    // Ids by child key, in the order they came, for one category.
    class Grouping
    {
    public:
        void add(StrRef key, const QString &id);
        // Each key becomes `texts_of_keys[key]`.
        void rekey(const std::vector<StrRef> &texts_of_keys);
        IndexChildren children(const StringPool &texts);

    private:
        std::unordered_map<StrRef, std::size_t> group_of_;
        std::vector<std::pair<StrRef, QStringList>> groups_;
    };

    enum Flat { All, Clones, Parents, Bios, Device, Mechanical, Chd, Sample, SoftwareListFlag, NoDump, BadDump, FlatCount };
    enum Grouped {
        Year,
        Manufacturer,
        Status,
        Savestate,
        Sourcefile,
        SoundChannels,
        ChipCpu,
        ChipAudio,
        InputPlayers,
        InputControl,
        DisplayNumber,
        DisplayType,
        DisplayRefresh,
        DisplayRotate,
        DisplayResolution,
        SoftwareLists,
        GroupedCount
    };

    Utf8TextPool &pool_;
    std::array<QStringList, FlatCount> flat_;
    std::array<Grouping, GroupedCount> grouped_;
    std::vector<std::uint32_t> numbers_;  // the display counts, in the order they first came
    std::vector<StrRef> number_text_;     // display count → its text, or absent while not seen
    SetData sets_;
    DictData relations_;
};

} // namespace vexa
