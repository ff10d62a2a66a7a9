// The ROM audit on real folders: the list is read first (as the first run
// reads it, the audit records collected), then timed on their own:
//   bare_directories_ms   every archive and folder named after an entry
//                         opened and listed with sizes and CRC-32s (a
//                         folder's files read whole), nothing compared;
//   audit_ms              the whole audit, from nothing kept;
//   reaudit_unchanged_ms  the audit again with nothing changed, from what
//                         the first one kept.
// A first audit runs untimed before them, so all three see the same warm
// file-system cache.

#include "bench/bench_audit.h"

#include "bench/bench_util.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"
#include "launch/rom_audit.h"
#include "launch/rom_audit_job.h"
#include "launch/rom_audit_report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <cstdio>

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

} // namespace

int bench_audit(const QStringList &args, bool software)
{
    QStringList folders;
    QString report;
    QString results;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--report") && i + 1 < args.size())
            report = args[++i];
        else if (args[i] == QLatin1String("--save-results") && i + 1 < args.size())
            results = args[++i];
        else
            folders.append(QFileInfo(args[i]).absoluteFilePath());
    }
    if (args.isEmpty() || folders.isEmpty()) {
        std::fprintf(stderr, "usage: vexa_bench %s LIST ROMFOLDER... [--report FILE] [--save-results FILE]\n", software ? "audit-sl" : "audit");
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

    RomAuditJob job;
    job.records = &records;
    job.rom_folders = folders;
    run_rom_audit(job);  // warms the file-system cache for the three below

    const double bare_ms = bare_directories_ms(records, folders);
    timer.restart();
    const RomAuditOutcome first = run_rom_audit(job);
    const double audit_ms = elapsed_ms(timer);
    job.previous = &first.memory;
    timer.restart();
    const RomAuditOutcome again = run_rom_audit(job);
    const double reaudit_ms = elapsed_ms(timer);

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
    if (again.result.verdicts != result.verdicts) {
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
        if (!run_rom_audit_job(run, std::make_shared<const AuditRecords>(std::move(records))).saved)
            return 1;
    }
    return 0;
}

} // namespace vexa::bench
