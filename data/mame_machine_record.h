#pragma once

#include "data/string_pool.h"

#include <cstdint>

namespace vexa {

// The multi-valued facts of a machine, each stored as (kind, text) in one
// shared array so that a machine costs no allocations of its own.
enum class MachineFact : std::uint8_t {
    ChipCpu,
    ChipAudio,
    InputControl,
    DisplayType,
    DisplayRefresh,
    DisplayRotate,
    DisplayResolution,
    SoftwareList,
    Count
};

struct MachineFactEntry
{
    MachineFact fact;
    StrRef text;
    bool operator<(const MachineFactEntry &o) const { return fact != o.fact ? fact < o.fact : text < o.text; }
    bool operator==(const MachineFactEntry &o) const = default;
};

// What the data set needs of one machine element. Texts are positions in the
// reader's text pool; `absent` marks a value the element did not have.
struct MachineRecord
{
    static constexpr StrRef absent = 0xffffffffu;

    StrRef id = absent;
    StrRef sourcefile = absent;
    StrRef cloneof = absent;  // as written
    StrRef parent = absent;   // cloneof in id form
    StrRef romof = absent;
    StrRef description = absent;
    StrRef year = absent;
    StrRef manufacturer = absent;
    StrRef status = absent;
    StrRef savestate = absent;
    StrRef sound_channels = absent;
    StrRef input_players = absent;
    std::uint32_t display_number = 0;
    // The machine's distinct facts: [facts_begin, facts_end) of the shared array.
    std::uint32_t facts_begin = 0;
    std::uint32_t facts_end = 0;
    bool isbios = false;
    bool isdevice = false;
    bool ismechanical = false;
    bool has_sample = false;
    bool has_softwarelist = false;
    bool has_chd = false;      // a disk of status good or baddump
    bool has_nodump = false;   // a rom or disk of status nodump
    bool has_baddump = false;  // a rom or disk of status baddump
};

} // namespace vexa
