#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vexa {

// What the machine-list reader hands from the XML thread to the thread that
// makes the records: one entry per element that matters, in document order,
// with the attribute values it keeps as written.
enum class MachineEntryKind : std::uint8_t {
    Machine,       // name, sourcefile, cloneof, romof, isbios, isdevice, ismechanical
    Rom,           // the AuditFileAttributes, in their order
    Disk,          // the same
    Device,        // name
    Description,   // the element's text
    Year,          // the element's text
    Manufacturer,  // the element's text
    Driver,        // status, savestate
    Display,       // type, refresh, rotate, width, height
    Chip,          // name, type
    Sound,         // channels
    Sample,        //
    SoftwareList,  // name
    Input,         // players
    Control,       // type
    MachineEnd,    //
};

struct PackedMachineEntry
{
    static constexpr std::size_t max_texts = 9;

    MachineEntryKind kind = MachineEntryKind::MachineEnd;
    // Absent where the element lacks the attribute, which differs from an
    // empty value.
    std::array<std::optional<std::string_view>, max_texts> texts;

    const std::optional<std::string_view> &text(std::size_t i) const { return texts[i]; }
};

// The byte layout of those entries: a kind byte, a count byte, then each text
// as a 32-bit length (all ones for absent) and its bytes.
class PackedMachineBlock
{
public:
    static void append(std::string &block, MachineEntryKind kind,
                       std::initializer_list<std::optional<std::string_view>> texts = {});

    explicit PackedMachineBlock(std::string_view bytes) : bytes_(bytes) {}
    // The next entry, or false at the end of the block. Texts past the
    // entry's count are absent.
    bool next(PackedMachineEntry &entry);

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace vexa
