/*
 * Stores the members of an archive or folder and finds one by CRC-32 or by name. add() packs the
 * names into one string and keeps positions in it, and finish() builds sorted tables when there
 * are more than 24 members. An archive listing above that size must go through finish() before a
 * look-up, which then searches the tables alone.
 */
#include "launch/archive_listing.h"

#include <algorithm>

namespace vexa {

namespace {

// Lowers A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters, must match
// exactly.
inline char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i]))
            return false;
    return true;
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

// Positions are stored, not pointers, because names may move as it grows; for the same reason a
// view from name() does not outlast the next add(). With 10 characters stored, "a/pac.rom" gets
// name_begin 10 and base_begin 12, so its last part is 7 characters long.
void ArchiveListing::add(std::string_view name, std::uint64_t size, std::uint32_t crc, bool has_crc)
{
    Member m;
    m.name_begin = static_cast<std::uint32_t>(names.size());
    m.name_size = static_cast<std::uint32_t>(name.size());
    std::size_t base = name.size();
    while (base > 0 && !is_separator(name[base - 1]))
        --base;
    m.base_begin = m.name_begin + static_cast<std::uint32_t>(base);
    m.size = size;
    m.crc = crc;
    m.has_crc = has_crc;
    names.append(name);
    members.push_back(m);
}

void ArchiveListing::finish()
{
    crc_index.clear();
    base_index.clear();
    if (members.size() <= indexed_from)
        return;
    crc_index.reserve(members.size());
    base_index.reserve(members.size());
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        if (members[i].has_crc)
            crc_index.emplace_back(members[i].crc, i);
        std::string base(base_name(members[i]));
        for (char &c : base)
            c = lower_ascii(c);
        base_index.emplace_back(std::move(base), i);
    }
    // Equal keys keep the archive's order, so the first member still wins.
    std::sort(crc_index.begin(), crc_index.end());
    std::sort(base_index.begin(), base_index.end());
}

int ArchiveListing::find_crc(std::uint32_t crc) const
{
    // A large listing in which no member has a CRC leaves the table empty, and the search then
    // ends at npos.
    if (!crc_index.empty() || members.size() > indexed_from) {
        // Member number 0 sorts before any other with the same CRC, so this lands on the lowest
        // member that has it.
        const auto it = std::lower_bound(crc_index.begin(), crc_index.end(), std::pair(crc, std::uint32_t(0)));
        return it != crc_index.end() && it->first == crc ? static_cast<int>(it->second) : npos;
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].has_crc && members[i].crc == crc)
            return static_cast<int>(i);
    return npos;
}

bool ArchiveListing::name_matches(const Member &m, std::string_view wanted, bool whole) const
{
    const std::string_view n = name(m);
    if (whole)
        return same_ignoring_case(n, wanted);
    // A name in a sub-folder ends with a separator and the name wanted.
    return n.size() > wanted.size() && is_separator(n[n.size() - wanted.size() - 1])
           && same_ignoring_case(n.substr(n.size() - wanted.size()), wanted);
}

int ArchiveListing::find_name(std::string_view wanted) const
{
    // An exact name anywhere in the folder wins over one that differs only in case.
    if (kind == Kind::Folder) {
        for (std::size_t i = 0; i < members.size(); ++i)
            if (name(members[i]) == wanted)
                return static_cast<int>(i);
        if (ignore_case)
            for (std::size_t i = 0; i < members.size(); ++i)
                if (same_ignoring_case(name(members[i]), wanted))
                    return static_cast<int>(i);
        return npos;
    }
    if (base_index.empty() && members.size() <= indexed_from) {
        // Whole names are tried on all members first: with "sub/a.bin" before "a.bin", looking for
        // "a.bin" gives the second.
        for (const bool whole : {true, false})
            for (std::size_t i = 0; i < members.size(); ++i)
                if (name_matches(members[i], wanted, whole))
                    return static_cast<int>(i);
        return npos;
    }
    // Every candidate shares the last part of the name wanted.
    std::size_t base = wanted.size();
    while (base > 0 && !is_separator(wanted[base - 1]))
        --base;
    // Must be lowered just as finish() lowers its keys, or the binary search would miss them.
    std::string key(wanted.substr(base));
    for (char &c : key)
        c = lower_ascii(c);
    const auto first = std::lower_bound(base_index.begin(), base_index.end(), std::pair(key, std::uint32_t(0)));
    for (const bool whole : {true, false})
        for (auto it = first; it != base_index.end() && it->first == key; ++it)
            if (name_matches(members[it->second], wanted, whole))
                return static_cast<int>(it->second);
    return npos;
}

} // namespace vexa
