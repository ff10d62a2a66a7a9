#include "launch/availability.h"

#include "core/background_job.h"
#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "data/data_cache.h"
#include "data/startup_load.h"
#include "launch/mame_path.h"
#include "launch/mame_queries.h"
#include "launch/rom_scan.h"

#include <QDir>

namespace vexa {

void set_available_gamelist(const QSet<QString> &ids, bool save)
{
    GlobalVariable &gv = global_variable();
    QSet<QString> unavailable;
    if (gv.all_data)
        unavailable = ids_not_in(gv.set_data().all_set, ids);
    // Both replaced together: no redraw sees one new and one old.
    gv.available_set = ids;
    gv.unavailable_set = std::move(unavailable);
    if (save)
        save_available_cache(gv.available_set, filepath::cache_available(gv.gamelist_type));
}

void initial_available_filter_set()
{
    GlobalVariable &gv = global_variable();
    gv.available_filter_set.clear();
    if (gv.all_data)
        gv.available_filter_set = ids_of_internal_categories(
            gv.internal_index(), gv.user_configure_data.items(QStringLiteral("filter")));
}

QStringList get_roms_folder_list(QString *why)
{
    const QString rompath = get_rompath_from_command_line(why);
    return roms_folder_list(rompath, get_mame_path_and_working_directory().working_folder, QDir::currentPath());
}

QSet<QString> get_files_names_in_rompath(bool merged, const std::optional<QStringList> &folders)
{
    const GlobalVariable &gv = global_variable();
    return scan_machine_folders(folders ? *folders : get_roms_folder_list(), gv.set_data(), gv.dict_data(), merged);
}

QSet<QString> get_files_names_in_rompath_sl(bool merged, const std::optional<QStringList> &folders)
{
    const GlobalVariable &gv = global_variable();
    return scan_software_folders(folders ? *folders : get_roms_folder_list(), gv.set_data(), gv.dict_data(),
                                 merged);
}

AvailabilityScan scan_available_gamelist(bool merged)
{
    AvailabilityScan outcome;
    const QString rompath = get_rompath_from_command_line(&outcome.error);
    const GlobalVariable &gv = global_variable();
    if (rompath.isEmpty() || !gv.all_data)
        return outcome;
    const QStringList folders =
        roms_folder_list(rompath, get_mame_path_and_working_directory().working_folder, QDir::currentPath());
    // The worker reads only the data set, which nothing changes while the
    // GUI thread waits for it, and fills its own set.
    const SetData *sets = &gv.set_data();
    const DictData *dicts = &gv.dict_data();
    const bool mame = gv.is_mame();
    QSet<QString> found;
    const auto scan = [&] {
        found = mame ? scan_machine_folders(folders, *sets, *dicts, merged)
                     : scan_software_folders(folders, *sets, *dicts, merged);
    };
    // The scan always runs on a worker: behind the progress bar once the
    // windows have installed their runner, else on a thread of its own.
    if (misc_funcs().background_job_runner)
        misc_funcs().use_threading(scan);
    else
        run_job_and_wait(scan);
    set_available_gamelist(found, true);
    outcome.done = true;
    outcome.folders = folders;
    outcome.found = found.size();
    return outcome;
}

} // namespace vexa
