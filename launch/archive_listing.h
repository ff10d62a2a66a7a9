#pragma once

#include "launch/file_reading.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The members of one ZIP or 7-Zip archive, or the files directly inside one
// folder: what the audit compares with MAME's records. Archive members come
// with the size and CRC-32 their archive's directory gives (nothing is
// decompressed, as MAME judges archive members); a folder's files come with
// their sizes, and their CRC-32s are read only for the files an audit asks
// for (a folder may hold large disk images that no record names).
struct ArchiveListing
{
    enum class Kind : std::uint8_t { Folder, Zip, SevenZip };

    struct Member
    {
        std::uint32_t name_begin = 0;  // in `names`
        std::uint32_t name_size = 0;
        std::uint32_t base_begin = 0;  // where the last path part begins, in `names`
        std::uint64_t size = 0;
        // Folders only, to tell a changed file (see FileStamp).
        std::int64_t modified_ns = 0;
        std::int64_t changed_ns = 0;
        std::uint64_t inode = 0;
        std::uint32_t crc = 0;
        bool has_crc = false;
    };

    Kind kind = Kind::Zip;
    // A folder whose file system finds names regardless of case: its files
    // are then matched so too, as MAME's opening of them finds them. Known
    // to the audit that listed the folder, not kept.
    bool ignore_case = false;
    // Empty when the listing was read; otherwise the interface text saying
    // why the archive or folder cannot be read. MAME skips what it cannot
    // read, so the audit does too, and reports the reason.
    QString problem;
    std::string names;  // every member's name, as stored (UTF-8 or as written)
    std::vector<Member> members;
    // The archive's or folder's own size and modification time when it was
    // read, to tell later whether it changed.
    std::uint64_t file_size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    std::uint64_t inode = 0;

    FileStamp stamp() const { return {file_size, modified_ns, changed_ns, inode}; }
    void set_stamp(const FileStamp &s)
    {
        file_size = s.size;
        modified_ns = s.modified_ns;
        changed_ns = s.changed_ns;
        inode = s.inode;
    }
    static FileStamp stamp_of(const Member &m) { return {m.size, m.modified_ns, m.changed_ns, m.inode}; }

    // Small listings are searched member by member; large ones through
    // these, built by finish(): (CRC, member) and (lower-cased last name
    // part, member), sorted.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> crc_index;
    std::vector<std::pair<std::string, std::uint32_t>> base_index;

    bool readable() const { return problem.isEmpty(); }
    std::string_view name(const Member &m) const { return std::string_view(names).substr(m.name_begin, m.name_size); }
    std::string_view base_name(const Member &m) const
    {
        return std::string_view(names).substr(m.base_begin, m.name_begin + m.name_size - m.base_begin);
    }
    void add(std::string_view name, std::uint64_t size, std::uint32_t crc, bool has_crc);
    // Once every member is added: the look-ups of a large listing (a list's
    // archive can hold thousands) go through sorted indexes.
    void finish();

    static constexpr int npos = -1;
    // The member whose data has this CRC-32 (archives: MAME looks for a
    // dump by its checksum first, whatever the member is called); npos when
    // none has.
    int find_crc(std::uint32_t crc) const;
    // The member of that name: the whole name first, then a member in a
    // sub-folder whose name ends with "/" and `name`, letters compared
    // without case (archives). In a folder only a file of that name
    // counts, as MAME asks the file system for it: exactly that name, or
    // in any case where the file system ignores case.
    int find_name(std::string_view name) const;

private:
    static constexpr std::size_t indexed_from = 24;
    bool name_matches(const Member &m, std::string_view wanted, bool whole) const;
};

} // namespace vexa
