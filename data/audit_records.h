#pragma once

#include "core/list_kind.h"
#include "data/byte_text_pool.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vexa {

// What MAME's lists say a dump is.
enum class DumpStatus : std::uint8_t { Good, BadDump, NoDump };

// One rom or disk of an entry, as MAME's list describes it. Names are texts
// of the records' pool, as written.
struct AuditFile
{
    enum Flag : std::uint8_t {
        is_disk = 1,
        optional = 2,
        has_crc = 4,
        has_sha1 = 8,
    };

    ByteTextPool::Ref name = ByteTextPool::none;
    ByteTextPool::Ref merge = ByteTextPool::none;  // the name in the parent or BIOS set
    ByteTextPool::Ref bios = ByteTextPool::none;   // the BIOS choice the rom belongs to
    // The memory region the rom is loaded into; a machine can fill a region
    // of a device it uses with a dump of its own ("device:region").
    ByteTextPool::Ref region = ByteTextPool::none;
    std::uint64_t size = 0;                        // roms only
    std::uint32_t crc = 0;
    std::array<std::uint8_t, 20> sha1{};
    DumpStatus status = DumpStatus::Good;
    std::uint8_t flags = 0;

    bool disk() const { return flags & is_disk; }
    bool is_optional() const { return flags & optional; }
    bool with_crc() const { return flags & has_crc; }
    bool with_sha1() const { return flags & has_sha1; }
    bool operator==(const AuditFile &) const = default;
};

// One machine or software item: its names, where MAME also looks for its
// files (the parent, the BIOS, the devices) and its own files.
struct AuditEntry
{
    enum Flag : std::uint8_t { is_bios = 1, is_device = 2 };

    ByteTextPool::Ref name = ByteTextPool::none;     // the machine's or the item's name
    ByteTextPool::Ref list = ByteTextPool::none;     // software items: the list's name
    ByteTextPool::Ref cloneof = ByteTextPool::none;  // software items: an item of the same list
    ByteTextPool::Ref romof = ByteTextPool::none;    // machines
    std::uint32_t files_begin = 0;
    std::uint32_t files_end = 0;
    std::uint32_t devices_begin = 0;
    std::uint32_t devices_end = 0;
    std::uint8_t flags = 0;

    bool bios() const { return flags & is_bios; }
    bool device() const { return flags & is_device; }
    bool operator==(const AuditEntry &) const = default;
};

// Everything the ROM audit needs of MAME's list: each entry's files and the
// sets it borrows from. Collected while the first run reads the list, kept
// in a file of its own, and read only when an audit runs.
//
// Entries are in ascending order of (list, name) bytes, each once, so an
// entry is found by a binary search and the same list always gives the same
// records.
struct AuditRecords
{
    static constexpr int npos = -1;

    ListKind kind = ListKind::Mame;
    ByteTextPool texts;
    std::vector<AuditEntry> entries;
    std::vector<AuditFile> files;
    // The devices each machine uses, as entry positions, in the list's
    // order: a device used twice is there twice, as MAME audits it twice.
    std::vector<std::uint32_t> devices;

    int size() const { return static_cast<int>(entries.size()); }
    std::string_view text(ByteTextPool::Ref ref) const
    {
        return ref == ByteTextPool::none ? std::string_view() : texts.at(ref);
    }
    // The entry of that name (and list, for software), or npos.
    int find(std::string_view list, std::string_view name) const;
    // The entry's game id: the machine's name, or the list's and the item's
    // names joined by a blank, trimmed and lower-cased.
    QString id(int entry) const;
    // "name", or "list:name" for software: how MAME names the entry in its
    // audit.
    QString display_name(int entry) const;
    // Whether the entries are in order, each once, and every position
    // stays inside what the records hold: what a reader checks before it
    // trusts a file.
    bool consistent() const;
};

} // namespace vexa
