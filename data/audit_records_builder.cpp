#include "data/audit_records_builder.h"

#include "core/large_pages.h"
#include "data/xml_stream_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vexa {

namespace {

// The value of each hexadecimal digit, -1 for any other byte: a look-up
// rather than three comparisons, as every rom has 48 digits to convert.
constexpr std::array<std::int8_t, 256> hex_values = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
    return values;
}();

int hex_digit(char c)
{
    return hex_values[static_cast<unsigned char>(c)];
}

// Exactly `n` bytes written as 2n hexadecimal digits, most significant
// first.
bool parse_hex(std::string_view text, std::uint8_t *out, std::size_t n)
{
    if (text.size() != 2 * n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const int high = hex_digit(text[2 * i]);
        const int low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

// The decimal digits at the start; what follows them is ignored.
std::uint64_t parse_size(std::string_view text)
{
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

} // namespace

AuditFileAttributes AuditFileAttributes::from(const char **attributes)
{
    AuditFileAttributes out;
    for (const char **a = attributes; *a; a += 2) {
        const char *key = a[0];
        const char *value = a[1];
        switch (key[0]) {
        case 'n':
            if (name_is(key, "name"))
                out.name = value;
            break;
        case 'm':
            if (name_is(key, "merge"))
                out.merge = value;
            break;
        case 'b':
            if (name_is(key, "bios"))
                out.bios = value;
            break;
        case 'r':
            if (name_is(key, "region"))
                out.region = value;
            break;
        case 's':
            if (name_is(key, "size"))
                out.size = value;
            else if (name_is(key, "sha1"))
                out.sha1 = value;
            else if (name_is(key, "status"))
                out.status = value;
            break;
        case 'c':
            if (name_is(key, "crc"))
                out.crc = value;
            break;
        case 'o':
            if (name_is(key, "optional"))
                out.optional = value;
            break;
        default:
            break;
        }
    }
    return out;
}

AuditRecordsBuilder::AuditRecordsBuilder(ListKind kind) : kind_(kind) {}

void AuditRecordsBuilder::reserve(std::size_t entries, std::size_t files, std::size_t devices)
{
    // Tens of megabytes written once, page by page: on large pages, where
    // the system gives them, that is a few faults rather than thousands.
    large_pages::reserve(entries_, entries);
    large_pages::reserve(files_, files);
    large_pages::reserve(devices_, devices);
    texts_.reserve(entries + files / 2, (entries + files / 2) * 16);
}

void AuditRecordsBuilder::begin_entry(std::string_view list, std::string_view name)
{
    Pending p;
    p.entry.name = texts_.intern(name);
    if (kind_ == ListKind::SoftwareList)
        p.entry.list = texts_.intern(list);
    p.entry.files_begin = p.entry.files_end = static_cast<std::uint32_t>(files_.size());
    p.entry.devices_begin = p.entry.devices_end = static_cast<std::uint32_t>(devices_.size());
    p.order = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(p);
}

void AuditRecordsBuilder::set_cloneof(std::string_view name)
{
    if (!entries_.empty())
        entries_.back().entry.cloneof = texts_.intern(name);
}

void AuditRecordsBuilder::set_romof(std::string_view name)
{
    if (!entries_.empty())
        entries_.back().entry.romof = texts_.intern(name);
}

void AuditRecordsBuilder::set_flags(std::uint8_t flags)
{
    if (!entries_.empty())
        entries_.back().entry.flags = flags;
}

void AuditRecordsBuilder::add_file(const AuditFileAttributes &a, bool disk)
{
    if (entries_.empty() || !a.name)
        return;
    AuditFile f;
    f.name = texts_.intern(*a.name);
    // Most merge names are the file's own name: no second look-up for them.
    if (a.merge)
        f.merge = *a.merge == *a.name ? f.name : texts_.intern(*a.merge);
    if (a.bios)
        f.bios = texts_.intern(*a.bios);
    if (a.region)
        f.region = texts_.intern(*a.region);
    if (a.size)
        f.size = parse_size(*a.size);
    std::uint8_t crc[4];
    if (a.crc && parse_hex(*a.crc, crc, 4)) {
        f.crc = static_cast<std::uint32_t>(crc[0]) << 24 | static_cast<std::uint32_t>(crc[1]) << 16
                | static_cast<std::uint32_t>(crc[2]) << 8 | crc[3];
        f.flags |= AuditFile::has_crc;
    }
    if (a.sha1 && parse_hex(*a.sha1, f.sha1.data(), f.sha1.size()))
        f.flags |= AuditFile::has_sha1;
    if (a.status == "baddump")
        f.status = DumpStatus::BadDump;
    else if (a.status == "nodump")
        f.status = DumpStatus::NoDump;
    if (a.optional == "yes")
        f.flags |= AuditFile::optional;
    if (disk)
        f.flags |= AuditFile::is_disk;
    files_.push_back(f);
    entries_.back().entry.files_end = static_cast<std::uint32_t>(files_.size());
}

void AuditRecordsBuilder::add_device(std::string_view name)
{
    if (entries_.empty())
        return;
    devices_.push_back(texts_.intern(name));
    entries_.back().entry.devices_end = static_cast<std::uint32_t>(devices_.size());
}

AuditRecords AuditRecordsBuilder::finish()
{
    const auto list_of = [this](const Pending &p) {
        return p.entry.list == ByteTextPool::none ? std::string_view() : texts_.at(p.entry.list);
    };
    const auto before = [&](const Pending &a, const Pending &b) {
        const auto ka = std::pair(list_of(a), texts_.at(a.entry.name));
        const auto kb = std::pair(list_of(b), texts_.at(b.entry.name));
        return ka != kb ? ka < kb : a.order < b.order;
    };
    // MAME writes its machines in name order and the devices after them: a
    // long ordered run and a short tail. Sorting the tail and merging the two
    // costs a fraction of sorting them all.
    const auto tail = std::is_sorted_until(entries_.begin(), entries_.end(), before);
    std::sort(tail, entries_.end(), before);
    std::inplace_merge(entries_.begin(), tail, entries_.end(), before);
    // Of equal names the one read last stays.
    std::vector<const Pending *> kept;
    kept.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool last_of_name = i + 1 == entries_.size() || list_of(entries_[i]) != list_of(entries_[i + 1])
                                  || texts_.at(entries_[i].entry.name) != texts_.at(entries_[i + 1].entry.name);
        if (last_of_name)
            kept.push_back(&entries_[i]);
    }

    AuditRecords out;
    out.kind = kind_;
    out.entries.reserve(kept.size());
    for (const Pending *p : kept)
        out.entries.push_back(p->entry);
    // The files stay where the list put them, in document order; each entry
    // points at its own. (MAME writes its devices after the machines, not in
    // name order, so keeping them costs nothing where moving them would.)
    out.files = std::move(files_);
    // Devices by entry. A device and an entry of the same name have the
    // same text in the builder's pool, so the entry of each text is one
    // table rather than a search: machines use hundreds of thousands of
    // devices. A device the list does not describe has nothing to audit and
    // is left out.
    constexpr std::uint32_t no_entry = 0xffffffffu;
    std::vector<std::uint32_t> entry_of(texts_.size(), no_entry);
    for (std::uint32_t i = 0; i < kept.size(); ++i) {
        std::uint32_t &slot = entry_of[kept[i]->entry.name];
        if (slot == no_entry)
            slot = i;
    }
    large_pages::reserve(out.devices, devices_.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const AuditEntry &old = kept[i]->entry;
        AuditEntry &e = out.entries[i];
        e.devices_begin = static_cast<std::uint32_t>(out.devices.size());
        for (std::uint32_t d = old.devices_begin; d < old.devices_end; ++d)
            if (const std::uint32_t entry = entry_of[devices_[d]]; entry != no_entry)
                out.devices.push_back(entry);
        e.devices_end = static_cast<std::uint32_t>(out.devices.size());
    }
    // The texts stay where the list put them, each entry's name beside its
    // files' names: laying them out anew would cost more than the audit
    // gains. The look-up is of no use to a reader.
    out.texts = std::move(texts_);
    out.texts.drop_lookup();
    entries_.clear();
    files_.clear();
    devices_.clear();
    texts_ = ByteTextPool();
    return out;
}

} // namespace vexa
