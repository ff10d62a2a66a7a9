/*
 * Feeds fuzz input to the readers of caches, hide lists, folder files, XML lists and ZIP archives,
 * and returns a text when a result breaks a promise. A reader that wants a path gets the bytes
 * through a scratch file. The three functions that yield an AllData go on through
 * checked_data_set(), which tests the shape of the data and then a save and reload. Input that a
 * reader refuses counts as passed.
 */
#include "fuzz/entries/fuzz_targets.h"
#include "fuzz/entries/scratch_file.h"

#include "core/global_static.h"
#include "core/read_user_config.h"
#include "core/text_compare.h"
#include "data/audit_cache.h"
#include "data/binary_stream.h"
#include "data/copy_extra_images.h"
#include "data/data_cache.h"
#include "data/folders_read.h"
#include "data/folders_save.h"
#include "data/hide_lists.h"
#include "data/index_queries.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace vexa::fuzz {

namespace {

// The promises of a data set that the tables and queries index by without
// checking: every row as wide as the columns, ids ascending and once each,
// the id sets made of exactly the rows, parents and clones dividing them.
std::optional<QString> data_set_problem(const AllData &data)
{
    const MachineDict &rows = data.machine_dict;
    if (rows.columns_count() != data.columns.size())
        return QStringLiteral("%1 columns named, rows of %2").arg(data.columns.size()).arg(rows.columns_count());
    for (int r = 0; r < rows.size(); ++r) {
        // Comparing neighbours is enough to prove the whole order, and with a strict comparison
        // two equal ids fail too. Row 0 has no neighbour before it.
        if (r > 0 && !code_point_less(rows.id(r - 1), rows.id(r)))
            return QStringLiteral("ids not ascending at row %1").arg(r);
        if (rows.row_of(rows.id(r)) != r)
            return QStringLiteral("row %1 cannot be found by its id").arg(r);
    }
    const SetData &sets = data.set_data;
    if (sets.all_set.size() != rows.size())
        return QStringLiteral("all_set has %1 ids for %2 rows").arg(sets.all_set.size()).arg(rows.size());
    // The counts are equal by now, so once each id of the set is found among the rows, no row can
    // be left out of the set.
    for (const QString &id : sets.all_set)
        if (!rows.contains(id))
            return QStringLiteral("all_set names %1, which has no row").arg(id);
    // The sum finds ids that are in neither set: 5 ids with 3 parents and 1 clone give 4 and fail.
    // An id in both sets could make up the number, so the loop below looks for that.
    if (sets.parent_set.size() + sets.clone_set.size() != sets.all_set.size())
        return QStringLiteral("parents and clones do not divide the ids");
    for (const QString &id : sets.clone_set)
        if (!sets.all_set.contains(id) || sets.parent_set.contains(id))
            return QStringLiteral("clone %1 is no entry or also a parent").arg(id);
    return std::nullopt;
}

// A data set read back from its own cache must be the same data set.
std::optional<QString> round_trip_problem(const AllData &data)
{
    const auto again = decode_data_set(encode_data_set(data));
    if (!again)
        return QStringLiteral("a saved data set does not read back");
    // The row counts are compared here, before the loop below uses the row numbers of one data set
    // to index the other.
    if (again->mame_version != data.mame_version || again->columns != data.columns
        || again->machine_dict.size() != data.machine_dict.size() || !(again->set_data == data.set_data)
        || !(again->dict_data == data.dict_data) || !(again->internal_index == data.internal_index))
        return QStringLiteral("a saved data set reads back different");
    for (int r = 0; r < data.machine_dict.size(); ++r)
        if (again->machine_dict.row(r) != data.machine_dict.row(r) || again->machine_dict.id(r) != data.machine_dict.id(r))
            return QStringLiteral("row %1 reads back different").arg(r);
    return std::nullopt;
}

// No data set means the reader refused the input, which is a pass. The shape is tested first, so a
// broken data set is reported as such and not as a failed reload.
std::optional<QString> checked_data_set(const std::optional<AllData> &data)
{
    if (!data)
        return std::nullopt;
    if (auto problem = data_set_problem(*data))
        return problem;
    return round_trip_problem(*data);
}

// The bytes are decoded as they came and then as with_valid_frame() returns them, so that a
// mutation refused in the first form gets a second try.
std::optional<QString> data_cache(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = input_bytes(data, size);
    if (auto problem = checked_data_set(decode_data_set(file)))
        return problem;
    return checked_data_set(decode_data_set(with_valid_frame(file)));
}

std::optional<QString> available_cache(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = input_bytes(data, size);
    for (const QByteArray &bytes : {file, with_valid_frame(file)}) {
        const auto ids = decode_id_set(bytes);
        // Both sides are optionals, so a saved set that does not read back at all also counts as
        // different.
        if (ids && decode_id_set(encode_id_set(*ids)) != ids)
            return QStringLiteral("a saved id set reads back different");
    }
    return std::nullopt;
}

// The audit file, from bytes and from a file (read block by block, summed
// on the way). Records that read must keep the promises the audit indexes
// by and read back the same once saved.
std::optional<QString> audit_records(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = input_bytes(data, size);
    const QByteArray framed = with_valid_frame(file);
    // The elements are set up from left to right, so each read_audit_cache() is done with the
    // scratch file before the next scratch_file() call writes the same name again.
    std::optional<AuditRecords> read[] = {
        decode_audit_records(file), decode_audit_records(framed),
        read_audit_cache(scratch_file(QStringLiteral("cache_audit.bin"), framed), ListKind::Mame),
        read_audit_cache(scratch_file(QStringLiteral("cache_audit.bin"), framed), ListKind::SoftwareList)};
    for (const std::optional<AuditRecords> &records : read) {
        if (!records)
            continue;
        for (int e = 0; e < records->size(); ++e) {
            const AuditEntry &entry = records->entries[static_cast<std::size_t>(e)];
            // Two entries with the same list and name would fail here: find() gives one number for
            // both, say 3, and entry 7 then does not match.
            if (records->find(records->text(entry.list), records->text(entry.name)) != e)
                return QStringLiteral("entry %1 cannot be found by its name").arg(e);
            if (records->display_name(e).isEmpty() && !records->text(entry.name).empty())
                return QStringLiteral("entry %1 has a name but no name to show").arg(e);
            records->id(e);
        }
        const QByteArray saved = encode_audit_records(*records);
        const auto again = decode_audit_records(saved);
        if (!again || encode_audit_records(*again) != saved)
            return QStringLiteral("saved audit records read back different");
    }
    return std::nullopt;
}

std::optional<QString> hide_list(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratch_file(QStringLiteral("hide_list.txt"), data, size);
    const QSet<QString> all{QStringLiteral("pacman"), QStringLiteral("nes smb"), QStringLiteral("\u00e9t\u00e9")};
    for (const QString &id : read_hide_list(path, all))
        if (!all.contains(id))
            return QStringLiteral("hides %1, which is no id").arg(id);
    return std::nullopt;
}

// The four folder-file kinds share one reader; the id-listing kinds are
// also saved by the program, and the source-file and software-list kinds
// are read through their exclusion rule.
std::optional<QString> folder_file(const std::uint8_t *data, std::size_t size)
{
    const auto file = folders_read::parse_folder_ini(input_bytes(data, size));
    if (!file)
        return std::nullopt;
    if (!file->contains(folder_settings_section) || !file->contains(root_folder_section))
        return QStringLiteral("a loaded file lacks FOLDER_SETTINGS or ROOT_FOLDER");
    const QByteArray saved = folders_save::format(*file);
    const auto again = folders_read::parse_folder_ini(saved);
    if (!again)
        return QStringLiteral("a saved folder file does not read back");
    // The input is not compared with its save, which may be laid out differently. From the first
    // save on, though, the text has to stay the same.
    if (folders_save::format(*again) != saved)
        return QStringLiteral("a saved folder file changes when saved again");
    // Gives two made-up ids for whatever name a line holds, "cps1" becoming cps1_a and cps1_b, so
    // the lines can be resolved without a loaded data set.
    const auto ids_of_name = [](const QString &name) {
        return QStringList{name + QStringLiteral("_a"), name + QStringLiteral("_b")};
    };
    for (const QStringList &lines : *file)
        ids_of_named_lists(lines, ids_of_name);
    return std::nullopt;
}

std::optional<QString> mame_list(const std::uint8_t *data, std::size_t size)
{
    return checked_data_set(xml_parse_mame::main(scratch_file(QStringLiteral("roms.xml"), data, size)));
}

std::optional<QString> software_list(const std::uint8_t *data, std::size_t size)
{
    return checked_data_set(xml_parse_sl::main(scratch_file(QStringLiteral("roms_sl.xml"), data, size)));
}

// ZIP member names, from an archive of pictures the user collected: every
// picture copied must land inside the export folder, whatever the names say.
std::optional<QString> zip_members(const std::uint8_t *data, std::size_t size)
{
    // Two levels deeper than what is watched, so a name that climbs out of
    // the export folder still lands where the check below sees it.
    const QString watched = scratch_folder() + QStringLiteral("/zip_members");
    const QString root = watched + QStringLiteral("/a/b");
    // Files left by the previous input would be taken for this one's, so the folder starts out
    // empty.
    QDir(watched).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/out"));
    const QString zip = root + QStringLiteral("/snap.zip");
    QFile file(zip);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    // Closing writes out what QFile has buffered; the copy opens the archive by its path and could
    // otherwise find it incomplete.
    file.close();

    // The ids are part of the test as well: ".." alone, or as either half of a "list name" pair,
    // would climb out if used unchanged in a path.
    const QStringList ids{QStringLiteral("pacman"), QStringLiteral(".."), QStringLiteral("nes smb"),
                          QStringLiteral("nes .."), QStringLiteral(".. x")};
    for (const ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        ConfigRecord config;
        for (const QString &type : image_types()) {
            config.set(type + QStringLiteral("_path"), ConfigValue::text(QString()));
            config.set(type + QStringLiteral(".zip_path"), ConfigValue::text(QString()));
        }
        // Set after the loop, which may have blanked this same key.
        config.set(QStringLiteral("snap.zip_path"), ConfigValue::text(zip));
        copy_extra_images(ids, kind, config, root + QStringLiteral("/out"));
    }
    QDirIterator it(watched, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The walk also lists the folders a and a/b. They pass because root begins with their
        // paths, while a stray a/x is no beginning of root and is reported.
        if (path != zip && !path.startsWith(root + QStringLiteral("/out")) && !root.startsWith(path))
            return QStringLiteral("a member was written outside the export folder: %1").arg(path);
    }
    return std::nullopt;
}

} // namespace

void add_data_targets(std::vector<FuzzTarget> &targets)
{
    // find_fuzz_target() stops at the first match, so a name used twice would hide the later
    // target.
    targets.push_back({"data_cache", data_cache});
    targets.push_back({"available_cache", available_cache});
    targets.push_back({"audit_records", audit_records});
    targets.push_back({"hide_list", hide_list});
    targets.push_back({"folder_file", folder_file});
    targets.push_back({"mame_list", mame_list});
    targets.push_back({"software_list", software_list});
    targets.push_back({"zip_members", zip_members});
}

} // namespace vexa::fuzz
