#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

namespace vexa {

// What tells one version of a file from another without reading it: its
// size, its modification time (which a user's tools may set back: "unzip"
// and "cp -p" restore it, TorrentZip dates every member alike), and where
// the system keeps them, its status change time and inode, which change on
// any write, replacement, rename or chmod and cannot be set back. FAT and
// exFAT have neither (the change time is the creation time there, the
// inode a number of the mount), and Windows is read here through times
// only.
struct FileStamp
{
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    std::uint64_t inode = 0;  // 0 where the system gives none

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The coarsest clock a ROM folder may keep times by (FAT's 2 seconds).
inline constexpr std::int64_t file_time_tick_ns = 2'000'000'000;

// Whether a file read with `before` by an audit that started at
// `audit_start_ns` (the wall clock, in ns since 1970) is, with `now`,
// certainly the same file still. A file whose times fall within a tick of
// that start may have changed again within the same tick after it was
// read, with nothing to show for it: it counts as changed.
bool unchanged_since(const FileStamp &before, const FileStamp &now, std::int64_t audit_start_ns);

// The wall clock in the file system's terms: ns since 1970.
std::int64_t wall_clock_ns();

// A file opened for reading at given offsets, with its size and time taken
// when it was opened. The audit opens tens of thousands of archives; this
// goes straight to the system's calls, without the buffering and bookkeeping
// of QFile, which cost more than reading a small archive's directory.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool is_open() const { return open_; }
    std::uint64_t size() const { return stamp_.size; }
    std::int64_t modified_ns() const { return stamp_.modified_ns; }
    // Taken before anything is read, so a change while it is read shows
    // as a change next time.
    const FileStamp &stamp() const { return stamp_; }
    // Exactly `n` bytes from `offset`, or false.
    bool read_at(std::uint64_t offset, std::size_t n, char *into);

private:
    bool open_ = false;
    FileStamp stamp_;
#ifdef Q_OS_WIN
    void *file_ = nullptr;  // a QFile
#else
    int fd_ = -1;
#endif
};

// What the file system says of one path (links followed).
struct PathFacts
{
    bool exists = false;
    bool is_folder = false;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    std::uint64_t inode = 0;

    FileStamp stamp() const { return {size, modified_ns, changed_ns, inode}; }
};
PathFacts path_facts(const QString &path);

// Calls `visit(name, is_folder)` for every folder and regular file directly
// in `folder`, names as raw bytes; false when the folder cannot be listed.
bool list_folder_entries(const QString &folder, const std::function<void(std::string_view name, bool is_folder)> &visit);

// Whether the file system of `folder` finds names regardless of case (FAT,
// exFAT, a CIFS mount, a case-folding ext4 folder; Windows and macOS by
// default), as the system itself answers: `existing` (a name listed in
// the folder) looked up with its letters' case turned over. A folder with
// no name that has a letter cannot tell, and says no.
bool folder_ignores_case(const QString &folder, std::string_view existing);

// Tests put a stand-in in place of the file system's answer (an empty
// function brings it back).
void set_folder_case_rule(std::function<bool(const QString &folder)> rule);

// The CRC-32 of a whole file's bytes; false when it cannot be read.
bool file_crc32(const QString &path, std::uint32_t &crc);

} // namespace vexa
