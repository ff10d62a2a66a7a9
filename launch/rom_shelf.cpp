#include "launch/rom_shelf.h"

#include "launch/file_reading.h"
#include "launch/zip_directory.h"

#include <QDir>

#include <algorithm>
#include <thread>
#include <unordered_map>

namespace vexa {

namespace {

QString from_bytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The entries directly in one folder: name → whether it is a folder.
using FolderEntries = std::unordered_map<std::string, bool>;

FolderEntries entries_of(const QString &folder)
{
    FolderEntries out;
    list_folder_entries(folder, [&](std::string_view name, bool is_folder) { out.emplace(name, is_folder); });
    return out;
}

bool has(const FolderEntries &entries, const std::string &name, bool folder)
{
    const auto it = entries.find(name);
    return it != entries.end() && it->second == folder;
}

// A folder listed anew keeps the CRC-32s already read of files that have
// not changed since.
void keep_known_crcs(ArchiveListing &now, const ArchiveListing &before)
{
    std::unordered_map<std::string_view, const ArchiveListing::Member *> old;
    for (const ArchiveListing::Member &m : before.members)
        if (m.has_crc)
            old.emplace(before.name(m), &m);
    for (ArchiveListing::Member &m : now.members) {
        const auto it = old.find(now.name(m));
        if (it != old.end() && it->second->size == m.size && it->second->modified_ns == m.modified_ns) {
            m.crc = it->second->crc;
            m.has_crc = true;
        }
    }
}

} // namespace

RomShelf::RomShelf(const AuditRecords &records, const QStringList &rom_folders, const RomShelfMemory *memory,
                   Progress progress, int threads)
    : records_(records), memory_(memory)
{
    find_places(rom_folders);
    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    read_all(jobs_, threads, progress);
    jobs_.clear();
}

int RomShelf::root_key(int entry) const
{
    return root_key_of_entry_.empty() ? -1 : root_key_of_entry_[static_cast<std::size_t>(entry)];
}

std::string RomShelf::list_member_prefix(int entry) const
{
    std::string prefix(records_.text(records_.entries[static_cast<std::size_t>(entry)].name));
    prefix.push_back('/');
    return prefix;
}

void RomShelf::find_places(const QStringList &rom_folders)
{
    const bool software = records_.kind == ListKind::SoftwareList;
    const std::size_t nentries = records_.entries.size();
    folders_.assign(rom_folders.begin(), rom_folders.end());

    // Software items are also looked for directly in a ROM folder, by the
    // item's name alone; items of several lists share that place.
    std::vector<std::string_view> root_names;
    if (software) {
        std::unordered_map<std::string_view, int> root_of;
        root_key_of_entry_.resize(nentries);
        for (std::size_t e = 0; e < nentries; ++e) {
            const std::string_view name = records_.text(records_.entries[e].name);
            const auto [it, added] = root_of.emplace(name, static_cast<int>(nentries + root_names.size()));
            if (added)
                root_names.push_back(name);
            root_key_of_entry_[e] = it->second;
        }
    }
    const std::size_t nkeys = nentries + root_names.size();
    spots_.assign(nkeys * folders_.size(), Spot());

    // A list's archive is read once and serves every item of the list.
    struct ListArchive
    {
        std::size_t job;
        std::size_t first_entry;
        std::size_t end_entry;
        std::size_t folder;
        bool zip;
    };
    std::vector<ListArchive> list_archives;
    const auto add_job = [this](const QString &path, ArchiveListing::Kind kind, int *slot) {
        jobs_.push_back({path, kind, slot});
    };
    const auto look_for = [&](const FolderEntries &in, const QString &folder, std::string_view name, Spot &spot) {
        std::string file(name);
        if (has(in, file, true))
            add_job(folder + QLatin1Char('/') + from_bytes(file), ArchiveListing::Kind::Folder, &spot.folder);
        file.append(".zip");
        if (has(in, file, false))
            add_job(folder + QLatin1Char('/') + from_bytes(file), ArchiveListing::Kind::Zip, &spot.zip);
        file.resize(name.size());
        file.append(".7z");
        if (has(in, file, false))
            add_job(folder + QLatin1Char('/') + from_bytes(file), ArchiveListing::Kind::SevenZip, &spot.seven_zip);
    };

    for (std::size_t d = 0; d < folders_.size(); ++d) {
        const QString &folder = folders_[d];
        const FolderEntries top = entries_of(folder);
        if (top.empty())
            continue;
        if (!software) {
            for (std::size_t e = 0; e < nentries; ++e)
                look_for(top, folder, records_.text(records_.entries[e].name), spots_[e * folders_.size() + d]);
            continue;
        }
        for (std::size_t k = 0; k < root_names.size(); ++k)
            look_for(top, folder, root_names[k], spots_[(nentries + k) * folders_.size() + d]);
        // The entries are in list order, so each list is one run of them.
        for (std::size_t first = 0; first < nentries;) {
            const ByteTextPool::Ref list_ref = records_.entries[first].list;
            std::size_t last = first;
            while (last < nentries && records_.entries[last].list == list_ref)
                ++last;
            const std::string list(records_.text(list_ref));
            if (has(top, list, true)) {
                const QString list_folder = folder + QLatin1Char('/') + from_bytes(list);
                const FolderEntries inside = entries_of(list_folder);
                for (std::size_t e = first; e < last; ++e)
                    look_for(inside, list_folder, records_.text(records_.entries[e].name),
                             spots_[e * folders_.size() + d]);
            }
            for (const bool zip : {true, false}) {
                const std::string archive = list + (zip ? ".zip" : ".7z");
                if (!has(top, archive, false))
                    continue;
                add_job(folder + QLatin1Char('/') + from_bytes(archive),
                        zip ? ArchiveListing::Kind::Zip : ArchiveListing::Kind::SevenZip, nullptr);
                list_archives.push_back({jobs_.size() - 1, first, last, d, zip});
            }
            first = last;
        }
    }
    // A job's listing goes to the same position among the listings.
    for (std::size_t j = 0; j < jobs_.size(); ++j)
        if (jobs_[j].slot)
            *jobs_[j].slot = static_cast<int>(j);
    for (const ListArchive &archive : list_archives)
        for (std::size_t e = archive.first_entry; e < archive.end_entry; ++e) {
            Spot &spot = spots_[e * folders_.size() + archive.folder];
            (archive.zip ? spot.list_zip : spot.list_seven_zip) = static_cast<int>(archive.job);
        }
}

ArchiveListing RomShelf::read_one(const Job &job) const
{
    const ArchiveListing *before = nullptr;
    if (memory_) {
        const auto it = memory_->listings.constFind(job.path);
        if (it != memory_->listings.constEnd() && it->kind == job.kind)
            before = &*it;
    }
    if (job.kind == ArchiveListing::Kind::Folder) {
        ArchiveListing now = read_folder_listing(job.path);
        if (before)
            keep_known_crcs(now, *before);
        return now;
    }
    if (before) {
        const PathFacts facts = path_facts(job.path);
        if (facts.exists && facts.size == before->file_size && facts.modified_ns == before->modified_ns)
            return *before;
    }
    return job.kind == ArchiveListing::Kind::Zip ? read_zip_directory(job.path) : read_seven_zip_listing(job.path);
}

void RomShelf::read_all(std::vector<Job> &jobs, int threads, Progress progress)
{
    listings_.resize(jobs.size());
    paths_.resize(jobs.size());
    if (progress.total)
        progress.total->fetch_add(static_cast<int>(jobs.size()));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto work = [&] {
        for (;;) {
            if (progress.cancel && progress.cancel->load(std::memory_order_relaxed)) {
                stop = true;
                return;
            }
            const std::size_t j = next.fetch_add(1);
            if (j >= jobs.size())
                return;
            listings_[j] = read_one(jobs[j]);
            paths_[j] = jobs[j].path;
            if (progress.done)
                progress.done->fetch_add(1, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> helpers;
    const int extra = std::min<int>(threads - 1, static_cast<int>(jobs.size() / 64));
    for (int i = 0; i < extra; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread &t : helpers)
        t.join();
    cancelled_ = stop;
}

bool RomShelf::ensure_crc(int listing, int member)
{
    ArchiveListing &l = listings_[static_cast<std::size_t>(listing)];
    ArchiveListing::Member &m = l.members[static_cast<std::size_t>(member)];
    if (m.has_crc)
        return true;
    std::uint32_t crc = 0;
    if (!file_crc32(paths_[static_cast<std::size_t>(listing)] + QLatin1Char('/') + from_bytes(l.name(m)), crc))
        return false;
    m.crc = crc;
    m.has_crc = true;
    return true;
}

const DiskImageFacts &RomShelf::disk_image(const QString &path)
{
    auto it = disks_.find(path);
    if (it != disks_.end())
        return *it;
    if (memory_) {
        const auto old = memory_->disks.constFind(path);
        if (old != memory_->disks.constEnd()) {
            const PathFacts facts = path_facts(path);
            if (facts.exists && facts.size == old->file_size && facts.modified_ns == old->modified_ns)
                return *disks_.insert(path, *old);
        }
    }
    return *disks_.insert(path, read_disk_image(path));
}

RomShelfMemory RomShelf::memory() const
{
    RomShelfMemory out;
    out.listings.reserve(static_cast<qsizetype>(listings_.size()));
    for (std::size_t i = 0; i < listings_.size(); ++i)
        out.listings.insert(paths_[i], listings_[i]);
    out.disks = disks_;
    return out;
}

} // namespace vexa
