/*
 * Saves the live configuration, ends the program and runs long jobs on behalf of several panes.
 * The saves all end in write_configure; those made while widgets exist first let the collectors
 * copy widget values into the global record. Closing the window and running background jobs go
 * through hooks that other code installs, with a fallback or nothing done while a hook is empty.
 */
#include "core/misc_functions.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
// The shared operations object carries the folder-file save command, whose
// writer lives with the folder files in the data room.
#include "data/folders_save.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace vexa {

bool Misc_functions::write_configure()
{
    // Refusing here covers every save, since each one writes through this method; the collecting
    // saves have still updated the live record by then.
    if (configure_writes_forbidden_)
        return false;
    GlobalVariable &gv = global_variable();
    return write_ini(filepath::config_file(gv.gamelist_type), gv.user_configure_data,
                     gv.user_configure_data_order);
}

bool Misc_functions::save_user_configure_just_after_initial()
{
    return write_configure();
}

bool Misc_functions::save_user_configure()
{
    ConfigRecord &record = global_variable().user_configure_data;
    for (CollectStep step : {CollectStep::ColumnWidths, CollectStep::ExtraTab, CollectStep::ImageZipSwitches,
                             CollectStep::TextIndexSwitches, CollectStep::Choosers, CollectStep::Fonts,
                             CollectStep::TableSelection, CollectStep::IndexChosen})
        collectors_.run(step, record);
    return write_configure();
}

bool Misc_functions::save_user_configure_with_window_size()
{
    // The window values go into the same live record first; save_user_configure then collects the
    // rest and writes once.
    ConfigRecord &record = global_variable().user_configure_data;
    collectors_.run(CollectStep::WindowSize, record);
    collectors_.run(CollectStep::Dividers, record);
    return save_user_configure();
}

bool Misc_functions::save_user_configure_with_window_size_and_position()
{
    ConfigRecord &record = global_variable().user_configure_data;
    collectors_.run(CollectStep::WindowGeometry, record);
    collectors_.run(CollectStep::Dividers, record);
    return save_user_configure();
}

void Misc_functions::exit_2()
{
    // Saving comes before closing because the collectors read widgets that closing destroys. A
    // failed save does not stop the exit.
    save_user_configure();
    if (close_top_level_window)
        close_top_level_window();
    QCoreApplication::exit(0);
}

void Misc_functions::exit_after_data_change()
{
    if (end_process_hook) {
        end_process_hook();
        return;
    }
    if (close_top_level_window)
        close_top_level_window();
    QCoreApplication::exit(0);
}

void Misc_functions::use_threading(std::function<void()> job)
{
    if (background_job_runner) {
        background_job_runner(std::move(job));
        return;
    }
    // With no runner the job runs on the caller's thread, so its exceptions are caught and printed
    // here instead of reaching the caller.
    try {
        if (job)
            job();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "background job failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "background job failed\n");
    }
}

void Misc_functions::new_func_index_popup_menu_function_save()
{
    folders_save::save_edited_files(global_variable());
}

Misc_functions &misc_funcs()
{
    static Misc_functions instance;
    return instance;
}

} // namespace vexa
