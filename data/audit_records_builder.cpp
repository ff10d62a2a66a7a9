#include "data/audit_records_builder.h"

#include "data/xml_stream_reader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace vexa {

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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
    entries_.reserve(entries);
    files_.reserve(files);
    devices_.reserve(devices);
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
    if (a.merge)
        f.merge = texts_.intern(*a.merge);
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
    std::sort(entries_.begin(), entries_.end(), [&](const Pending &a, const Pending &b) {
        const auto ka = std::pair(list_of(a), texts_.at(a.entry.name));
        const auto kb = std::pair(list_of(b), texts_.at(b.entry.name));
        return ka != kb ? ka < kb : a.order < b.order;
    });
    // Of equal names the one read last stays.
    std::vector<const Pending *> kept;
    kept.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool last_of_name = i + 1 == entries_.size() || list_of(entries_[i]) != list_of(entries_[i + 1])
                                  || texts_.at(entries_[i].entry.name) != texts_.at(entries_[i + 1].entry.name);
        if (last_of_name)
            kept.push_back(&entries_[i]);
    }

    // The texts anew, in the order an audit reads them: every entry's
    // names first, then each entry's files and devices in entry order.
    AuditRecords out;
    out.kind = kind_;
    out.texts.reserve(texts_.size(), texts_.bytes().size());
    // The texts of the pool are distinct already: each is moved once, to
    // where it is first used, without a second look-up.
    std::vector<ByteTextPool::Ref> moved(texts_.size(), ByteTextPool::none);
    const auto copy = [&](ByteTextPool::Ref ref) {
        if (ref == ByteTextPool::none)
            return ref;
        if (moved[ref] == ByteTextPool::none)
            moved[ref] = out.texts.append_unique(texts_.at(ref));
        return moved[ref];
    };
    out.entries.reserve(kept.size());
    out.files.reserve(files_.size());
    out.devices.reserve(devices_.size());
    for (const Pending *p : kept) {
        AuditEntry e = p->entry;
        e.name = copy(e.name);
        e.list = copy(e.list);
        e.cloneof = copy(e.cloneof);
        e.romof = copy(e.romof);
        out.entries.push_back(e);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const AuditEntry &old = kept[i]->entry;
        AuditEntry &e = out.entries[i];
        e.files_begin = static_cast<std::uint32_t>(out.files.size());
        for (std::uint32_t f = old.files_begin; f < old.files_end; ++f) {
            AuditFile file = files_[f];
            file.name = copy(file.name);
            file.merge = copy(file.merge);
            file.bios = copy(file.bios);
            file.region = copy(file.region);
            out.files.push_back(file);
        }
        e.files_end = static_cast<std::uint32_t>(out.files.size());
    }
    // Devices by entry, through one table of the names rather than a
    // search each: machines use hundreds of thousands of them. A device the
    // list does not describe has nothing to audit and is left out.
    std::unordered_map<std::string_view, std::uint32_t> entry_of;
    entry_of.reserve(out.entries.size());
    for (std::uint32_t i = 0; i < out.entries.size(); ++i)
        entry_of.emplace(out.text(out.entries[i].name), i);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const AuditEntry &old = kept[i]->entry;
        AuditEntry &e = out.entries[i];
        e.devices_begin = static_cast<std::uint32_t>(out.devices.size());
        for (std::uint32_t d = old.devices_begin; d < old.devices_end; ++d) {
            const auto it = entry_of.find(texts_.at(devices_[d]));
            if (it != entry_of.end())
                out.devices.push_back(it->second);
        }
        e.devices_end = static_cast<std::uint32_t>(out.devices.size());
    }
    entries_.clear();
    files_.clear();
    devices_.clear();
    texts_ = ByteTextPool();
    return out;
}

} // namespace vexa
