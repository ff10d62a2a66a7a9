/*
 * Fetches the text of a machine or source file entry, by a scan or at a position, through one
 * shared block extraction, and builds the index that supplies such positions.
 */
#include "extradata/extra_mameinfo_dat.h"

#include "extradata/extra_dat_entry.h"

namespace vexa::extra_mameinfo_dat {

std::optional<QStringList> get_content_by_file_name(const QString &path, const QString &key)
{
    const std::optional<dat::Lines> lines = dat::scan_machine_entry(path, key, dat::Scan_stop::End_line);
    return lines ? dat::mame_or_drv_block(*lines) : std::nullopt;
}

std::optional<QStringList> get_content_by_file_name_by_index(const QString &path, const QString &key,
                                                            qint64 position)
{
    const std::optional<dat::Lines> lines = dat::read_machine_entry_at(path, key, position);
    return lines ? dat::mame_or_drv_block(*lines) : std::nullopt;
}

std::optional<DocumentIndex> get_index(const QString &path)
{
    // Source file names need no index of their own, since their entries have the same "$info="
    // headers as machines.
    return dat::build_machine_index(path);
}

} // namespace vexa::extra_mameinfo_dat
