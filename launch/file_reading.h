#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

namespace vexa {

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
    std::uint64_t size() const { return size_; }
    std::int64_t modified_ns() const { return modified_ns_; }
    // Exactly `n` bytes from `offset`, or false.
    bool read_at(std::uint64_t offset, std::size_t n, char *into);

private:
    bool open_ = false;
    std::uint64_t size_ = 0;
    std::int64_t modified_ns_ = 0;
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
};
PathFacts path_facts(const QString &path);

// Calls `visit(name, is_folder)` for every folder and regular file directly
// in `folder`, names as raw bytes; false when the folder cannot be listed.
bool list_folder_entries(const QString &folder, const std::function<void(std::string_view name, bool is_folder)> &visit);

// The CRC-32 of a whole file's bytes; false when it cannot be read.
bool file_crc32(const QString &path, std::uint32_t &crc);

} // namespace vexa
