// A ROM folder with one ZIP archive per machine of MAME's list, made up
// from the list itself: each archive holds the machine's own dumps (those
// it does not share with its parent or BIOS) with the right sizes and
// CRC-32s, as a split collection does, except for a few machines spread
// through the list, whose archive misses a dump, has one with a wrong
// checksum or length, names its members in capitals or keeps them in a
// sub-folder, holds a stray file, or is empty. So the folder gives every
// verdict, and MAME's audit of it takes as long as one of a real split
// collection of its size would. With --empty every archive is empty.
//
// With --software, the list is MAME's software lists, and the folder gets a
// folder per list named with --lists (all lists without it) holding one
// archive per item, some items instead as a folder of files or directly in
// the ROM folder.

#include "bench/bench_audit_folder.h"

#include "bench/bench_util.h"
#include "bench/rom_fixtures.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace vexa::bench {

namespace {

QString text(const AuditRecords &records, ByteTextPool::Ref ref)
{
    const std::string_view bytes = records.text(ref);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

int make_audit_folder(const QStringList &args)
{
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vexa_bench make-audit-folder LISTXML FOLDER [--empty]\n"
                             "       vexa_bench make-audit-folder SOFTLISTXML FOLDER --software [--lists A,B]\n");
        return 2;
    }
    const bool empty = args.contains(QStringLiteral("--empty"));
    const bool software = args.contains(QStringLiteral("--software"));
    const int lists_at = static_cast<int>(args.indexOf(QStringLiteral("--lists")));
    const QStringList lists = lists_at >= 0 ? args.value(lists_at + 1).split(QLatin1Char(',')) : QStringList();
    AuditRecords records;
    if (!(software ? xml_parse_sl::main(args[0], nullptr, &records).has_value()
                   : xml_parse_mame::main(args[0], nullptr, nullptr, &records).has_value()))
        return 1;
    const QDir folder(args[1]);
    if (!QDir().mkpath(folder.path()))
        return 1;
    std::size_t members = 0;
    int written = 0;
    for (int e = 0; e < records.size(); ++e) {
        const AuditEntry &entry = records.entries[static_cast<std::size_t>(e)];
        const QString list = software ? text(records, entry.list) : QString();
        if (software && !lists.isEmpty() && !lists.contains(list))
            continue;
        FixtureZip zip;
        const bool skip_one = e % 101 == 7;
        const bool wrong_crc = e % 103 == 11;
        const bool wrong_size = e % 107 == 13;
        const bool capitals = e % 109 == 17;
        const bool sub_folder = e % 113 == 19;
        const bool stray = e % 131 == 29;
        const bool left_empty = empty || e % 127 == 23;
        bool first = true;
        for (std::uint32_t f = entry.files_begin; f < entry.files_end && !left_empty; ++f) {
            const AuditFile &file = records.files[f];
            if (file.disk() || file.merge != ByteTextPool::none || file.status == DumpStatus::NoDump)
                continue;
            const bool changed = first;
            first = false;
            if (changed && skip_one)
                continue;
            QByteArray name(records.text(file.name).data(), static_cast<qsizetype>(records.text(file.name).size()));
            if (capitals)
                name = name.toUpper();
            if (sub_folder)
                name.prepend("dumps/");
            zip.add_forged(name, file.size + (changed && wrong_size ? 1 : 0),
                           file.crc ^ (changed && wrong_crc ? 1u : 0u));
            ++members;
        }
        if (stray && !left_empty)
            zip.add("readme.txt", "not a dump\n");
        const QString name = text(records, entry.name);
        QString at = folder.path();
        if (software && e % 97 != 5) {
            at = folder.filePath(list);
            QDir().mkpath(at);
        }
        if (software && e % 89 == 3) {
            // A folder of files instead of an archive.
            const QString item = QDir(at).filePath(name);
            QDir().mkpath(item);
            for (std::uint32_t f = entry.files_begin; f < entry.files_end && !left_empty; ++f) {
                const AuditFile &file = records.files[f];
                if (!file.disk() && file.status != DumpStatus::NoDump
                    && !write_forged_file(QDir(item).filePath(text(records, file.name)), file.size, file.crc))
                    return 1;
            }
        } else if (!zip.write(QDir(at).filePath(name + QStringLiteral(".zip")))) {
            return 1;
        }
        ++written;
    }
    print_value("archives", QString::number(written));
    print_value("members", QString::number(members));
    return 0;
}

} // namespace vexa::bench
