/*
 * Chooses between the machine and the software readers by list kind and passes the lines either
 * one finds to the same block extraction, so the kinds differ only in how an entry is located.
 */
#include "extradata/extra_history_dat.h"

#include "extradata/extra_dat_entry.h"

namespace vexa::extra_history_dat {

std::optional<QStringList> get_content_by_file_name(const QString &path, const QString &id, ListKind kind)
{
    const std::optional<dat::Lines> lines = kind == ListKind::Mame
                                                ? dat::scan_machine_entry(path, id, dat::Scan_stop::End_line)
                                                : dat::scan_software_entry(path, id);
    return lines ? dat::bio_block(*lines) : std::nullopt;
}

std::optional<QStringList> get_content_by_file_name_by_index(const QString &path, const QString &id,
                                                            qint64 position, ListKind kind)
{
    const std::optional<dat::Lines> lines = kind == ListKind::Mame ? dat::read_machine_entry_at(path, id, position)
                                                                   : dat::read_software_entry_at(path, id, position);
    return lines ? dat::bio_block(*lines) : std::nullopt;
}

// An index holds the positions of one kind only, so a position taken from it must go to
// get_content_by_file_name_by_index with the same kind, which picks the matching reader.
std::optional<DocumentIndex> get_index(const QString &path, ListKind kind)
{
    return kind == ListKind::Mame ? dat::build_machine_index(path) : dat::build_software_index(path);
}

} // namespace vexa::extra_history_dat
