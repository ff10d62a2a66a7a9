#pragma once

#include "data/audit_records.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vexa {

// The attributes of a `rom` or `disk` element that the audit keeps, as
// written; empty where the element lacks one.
struct AuditFileAttributes
{
    std::optional<std::string_view> name;
    std::optional<std::string_view> merge;
    std::optional<std::string_view> bios;
    std::optional<std::string_view> region;
    std::optional<std::string_view> size;
    std::optional<std::string_view> crc;
    std::optional<std::string_view> sha1;
    std::optional<std::string_view> status;
    std::optional<std::string_view> optional;

    // Picks them out of an expat attribute list (name, value, ..., null).
    static AuditFileAttributes from(const char **attributes);
};

// Collects the audit records while a reader goes through MAME's list, one
// entry after another in document order, and puts them in their lasting
// order at the end. An entry named again replaces the earlier one, as in
// the data set.
class AuditRecordsBuilder
{
public:
    explicit AuditRecordsBuilder(ListKind kind);

    void reserve(std::size_t entries, std::size_t files, std::size_t devices);

    // The entry that the following calls describe; `list` is empty for
    // machines.
    void begin_entry(std::string_view list, std::string_view name);
    void set_cloneof(std::string_view name);
    void set_romof(std::string_view name);
    void set_flags(std::uint8_t flags);
    // A `rom` (disk false) or `disk` element. A rom without a name is a
    // loading instruction of a software list (continue, fill, reload), not
    // a file, and is left out.
    void add_file(const AuditFileAttributes &file, bool disk);
    void add_device(std::string_view name);

    // The records, entries sorted, texts laid out in the order an audit
    // reads them. The builder is spent.
    AuditRecords finish();

private:
    struct Pending
    {
        AuditEntry entry;
        std::uint32_t order = 0;  // document order, so the last of equal names wins
    };

    ListKind kind_;
    ByteTextPool texts_;
    std::vector<Pending> entries_;
    std::vector<AuditFile> files_;
    std::vector<ByteTextPool::Ref> devices_;
};

} // namespace vexa
