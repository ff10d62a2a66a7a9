#pragma once

#include "data/audit_records.h"
#include "launch/archive_listing.h"
#include "launch/location_reading.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vexa {

// What an audit read last time, kept so the next one reopens only what
// changed: every listing and disk image by its path, with the size and time
// it had then.
struct RomShelfMemory
{
    // Shared with the audit that reuses them: an archive unchanged since is
    // neither read nor copied again.
    QHash<QString, std::shared_ptr<const ArchiveListing>> listings;
    QHash<QString, DiskImageFacts> disks;
    // When the audit that left this began (wall_clock_ns()): a file whose
    // times are not older than that by a tick is read again.
    std::int64_t started_ns = 0;
    // The ROM folders it looked in, in their order.
    QStringList rom_folders;
};

// How many threads an audit reads with when not told: most of its time is
// the opening of archives, which several threads overlap.
int default_audit_threads();

// Every place in the ROM folders where MAME looks for the entries' files,
// found and read: for each name MAME looks under (an entry's own, and for
// software items also the list's folder), the folder, ZIP and 7-Zip
// archive of that name in each ROM folder, and for software lists the
// list's own archive, which may hold items in sub-folders.
//
// Reading runs on several threads, since most of an audit's time is the
// opening of archives; a folder's files are read for their CRC-32s and disk
// images for their headers only when the audit asks for them. Built on a
// worker thread; it touches no shared state.
class RomShelf
{
public:
    // One name in one ROM folder: positions in listings(), or -1.
    struct Spot
    {
        int folder = -1;
        int zip = -1;
        int seven_zip = -1;
        // Software lists: the list's archive ("list.zip"), whose members
        // for an item are under "item/".
        int list_zip = -1;
        int list_seven_zip = -1;
    };

    struct Progress
    {
        const std::atomic<bool> *cancel = nullptr;
        std::atomic<int> *done = nullptr;
        std::atomic<int> *total = nullptr;
    };

    // Lists the ROM folders and reads every archive and folder named after
    // an entry. With `memory`, an archive that is still the file it was
    // then (unchanged_since) is taken from it instead of being read again,
    // and so is a CRC-32 of a folder's file; what could not be read then is
    // read again. `threads`: 0 for as many as helps.
    RomShelf(const AuditRecords &records, const QStringList &rom_folders, const RomShelfMemory *memory,
             Progress progress, int threads = 0);

    bool cancelled() const { return cancelled_; }
    int folder_count() const { return static_cast<int>(folders_.size()); }

    // The place keys: an entry's own name (machines: the entry's position;
    // software: the list's folder and the item), and for software items the
    // item's name directly in a ROM folder.
    int entry_key(int entry) const { return entry; }
    int root_key(int entry) const;
    const Spot &spot(int key, int folder) const
    {
        return spots_[static_cast<std::size_t>(key) * folders_.size() + static_cast<std::size_t>(folder)];
    }

    const ArchiveListing &listing(int i) const { return *listings_[static_cast<std::size_t>(i)]; }
    const QString &listing_path(int i) const { return paths_[static_cast<std::size_t>(i)]; }
    int listing_count() const { return static_cast<int>(listings_.size()); }
    // A folder's member with its CRC-32 read (and kept); false when the
    // file cannot be read.
    bool ensure_crc(int listing, int member);
    // A disk image's header, read once and kept.
    const DiskImageFacts &disk_image(const QString &path);
    // The item's name as its list's archive holds it: "item/".
    std::string list_member_prefix(int entry) const;

    // What the next audit may reuse.
    RomShelfMemory memory() const;

    // Whether every place is as the memory's audit found it: the same ROM
    // folders, the same archives and folders named after entries, each
    // with the same listing, and every disk image that audit read the
    // same (read now where it must be). Then that audit's verdicts hold
    // unchanged for the same records.
    bool same_as_remembered();
    // When this audit began (wall_clock_ns()).
    std::int64_t started_ns() const { return started_ns_; }

private:
    struct Job
    {
        QString path;
        ArchiveListing::Kind kind;
        int *slot;
        bool ignore_case = false;  // a folder on a file system that ignores case
    };
    void find_places(const QStringList &rom_folders);
    void read_all(std::vector<Job> &jobs, int threads, Progress progress);
    // `remembered`: set to the memory's listing of the place, if any.
    std::shared_ptr<const ArchiveListing> read_one(const Job &job,
                                                   const std::shared_ptr<const ArchiveListing> *&remembered) const;
    std::shared_ptr<const ArchiveListing> read_one_safely(
        const Job &job, const std::shared_ptr<const ArchiveListing> *&remembered) const;

    const AuditRecords &records_;
    const RomShelfMemory *memory_;
    std::int64_t started_ns_ = 0;
    std::vector<QString> folders_;
    std::vector<Spot> spots_;
    std::vector<int> root_key_of_entry_;
    // Reused ones are shared with the memory they came from; folder
    // listings, whose CRC-32s ensure_crc() fills in, are always made anew.
    std::vector<std::shared_ptr<const ArchiveListing>> listings_;
    std::vector<QString> paths_;
    // Per place: its listing is the one the memory holds, or says the same.
    std::vector<char> as_remembered_;
    QHash<QString, DiskImageFacts> disks_;
    std::vector<Job> jobs_;
    bool cancelled_ = false;
    bool same_places_ = false;
};

} // namespace vexa
