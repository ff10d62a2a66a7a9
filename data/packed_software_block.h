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

// The attributes of a `rom` or `disk` element that the audit keeps, in
// this order.
enum class SoftwareFileField { Name, Size, Crc, Sha1, Status, Count };

constexpr std::size_t software_file_field_count = static_cast<std::size_t>(SoftwareFileField::Count);

// One entry of a block: the start of a list (only `list` is set), one item,
// or one file of the item before it.
struct PackedSoftwareEntry
{
    enum class Kind { List, Item, File };

    Kind kind = Kind::Item;
    std::string_view list;
    std::array<std::optional<std::string_view>, software_field_count> fields;
    bool disk = false;
    std::array<std::optional<std::string_view>, software_file_field_count> file;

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
    // A rom or disk, as attribute values (null: absent), for the item that
    // is appended next: a reader meets the files before the item ends.
    static void append_file(std::string &block, bool disk,
                            const std::array<const char *, software_file_field_count> &fields);

    explicit PackedSoftwareBlock(std::string_view bytes) : bytes_(bytes) {}
    // The next entry, or false at the end of the block.
    bool next(PackedSoftwareEntry &entry);

private:
    std::optional<std::string_view> text();

    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace vexa
