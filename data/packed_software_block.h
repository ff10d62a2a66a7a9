#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexa {

// The texts the software-list reader keeps of one software element, as
// written in the XML; a field without a value is absent, which differs from
// an empty text.
enum class SoftwareField { Name, Cloneof, Supported, Description, Year, Publisher, AltTitle, Count };

constexpr std::size_t software_field_count = static_cast<std::size_t>(SoftwareField::Count);

// One entry of a block: the start of a list (only `list` is set) or one item.
struct PackedSoftwareEntry
{
    bool is_list = false;
    std::string_view list;
    std::array<std::optional<std::string_view>, software_field_count> fields;

    const std::optional<std::string_view> &field(SoftwareField f) const { return fields[static_cast<std::size_t>(f)]; }
};

// The byte layout in which the XML thread passes lists and items to the
// thread that turns them into records: a kind byte, then each text as a
// 32-bit length (all ones for absent) and its bytes.
class PackedSoftwareBlock
{
public:
    static void append_list(std::string &block, std::string_view name);
    static void append_item(std::string &block, const std::array<const std::string *, software_field_count> &fields);

    explicit PackedSoftwareBlock(std::string_view bytes) : bytes_(bytes) {}
    // The next entry, or false at the end of the block.
    bool next(PackedSoftwareEntry &entry);

private:
    std::optional<std::string_view> text();

    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace vexa
