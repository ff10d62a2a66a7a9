// The ROM audit on real folders: the list is read first (as the first run
// reads it, the audit records collected), then timed on their own:
//   bare_directories_ms   every archive and folder named after an entry
//                         opened and listed with sizes and CRC-32s (a
//                         folder's files read whole), nothing compared;
//   audit_ms              the whole audit, from nothing kept;
//   reaudit_unchanged_ms  the audit again with nothing changed, from what
//                         the first one kept;
//   bare_stat_ms          the status of every archive, folder and file the
//                         audit of changes looks at (the ROM folders listed,
//                         each archive and disk image stat'ed, each set
//                         folder listed and its files stat'ed), on as many
//                         threads as the audit uses, nothing read.
// A first audit runs untimed before them, so all of them see the same warm
// file-system cache.
//
// With --changes-since FILE (results kept by --save-results, or by the
// program), the audit timed as audit_ms is the audit of changes from them,
// as "audit changes" runs it: a change and its re-audit can be checked from
// the command line, the report and the counts being of that audit.

#include "bench/bench_audit.h"

#include "bench/bench_util.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"
#include "launch/rom_audit.h"
#include "launch/rom_audit_job.h"
#include "launch/rom_audit_report.h"

#include "launch/file_reading.h"
#include "launch/rom_audit_cache.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace vexa::bench {

namespace {

double elapsed_ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Every archive and folder opened and listed, every folder file's CRC-32
// read (disk images are read only by their header, by the audit).
double bare_directories_ms(const AuditRecords &records, const QStringList &folders)
{
    QElapsedTimer timer;
    timer.start();
    RomShelf shelf(records, folders, nullptr, {});
    for (int l = 0; l < shelf.listing_count(); ++l) {
        if (shelf.listing(l).kind != ArchiveListing::Kind::Folder)
            continue;
        for (int m = 0; m < static_cast<int>(shelf.listing(l).members.size()); ++m)
            if (!shelf.listing(l).name(shelf.listing(l).members[m]).ends_with(".chd"))
                shelf.ensure_crc(l, m);
    }
    return elapsed_ms(timer);
}

bool write_report(const AuditRecords &records, const RomAuditResult &result, const QString &path)
{
    std::vector<std::pair<QString, AuditVerdict>> lines;
    lines.reserve(records.entries.size());
    for (int e = 0; e < records.size(); ++e)
        lines.emplace_back(records.display_name(e), result.verdicts[static_cast<std::size_t>(e)]);
    std::sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    for (const auto &[name, verdict] : lines)
        out << name << '\t' << audit_verdict_name(verdict) << '\n';
    return out.status() == QTextStream::Ok;
}

// What the audit of changes must ask the file system at least: every ROM
// folder listed, every archive and disk image the last audit read stat'ed,
// every set folder listed and each of its files stat'ed.
double bare_stat_ms(const QStringList &folders, const RomShelfMemory &memory, int threads)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::pair<QString, bool>> places;
    places.reserve(static_cast<std::size_t>(memory.listings.size() + memory.disks.size()));
    for (auto it = memory.listings.constBegin(); it != memory.listings.constEnd(); ++it)
        places.emplace_back(it.key(), (*it)->kind == ArchiveListing::Kind::Folder);
    for (auto it = memory.disks.constBegin(); it != memory.disks.constEnd(); ++it)
        places.emplace_back(it.key(), false);
    std::atomic<std::size_t> next{0};
    std::atomic<std::uint64_t> seen{0};
    const auto work = [&] {
        std::uint64_t sum = 0;
        for (std::size_t i; (i = next.fetch_add(1)) < places.size();) {
            const auto &[path, folder] = places[i];
            if (!folder) {
                sum += path_facts(path).size;
                continue;
            }
            const QString prefix = path + QLatin1Char('/');
            list_folder_entries(path, [&](std::string_view name, bool is_folder) {
                if (!is_folder)
                    sum += path_facts(prefix + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))).size;
            });
        }
        seen += sum;
    };
    for (const QString &folder : folders)
        list_folder_entries(folder, [](std::string_view, bool) {});
    std::vector<std::thread> helpers;
    const int extra = std::min<int>(threads - 1, static_cast<int>(places.size() / 64));
    for (int i = 0; i < extra; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread &t : helpers)
        t.join();
    return elapsed_ms(timer);
}

} // namespace

int bench_audit(const QStringList &args, bool software)
{
    QStringList folders;
    QString report;
    QString results;
    QString since;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--report") && i + 1 < args.size())
            report = args[++i];
        else if (args[i] == QLatin1String("--save-results") && i + 1 < args.size())
            results = args[++i];
        else if (args[i] == QLatin1String("--changes-since") && i + 1 < args.size())
            since = args[++i];
        else
            folders.append(QFileInfo(args[i]).absoluteFilePath());
    }
    if (args.isEmpty() || folders.isEmpty()) {
        std::fprintf(stderr,
                     "usage: vexa_bench %s LIST ROMFOLDER... [--report FILE] [--save-results FILE] [--changes-since FILE]\n",
                     software ? "audit-sl" : "audit");
        return 2;
    }
    AuditRecords records;
    QElapsedTimer timer;
    timer.start();
    const bool read = software ? xml_parse_sl::main(args[0], nullptr, &records).has_value()
                               : xml_parse_mame::main(args[0], nullptr, nullptr, &records).has_value();
    if (!read)
        return 1;
    const double list_ms = elapsed_ms(timer);

    // The results the audit of changes starts from, as the program takes
    // them: only those of the same records.
    std::optional<KeptAudit> kept;
    if (!since.isEmpty()) {
        kept = read_kept_audit(since, records.kind);
        if (!kept) {
            std::fprintf(stderr, "cannot read the results %s\n", qPrintable(since));
            return 1;
        }
        if (kept->records_fingerprint != audit_records_fingerprint(records)) {
            std::fprintf(stderr, "the results %s are of another list: every place is read\n", qPrintable(since));
            kept.reset();
        }
    }

    RomAuditJob job;
    job.records = &records;
    job.rom_folders = folders;
    job.previous = kept ? &kept->memory : nullptr;
    job.previous_result = kept ? &kept->result : nullptr;
    const RomAuditOutcome warm = run_rom_audit(job);  // warms the file-system cache for the timings below

    const double bare_ms = bare_directories_ms(records, folders);
    timer.restart();
    const RomAuditOutcome first = run_rom_audit(job);
    const double audit_ms = elapsed_ms(timer);
    job.previous = &first.memory;
    job.previous_result = &first.result;
    timer.restart();
    const RomAuditOutcome again = run_rom_audit(job);
    const double reaudit_ms = elapsed_ms(timer);
    const double stat_ms = bare_stat_ms(folders, first.memory, default_audit_threads());

    const RomAuditResult &result = first.result;
    print_value("entries", QString::number(records.size()));
    print_value("list_read_ms", list_ms);
    print_value("places_read", QString::number(first.memory.listings.size()));
    print_value("sets_good", QString::number(result.count(AuditVerdict::Good)));
    print_value("sets_best_available", QString::number(result.count(AuditVerdict::BestAvailable)));
    print_value("sets_bad", QString::number(result.count(AuditVerdict::Bad)));
    print_value("sets_not_found", QString::number(result.count(AuditVerdict::NotFound)));
    print_value("audit_ms", audit_ms);
    print_value("reaudit_unchanged_ms", reaudit_ms);
    print_value("bare_directories_ms", bare_ms);
    print_value("bare_stat_ms", stat_ms);
    // The audit of changes must say what reading everything says.
    if (kept) {
        RomAuditJob all;
        all.records = &records;
        all.rom_folders = folders;
        if (run_rom_audit(all).result.verdicts != result.verdicts) {
            std::fprintf(stderr, "the audit of changes gave other verdicts than the audit of all\n");
            return 1;
        }
    }
    if (again.result.verdicts != result.verdicts || warm.result.verdicts != result.verdicts) {
        std::fprintf(stderr, "the audit again gave other verdicts\n");
        return 1;
    }
    if (!report.isEmpty() && !write_report(records, result, report)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(report));
        return 1;
    }
    // The results file as the program keeps it, made by the program's own
    // audit job (a seed for the fuzzer of that file, for one).
    if (!results.isEmpty()) {
        RomAuditRun run;
        run.kind = records.kind;
        run.rom_folders = folders;
        run.results_path = results;
        // The audit of changes starts from the results it replaces.
        if (!since.isEmpty() && QFileInfo(since).absoluteFilePath() != QFileInfo(results).absoluteFilePath()) {
            QFile::remove(results);
            if (!QFile::copy(since, results)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(results));
                return 1;
            }
        }
        run.changes_only = !since.isEmpty();
        if (!run_rom_audit_job(run, std::make_shared<const AuditRecords>(std::move(records))).saved)
            return 1;
    }
    return 0;
}

} // namespace vexa::bench
