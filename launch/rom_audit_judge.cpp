#include "launch/rom_audit_judge.h"

#include <QLatin1Char>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace vexa {

namespace {

constexpr int no_entry = -1;
// Longer chains of parents than any list has; a loop in a damaged list
// ends here.
constexpr int longest_chain = 16;

QString from_bytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What was found for one file.
struct Found
{
    bool found = false;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool has_crc = false;
    bool has_sha1 = false;
    std::array<std::uint8_t, 20> sha1{};
};

class Judge
{
public:
    Judge(const AuditRecords &records, RomShelf &shelf) : records_(records), shelf_(shelf)
    {
        const std::size_t n = records.entries.size();
        std::unordered_map<std::string_view, int> entry_of;
        if (records.kind == ListKind::Mame) {
            entry_of.reserve(n);
            for (std::size_t e = 0; e < n; ++e)
                entry_of.emplace(records.text(records.entries[e].name), static_cast<int>(e));
        }
        next_.assign(n, no_entry);
        for (std::size_t e = 0; e < n; ++e) {
            const AuditEntry &entry = records.entries[e];
            if (records.kind == ListKind::Mame) {
                if (entry.romof != ByteTextPool::none) {
                    const auto it = entry_of.find(records.text(entry.romof));
                    if (it != entry_of.end() && it->second != static_cast<int>(e))
                        next_[e] = it->second;
                }
            } else if (entry.cloneof != ByteTextPool::none) {
                const int parent = records.find(records.text(entry.list), records.text(entry.cloneof));
                if (parent != static_cast<int>(e))
                    next_[e] = parent;
            }
        }
    }

    RomAuditResult run(const std::atomic<bool> *cancel, std::atomic<int> *done)
    {
        RomAuditResult out;
        out.kind = records_.kind;
        const std::size_t n = records_.entries.size();
        out.verdicts.resize(n, AuditVerdict::NotFound);
        out.report_begin.reserve(n + 1);
        out.note_begin.reserve(n + 1);
        for (std::size_t e = 0; e < n; ++e) {
            if (cancel && (e & 255) == 0 && cancel->load(std::memory_order_relaxed))
                break;
            out.report_begin.push_back(static_cast<std::uint32_t>(out.reports.size()));
            out.note_begin.push_back(static_cast<std::uint32_t>(out.notes.size()));
            out.verdicts[e] = judge(static_cast<int>(e), out);
            if (done)
                done->fetch_add(1, std::memory_order_relaxed);
        }
        while (out.report_begin.size() <= n)
            out.report_begin.push_back(static_cast<std::uint32_t>(out.reports.size()));
        while (out.note_begin.size() <= n)
            out.note_begin.push_back(static_cast<std::uint32_t>(out.notes.size()));
        return out;
    }

private:
    // The places an entry's own files are looked for in, as shelf keys.
    void chain(int entry, std::vector<int> &keys) const
    {
        keys.clear();
        if (records_.kind == ListKind::Mame) {
            for (int e = entry; e != no_entry && keys.size() < longest_chain; e = next_[static_cast<std::size_t>(e)]) {
                if (std::find(keys.begin(), keys.end(), shelf_.entry_key(e)) != keys.end())
                    break;
                keys.push_back(shelf_.entry_key(e));
            }
            return;
        }
        const int parent = next_[static_cast<std::size_t>(entry)];
        keys.push_back(shelf_.entry_key(entry));
        if (parent != no_entry)
            keys.push_back(shelf_.entry_key(parent));
        keys.push_back(shelf_.root_key(entry));
        if (parent != no_entry && shelf_.root_key(parent) != shelf_.root_key(entry))
            keys.push_back(shelf_.root_key(parent));
    }

    void note(int listing, RomAuditResult &out, std::size_t first_note)
    {
        const QString &path = shelf_.listing_path(listing);
        for (std::size_t i = first_note; i < out.notes.size(); ++i)
            if (out.notes[i].path == path)
                return;
        out.notes.push_back({path, shelf_.listing(listing).problem});
    }

    // In an archive: the member with the dump's CRC-32, else the member of
    // that name.
    bool find_in_archive(int listing, const AuditFile &file, std::string_view name, Found &found,
                         RomAuditResult &out, std::size_t first_note)
    {
        const ArchiveListing &l = shelf_.listing(listing);
        if (!l.readable()) {
            note(listing, out, first_note);
            return false;
        }
        int m = file.with_crc() ? l.find_crc(file.crc) : ArchiveListing::npos;
        if (m == ArchiveListing::npos)
            m = l.find_name(name);
        if (m == ArchiveListing::npos)
            return false;
        const ArchiveListing::Member &member = l.members[static_cast<std::size_t>(m)];
        found.found = true;
        found.size = member.size;
        found.crc = member.crc;
        found.has_crc = member.has_crc;
        return true;
    }

    Found find(const AuditFile &file, const std::vector<int> &keys, RomAuditResult &out, std::size_t first_note)
    {
        Found found;
        const std::string_view name = records_.text(file.name);
        for (const int key : keys) {
            for (int d = 0; d < shelf_.folder_count(); ++d) {
                const RomShelf::Spot &spot = shelf_.spot(key, d);
                if (file.disk()) {
                    if (find_disk(spot, name, found, out, first_note))
                        return found;
                    continue;
                }
                if (spot.folder >= 0) {
                    const ArchiveListing &folder = shelf_.listing(spot.folder);
                    const int m = folder.readable() ? folder.find_name(name) : ArchiveListing::npos;
                    if (m != ArchiveListing::npos && shelf_.ensure_crc(spot.folder, m)) {
                        const ArchiveListing::Member &member = folder.members[static_cast<std::size_t>(m)];
                        found = {true, member.size, member.crc, true, false, {}};
                        return found;
                    }
                }
                for (const int archive : {spot.zip, spot.seven_zip})
                    if (archive >= 0 && find_in_archive(archive, file, name, found, out, first_note))
                        return found;
                if (spot.list_zip < 0 && spot.list_seven_zip < 0)
                    continue;
                // A list's archive holds each item in a folder of its own.
                std::string in_list = shelf_.list_member_prefix(key);
                in_list.append(name);
                for (const int archive : {spot.list_zip, spot.list_seven_zip})
                    if (archive >= 0 && find_in_archive(archive, file, in_list, found, out, first_note))
                        return found;
            }
        }
        return found;
    }

    bool find_disk(const RomShelf::Spot &spot, std::string_view name, Found &found, RomAuditResult &out,
                   std::size_t first_note)
    {
        if (spot.folder < 0 || !shelf_.listing(spot.folder).readable())
            return false;
        std::string file(name);
        file.append(".chd");
        const int m = shelf_.listing(spot.folder).find_name(file);
        if (m == ArchiveListing::npos)
            return false;
        const QString path = shelf_.listing_path(spot.folder) + QLatin1Char('/') + from_bytes(file);
        const DiskImageFacts &disk = shelf_.disk_image(path);
        if (!disk.readable()) {
            // MAME passes a disk image it cannot open by, as if it were not there.
            bool noted = false;
            for (std::size_t i = first_note; i < out.notes.size() && !noted; ++i)
                noted = out.notes[i].path == path;
            if (!noted)
                out.notes.push_back({path, disk.problem});
            return false;
        }
        found.found = true;
        found.has_sha1 = disk.has_sha1;
        found.sha1 = disk.sha1;
        return true;
    }

    // The set that holds a shared file: up the chain, as long as each set
    // has the file only by way of the next.
    ByteTextPool::Ref owner_of(int entry, const AuditFile &file) const
    {
        ByteTextPool::Ref owner = ByteTextPool::none;
        std::string_view wanted = records_.text(file.merge);
        int steps = 0;
        for (int e = next_[static_cast<std::size_t>(entry)]; e != no_entry && steps < longest_chain;
             e = next_[static_cast<std::size_t>(e)], ++steps) {
            const AuditEntry &holder = records_.entries[static_cast<std::size_t>(e)];
            owner = holder.name;
            const AuditFile *same = nullptr;
            for (std::uint32_t f = holder.files_begin; f < holder.files_end && !same; ++f)
                if (records_.text(records_.files[f].name) == wanted && records_.files[f].disk() == file.disk())
                    same = &records_.files[f];
            if (!same || same->merge == ByteTextPool::none)
                break;
            wanted = records_.text(same->merge);
        }
        return owner;
    }

    static FileVerdict verdict_of(const AuditFile &file, const Found &found)
    {
        if (!found.found) {
            if (file.status == DumpStatus::NoDump)
                return FileVerdict::NotFoundNoGoodDump;
            return file.is_optional() ? FileVerdict::NotFoundOptional : FileVerdict::NotFound;
        }
        if (file.disk()) {
            if (file.status == DumpStatus::NoDump)
                return FileVerdict::NoGoodDump;
            if (file.with_sha1() && (!found.has_sha1 || found.sha1 != file.sha1))
                return FileVerdict::WrongChecksum;
        } else {
            if (found.size != file.size)
                return FileVerdict::WrongLength;
            if (file.status == DumpStatus::NoDump)
                return FileVerdict::NoGoodDump;
            if (file.with_crc() && (!found.has_crc || found.crc != file.crc))
                return FileVerdict::WrongChecksum;
        }
        return file.status == DumpStatus::BadDump ? FileVerdict::NeedsRedump : FileVerdict::Good;
    }

    static bool needed(const AuditFile &file)
    {
        return file.status != DumpStatus::NoDump && !file.is_optional();
    }

    // What the files of one entry (the set, or a device it uses) add up to.
    struct Tally
    {
        bool any_file = false;
        bool own_file = false;         // the set has files of its own, not shared with its parent or BIOS
        bool own_needed_file = false;  // ... and one of them has a known dump and is not optional
        bool own_found = false;        // one of them is there, and is not simply a file of the parent or BIOS
        bool shared_found = false;     // a file shared with the parent or BIOS is there
        bool device_found = false;     // a file of a device is there
        bool any_needed = false;
        bool any_found = false;
        bool bad = false;
        bool best_available = false;
    };

    // Whether MAME counts the set as there at all. A software item is there
    // when any file of it is. A machine with needed files of its own is
    // there when one of those is. Otherwise one of its own files, one it
    // shares with its parent or BIOS, or one of a device it uses must be
    // there; a device's file does not count for a set that has a parent and
    // files of its own without a known dump (MAME then takes the set for a
    // mere copy of the parent's devices).
    bool found_at_all(int entry, const Tally &tally) const
    {
        if (!tally.any_needed)
            return true;
        if (records_.kind == ListKind::SoftwareList)
            return tally.any_found;
        if (tally.own_needed_file)
            return tally.own_found;
        const bool has_parent = next_[static_cast<std::size_t>(entry)] != no_entry;
        return tally.own_found || tally.shared_found || (tally.device_found && (!has_parent || !tally.own_file));
    }

    // Whether a set up the chain from `entry` (its parent, then the
    // parent's, up to the BIOS) has a file that `match` accepts.
    template <class Match>
    bool file_up_the_chain(int entry, Match match) const
    {
        int steps = 0;
        for (int e = next_[static_cast<std::size_t>(entry)]; e != no_entry && steps < longest_chain;
             e = next_[static_cast<std::size_t>(e)], ++steps) {
            const AuditEntry &holder = records_.entries[static_cast<std::size_t>(e)];
            for (std::uint32_t f = holder.files_begin; f < holder.files_end; ++f)
                if (match(records_.files[f]))
                    return true;
        }
        return false;
    }

    // Whether what was found for a set's own file is a file of its parent
    // or BIOS (the same size and checksum as one of theirs): MAME does not
    // count that as having found any of the set itself.
    bool parents_file(int entry, const AuditFile &file, const Found &found) const
    {
        return file_up_the_chain(entry, [&](const AuditFile &theirs) {
            if (theirs.disk() != file.disk())
                return false;
            return file.disk() ? theirs.with_sha1() && found.has_sha1 && theirs.sha1 == found.sha1
                               : theirs.with_crc() && found.has_crc && theirs.crc == found.crc
                                     && theirs.size == found.size;
        });
    }

    // A file with no known dump has no checksum to share by; MAME takes it
    // for the parent's or BIOS's when one of those has a file of that name
    // and size.
    bool undumped_of_parent(int entry, const AuditFile &file) const
    {
        if (file.status != DumpStatus::NoDump)
            return false;
        const std::string_view name = records_.text(file.name);
        return file_up_the_chain(entry, [&](const AuditFile &theirs) {
            return theirs.disk() == file.disk() && theirs.size == file.size && records_.text(theirs.name) == name;
        });
    }

    // A machine that loads a dump of its own into a region of a device it
    // uses ("device:region") replaces the device's dump for that region.
    bool replaced_by_set(int entry, int device, const AuditFile &file) const
    {
        if (file.region == ByteTextPool::none)
            return false;
        const AuditEntry &set = records_.entries[static_cast<std::size_t>(entry)];
        const std::string_view device_name = records_.text(records_.entries[static_cast<std::size_t>(device)].name);
        const std::string_view region = records_.text(file.region);
        for (std::uint32_t f = set.files_begin; f < set.files_end; ++f) {
            const std::string_view own = records_.text(records_.files[f].region);
            if (own.size() == device_name.size() + 1 + region.size() && own.starts_with(device_name)
                && own[device_name.size()] == ':' && own.ends_with(region))
                return true;
        }
        return false;
    }

    void judge_files(int entry, int holder, const std::vector<int> &keys, Tally &tally, RomAuditResult &out,
                     std::size_t first_note)
    {
        const AuditEntry &e = records_.entries[static_cast<std::size_t>(holder)];
        const bool own = holder == entry;
        for (std::uint32_t f = e.files_begin; f < e.files_end; ++f) {
            const AuditFile &file = records_.files[f];
            if (!own && replaced_by_set(entry, holder, file))
                continue;
            const Found found = find(file, keys, out, first_note);
            const FileVerdict verdict = verdict_of(file, found);
            tally.any_file = true;
            tally.any_needed = tally.any_needed || needed(file);
            tally.any_found = tally.any_found || found.found;
            if (!own) {
                tally.device_found = tally.device_found || found.found;
            } else if (file.merge == ByteTextPool::none && !undumped_of_parent(entry, file)) {
                tally.own_file = true;
                tally.own_needed_file = tally.own_needed_file || needed(file);
                if (found.found && !tally.own_found && !parents_file(entry, file, found))
                    tally.own_found = true;
            } else {
                tally.shared_found = tally.shared_found || found.found;
            }
            switch (verdict) {
            case FileVerdict::Good:
                continue;
            case FileVerdict::NotFound:
            case FileVerdict::WrongLength:
            case FileVerdict::WrongChecksum:
                tally.bad = true;
                break;
            default:
                tally.best_available = true;
                break;
            }
            FileReport report;
            report.file = f;
            report.entry = static_cast<std::uint32_t>(holder);
            report.verdict = verdict;
            report.found_size = found.size;
            report.found_crc = found.crc;
            report.found_has_crc = found.has_crc;
            report.found_has_sha1 = found.has_sha1;
            report.found_sha1 = found.sha1;
            if (verdict == FileVerdict::NotFound && records_.kind == ListKind::Mame) {
                if (!own)
                    report.owner = e.name;
                else if (file.merge != ByteTextPool::none)
                    report.owner = owner_of(entry, file);
            }
            out.reports.push_back(report);
        }
    }

    AuditVerdict judge(int entry, RomAuditResult &out)
    {
        const std::size_t first_report = out.reports.size();
        const std::size_t first_note = out.notes.size();
        const AuditEntry &e = records_.entries[static_cast<std::size_t>(entry)];
        Tally tally;
        chain(entry, keys_);
        judge_files(entry, entry, keys_, tally, out, first_note);
        // A device audited on its own is judged by its own files alone; only
        // a machine brings in the files of the devices it uses.
        const std::uint32_t devices_end = e.device() ? e.devices_begin : e.devices_end;
        for (std::uint32_t i = e.devices_begin; i < devices_end; ++i) {
            const int device = static_cast<int>(records_.devices[i]);
            if (device == entry)
                continue;
            // A device's files are looked for where the set's are, then
            // under the device's own name.
            device_keys_ = keys_;
            chain(device, extra_);
            for (const int key : extra_)
                if (std::find(device_keys_.begin(), device_keys_.end(), key) == device_keys_.end())
                    device_keys_.push_back(key);
            judge_files(entry, device, device_keys_, tally, out, first_note);
        }
        AuditVerdict verdict = AuditVerdict::Good;
        if (!tally.any_file)
            verdict = records_.kind == ListKind::Mame && !e.device() ? AuditVerdict::BestAvailable : AuditVerdict::NotFound;
        else if (!found_at_all(entry, tally))
            verdict = AuditVerdict::NotFound;
        else if (tally.bad)
            verdict = AuditVerdict::Bad;
        else if (tally.best_available)
            verdict = AuditVerdict::BestAvailable;
        if (verdict == AuditVerdict::NotFound) {
            // MAME says nothing of the files of a set it did not find.
            out.reports.resize(first_report);
        }
        return verdict;
    }

    const AuditRecords &records_;
    RomShelf &shelf_;
    std::vector<int> next_;  // machines: the `romof` entry; software: the parent item
    std::vector<int> keys_;
    std::vector<int> device_keys_;
    std::vector<int> extra_;
};

} // namespace

RomAuditResult judge_rom_audit(const AuditRecords &records, RomShelf &shelf, const std::atomic<bool> *cancel,
                               std::atomic<int> *done)
{
    return Judge(records, shelf).run(cancel, done);
}

} // namespace vexa
