/*
 * Gives the text blocks of one machine's entry, found either by a scan or at a position the caller
 * already has; both routes hand the entry's lines to the same extraction, and an entry not found
 * gives nothing.
 */
#include "extradata/extra_gameinit_dat.h"

#include "extradata/extra_dat_entry.h"

namespace vexa::extra_gameinit_dat {

std::optional<QStringList> get_content_by_file_name(const QString &path, const QString &id)
{
    const std::optional<dat::Lines> lines = dat::scan_machine_entry(path, id, dat::Scan_stop::End_line);
    return lines ? dat::all_mame_blocks(*lines) : std::nullopt;
}

std::optional<QStringList> get_content_by_file_name_use_index(const QString &path, const QString &id,
                                                             qint64 position)
{
    const std::optional<dat::Lines> lines = dat::read_machine_entry_at(path, id, position);
    return lines ? dat::all_mame_blocks(*lines) : std::nullopt;
}

} // namespace vexa::extra_gameinit_dat
