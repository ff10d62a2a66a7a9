/*
 * Finds the places under the ROM folders where each entry's files may lie, and reads what those
 * places hold. The constructor does this in order: find_places lists the folders and queues one
 * job per place found, then read_all works through the queue, on several threads when it is long,
 * and marks the listings that match the remembered ones. CRC-32s of files in folders and facts of
 * disk images are read later, on demand. memory() hands everything on to a later shelf. Jobs,
 * listings and paths share one numbering, and a spot refers to a listing by that number.
 */
#include "launch/rom_shelf.h"

#include "core/translation_ui.h"
#include "launch/file_reading.h"
#include "launch/zip_directory.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <thread>
#include <unordered_map>

namespace vexa {

namespace {

QString from_bytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The entries directly in one folder, as MAME's opening of "folder/name"
// finds them: by exact name, or, on a file system that ignores case, by
// the name in any case (the key then lower-cased, the name kept as listed).
class FolderEntries
{
public:
    struct Entry
    {
        std::string name;  // as listed
        bool is_folder = false;
    };

    explicit FolderEntries(const QString &folder)
    {
        // Collected first, because the form of the keys depends on whether the folder ignores
        // case, which is found out from the listed names.
        std::vector<Entry> listed;
        list_folder_entries(folder, [&](std::string_view name, bool is_folder) {
            listed.push_back({std::string(name), is_folder});
        });
        // Asked of one name that has letters, unless the folder also lists
        // it in the other case (then the two are two files).
        for (const Entry &e : listed) {
            // Swaps the case of every ASCII letter: "Puck1.zip" becomes "pUCK1.ZIP". If both names
            // are listed, they are two files and case matters here.
            std::string turned = e.name;
            bool letter = false;
            for (char &c : turned) {
                const char lower = lower_ascii(c);
                if (lower != c || (c >= 'a' && c <= 'z')) {
                    letter = true;
                    c = lower != c ? lower : static_cast<char>(c - ('a' - 'A'));
                }
            }
            // A name such as "1942" reads the same in either case and tells nothing, so the next
            // one is tried.
            if (!letter)
                continue;
            const bool both_listed =
                std::any_of(listed.begin(), listed.end(), [&turned](const Entry &other) { return other.name == turned; });
            // The file system is asked only when the list has not settled it, and the first name
            // with a letter decides for the whole folder.
            ignore_case_ = !both_listed && folder_ignores_case(folder, e.name);
            break;
        }
        entries_.reserve(listed.size());
        for (Entry &e : listed) {
            // The key is made before the entry is moved from, and the entry keeps its name as
            // listed for building paths.
            std::string key = ignore_case_ ? lowered(e.name) : e.name;
            entries_.emplace(std::move(key), std::move(e));
        }
    }

    bool empty() const { return entries_.empty(); }
    bool ignores_case() const { return ignore_case_; }

    // The entry named `name` of that kind, or null.
    const Entry *find(const std::string &name, bool folder) const
    {
        // The asked name is lower-cased just as the keys were. The kind must match too, so a
        // folder called "abc.zip" is not taken for an archive.
        const auto it = entries_.find(ignore_case_ ? lowered(name) : name);
        return it != entries_.end() && it->second.is_folder == folder ? &it->second : nullptr;
    }

private:
    static std::string lowered(std::string text)
    {
        for (char &c : text)
            c = lower_ascii(c);
        return text;
    }

    std::unordered_map<std::string, Entry> entries_;
    bool ignore_case_ = false;
};

// A folder listed anew keeps the CRC-32s already read of files that have
// not changed since.
void keep_known_crcs(ArchiveListing &now, const ArchiveListing &before, std::int64_t before_started_ns)
{
    // The keys look into the names of `before`, which must stay alive while this table is used.
    std::unordered_map<std::string_view, const ArchiveListing::Member *> old;
    for (const ArchiveListing::Member &m : before.members)
        if (m.has_crc)
            old.emplace(before.name(m), &m);
    for (ArchiveListing::Member &m : now.members) {
        const auto it = old.find(now.name(m));
        // Both the name and the stamp have to fit; any other member stays without a CRC-32 until
        // ensure_crc reads it.
        if (it != old.end()
            && unchanged_since(ArchiveListing::stamp_of(*it->second), ArchiveListing::stamp_of(m), before_started_ns)) {
            m.crc = it->second->crc;
            m.has_crc = true;
        }
    }
}

// Whether two listings say the same of the same file.
bool same_listing(const ArchiveListing &a, const ArchiveListing &b)
{
    // The comparisons of whole values come first and settle most differences before the members
    // are gone through one by one.
    if (a.kind != b.kind || a.problem != b.problem || a.names != b.names || a.members.size() != b.members.size()
        || a.stamp() != b.stamp())
        return false;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        const ArchiveListing::Member &x = a.members[i];
        const ArchiveListing::Member &y = b.members[i];
        // A CRC-32 known on one side only counts as a difference; the values are compared only
        // when both sides have one.
        if (x.name_size != y.name_size || x.has_crc != y.has_crc || (x.has_crc && x.crc != y.crc)
            || ArchiveListing::stamp_of(x) != ArchiveListing::stamp_of(y))
            return false;
    }
    return true;
}

} // namespace

int default_audit_threads()
{
    // hardware_concurrency() may give 0 when the number is unknown, which becomes 2 here; 16
    // becomes 4.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
}

RomShelf::RomShelf(const AuditRecords &records, const QStringList &rom_folders, const RomShelfMemory *memory,
                   Progress progress, int threads)
    : records_(records), memory_(memory), started_ns_(wall_clock_ns())
{
    // The jobs must be complete before read_all starts, since it sizes its results by their
    // number. The start time was taken earlier still, before any folder was looked at.
    find_places(rom_folders);
    if (threads <= 0)
        threads = default_audit_threads();
    read_all(jobs_, threads, progress);
    jobs_.clear();
    // Each listing matching its remembered one is not enough: a place that has since gone has no
    // job to show it, so the counts must agree as well. A cancelled run never counts as the same.
    same_places_ = !cancelled_ && memory_ && memory_->rom_folders == rom_folders
                   && memory_->listings.size() == static_cast<qsizetype>(listings_.size())
                   && std::all_of(as_remembered_.begin(), as_remembered_.end(), [](char same) { return same != 0; });
    as_remembered_ = {};
}

int RomShelf::root_key(int entry) const
{
    // The table is filled for software lists only, so a machine gets -1. Otherwise the key stands
    // for the item's name directly in a ROM folder and may be shared by several entries.
    return root_key_of_entry_.empty() ? -1 : root_key_of_entry_[static_cast<std::size_t>(entry)];
}

std::string RomShelf::list_member_prefix(int entry) const
{
    // An item named "abc" gives "abc/".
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
            // Root names are numbered after the entries, and a repeated name gets the number it
            // already has: entries a, b, a make nentries 3 and the root keys 3, 4, 3.
            const auto [it, added] = root_of.emplace(name, static_cast<int>(nentries + root_names.size()));
            if (added)
                root_names.push_back(name);
            root_key_of_entry_[e] = it->second;
        }
    }
    const std::size_t nkeys = nentries + root_names.size();
    // One spot for each pair of key and folder, at key * folders + folder. With 3 entries, 2 root
    // names and 2 folders there are 10 spots, and the second root name in the first folder is spot
    // (3 + 1) * 2 + 0 = 8. The vector must not grow after this, because jobs keep pointers into
    // its spots.
    spots_.assign(nkeys * folders_.size(), Spot());

    // A list's archive is read once and serves every item of the list.
    struct ListArchive
    {
        std::size_t job;
        // The entries served are [first_entry, end_entry), one whole run of the list.
        std::size_t first_entry;
        std::size_t end_entry;
        std::size_t folder;
        bool zip;
    };
    std::vector<ListArchive> list_archives;
    // The slot is where the job's position is written once all jobs are known; it is null for a
    // list's archive, which serves many spots.
    const auto add_job = [this](const QString &path, ArchiveListing::Kind kind, int *slot) {
        jobs_.push_back({path, kind, slot});
    };
    // A folder, a ".zip" and a ".7z" of the same name do not exclude each other: each one found
    // gets its own job and its own slot. Paths use the name as listed, not as asked for.
    const auto look_for = [&](const FolderEntries &in, const QString &folder, std::string_view name, Spot &spot) {
        std::string file(name);
        if (const FolderEntries::Entry *found = in.find(file, true)) {
            add_job(folder + QLatin1Char('/') + from_bytes(found->name), ArchiveListing::Kind::Folder, &spot.folder);
            // Applies to the job just added, so it has to follow add_job directly.
            jobs_.back().ignore_case = in.ignores_case();
        }
        file.append(".zip");
        if (const FolderEntries::Entry *found = in.find(file, false))
            add_job(folder + QLatin1Char('/') + from_bytes(found->name), ArchiveListing::Kind::Zip, &spot.zip);
        // Cuts ".zip" off again, so one string serves all three look-ups: "abc", "abc.zip",
        // "abc.7z".
        file.resize(name.size());
        file.append(".7z");
        if (const FolderEntries::Entry *found = in.find(file, false))
            add_job(folder + QLatin1Char('/') + from_bytes(found->name), ArchiveListing::Kind::SevenZip,
                    &spot.seven_zip);
    };

    for (std::size_t d = 0; d < folders_.size(); ++d) {
        const QString &folder = folders_[d];
        const FolderEntries top(folder);
        // With nothing listed there is nothing to find, and the spots of this folder keep their
        // initial values.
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
            // The run is found by comparing references into the text pool, not the texts
            // themselves.
            const ByteTextPool::Ref list_ref = records_.entries[first].list;
            std::size_t last = first;
            while (last < nentries && records_.entries[last].list == list_ref)
                ++last;
            const std::string list(records_.text(list_ref));
            if (const FolderEntries::Entry *found = top.find(list, true)) {
                const QString list_folder = folder + QLatin1Char('/') + from_bytes(found->name);
                // Listed once for the whole run, then every item of the list is looked up in it.
                const FolderEntries inside(list_folder);
                for (std::size_t e = first; e < last; ++e)
                    look_for(inside, list_folder, records_.text(records_.entries[e].name),
                             spots_[e * folders_.size() + d]);
            }
            for (const bool zip : {true, false}) {
                const std::string archive = list + (zip ? ".zip" : ".7z");
                const FolderEntries::Entry *found = top.find(archive, false);
                if (!found)
                    continue;
                add_job(folder + QLatin1Char('/') + from_bytes(found->name),
                        zip ? ArchiveListing::Kind::Zip : ArchiveListing::Kind::SevenZip, nullptr);
                // Remembers which entries and which ROM folder the job just added is for, so that
                // its position can be given to all of them at the end.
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
            // Every item of the run gets the same listing position, so the archive is read once
            // however many items it serves.
            Spot &spot = spots_[e * folders_.size() + archive.folder];
            (archive.zip ? spot.list_zip : spot.list_seven_zip) = static_cast<int>(archive.job);
        }
}

std::shared_ptr<const ArchiveListing> RomShelf::read_one(const Job &job,
                                                       const std::shared_ptr<const ArchiveListing> *&remembered) const
{
    // `remembered` is set whenever memory has a listing of the same path and kind, even if the
    // place is then read anew, so that read_all can compare old and new. It points into memory's
    // own table, which must stay unchanged meanwhile.
    std::shared_ptr<const ArchiveListing> before;
    if (memory_) {
        const auto it = memory_->listings.constFind(job.path);
        if (it != memory_->listings.constEnd() && *it && (*it)->kind == job.kind) {
            before = *it;
            remembered = &*it;
        }
    }
    // A folder is always listed again, since a file inside can be rewritten without the folder's
    // own time changing. What is saved is the reading of unchanged files for their CRC-32s.
    if (job.kind == ArchiveListing::Kind::Folder) {
        auto now = std::make_shared<ArchiveListing>(read_folder_listing(job.path));
        now->ignore_case = job.ignore_case;
        if (before)
            keep_known_crcs(*now, *before, memory_->started_ns);
        return now;
    }
    // What could not be read then may be readable now with nothing in the
    // file to show it (a permission of a folder above, a group the user
    // was added to): only a listing that was read is reused.
    if (before && before->readable()) {
        const PathFacts facts = path_facts(job.path);
        // Handing back the very same pointer lets read_all see the match without comparing
        // members.
        if (facts.exists && unchanged_since(before->stamp(), facts.stamp(), memory_->started_ns))
            return before;
    }
    return std::make_shared<const ArchiveListing>(job.kind == ArchiveListing::Kind::Zip ? read_zip_directory(job.path)
                                                                                          : read_seven_zip_listing(job.path));
}

// Nothing a file holds may end the audit: a reader that runs out of
// memory (or fails otherwise) reports the archive as unreadable.
std::shared_ptr<const ArchiveListing> RomShelf::read_one_safely(
    const Job &job, const std::shared_ptr<const ArchiveListing> *&remembered) const
{
    // This also runs on helper threads, where an exception that escaped would end the whole
    // program.
    try {
        return read_one(job, remembered);
    } catch (const std::exception &) {
        auto failed = std::make_shared<ArchiveListing>();
        failed->kind = job.kind;
        failed->problem = translation(QStringLiteral("无法读取文件"));
        return failed;
    }
}

void RomShelf::read_all(std::vector<Job> &jobs, int threads, Progress progress)
{
    // All three vectors get their full size before a thread starts, so each worker writes only to
    // position j of its own job and needs no lock.
    listings_.resize(jobs.size());
    paths_.resize(jobs.size());
    as_remembered_.assign(jobs.size(), 0);
    if (progress.total)
        progress.total->fetch_add(static_cast<int>(jobs.size()));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto work = [&] {
        for (;;) {
            // Looked at between jobs: a job already begun is finished, and the listings of jobs
            // not reached stay null.
            if (progress.cancel && progress.cancel->load(std::memory_order_relaxed)) {
                stop = true;
                return;
            }
            // Each worker draws a different number, and one past the end tells it that no jobs are
            // left.
            const std::size_t j = next.fetch_add(1);
            if (j >= jobs.size())
                return;
            const std::shared_ptr<const ArchiveListing> *before = nullptr;
            listings_[j] = read_one_safely(jobs[j], before);
            paths_[j] = jobs[j].path;
            // The same pointer means reused as it was; a place read anew still counts as
            // remembered when its content compares equal.
            as_remembered_[j] = before && (*before == listings_[j] || same_listing(**before, *listings_[j]));
            if (progress.done)
                progress.done->fetch_add(1, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> helpers;
    // One helper for every 64 full jobs, up to threads - 1: with 4 threads, 63 jobs get none, 130
    // get two and 1000 get three.
    const int extra = std::min<int>(threads - 1, static_cast<int>(jobs.size() / 64));
    for (int i = 0; i < extra; ++i)
        helpers.emplace_back(work);
    // The calling thread works as well, so the jobs get done even without a helper.
    work();
    // Joined before anything is read from the results, and before the counters the workers refer
    // to go out of scope.
    for (std::thread &t : helpers)
        t.join();
    cancelled_ = stop;
}

bool RomShelf::ensure_crc(int listing, int member)
{
    // Only folder listings gain CRC-32s, and this shelf made each of them
    // anew and shares it with nobody until memory().
    auto &l = const_cast<ArchiveListing &>(*listings_[static_cast<std::size_t>(listing)]);
    ArchiveListing::Member &m = l.members[static_cast<std::size_t>(member)];
    // A file is read for its CRC-32 at most once with success; a failed read leaves the member as
    // it was, and the next call tries again.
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
    // Three sources in order of cost: what this shelf already knows, the remembered facts if the
    // file has not changed, and the image itself. The answer is stored even when the image is
    // unreadable, so one shelf does not try it twice.
    auto it = disks_.find(path);
    if (it != disks_.end())
        return *it;
    if (memory_) {
        const auto old = memory_->disks.constFind(path);
        // An image that could not be read last time is tried afresh, whatever its stamp says.
        if (old != memory_->disks.constEnd() && old->readable()) {
            const PathFacts facts = path_facts(path);
            if (facts.exists && unchanged_since(old->stamp(), facts.stamp(), memory_->started_ns))
                return *disks_.insert(path, *old);
        }
    }
    return *disks_.insert(path, read_disk_image(path));
}

bool RomShelf::same_as_remembered()
{
    // This also covers a shelf without memory, for which same_places_ is false, so memory_ can be
    // used below.
    if (!same_places_)
        return false;
    for (auto it = memory_->disks.constBegin(); it != memory_->disks.constEnd(); ++it) {
        // Goes through disk_image, so every remembered image ends up among this shelf's own facts
        // and is passed on by memory().
        const DiskImageFacts &now = disk_image(it.key());
        // What the image says is compared, not its stamp: a file with a new time but the same
        // SHA-1 is still the same.
        if (now.problem != it->problem || now.has_sha1 != it->has_sha1 || now.sha1 != it->sha1)
            return false;
    }
    return true;
}

RomShelfMemory RomShelf::memory() const
{
    RomShelfMemory out;
    out.listings.reserve(static_cast<qsizetype>(listings_.size()));
    // Listings are null where a cancelled run did not get to them, and those are left out.
    for (std::size_t i = 0; i < listings_.size(); ++i)
        if (listings_[i])
            out.listings.insert(paths_[i], listings_[i]);
    out.disks = disks_;
    out.started_ns = started_ns_;
    out.rom_folders = QStringList(folders_.begin(), folders_.end());
    return out;
}

} // namespace vexa
