#pragma once

#include "core/config_collectors.h"

#include <functional>

namespace vexa {

struct StartGameRequest;

// Operations shared by several panes; one instance, misc_funcs().
class Misc_functions
{
public:
    ConfigCollectors &collectors() { return collectors_; }

    // Every save below writes nothing, and says false, once this is set:
    // start-up sets it when the configuration file could not be read nor
    // kept aside, so that nothing writes over what the user wrote.
    void forbid_configure_writes(bool forbidden = true) { configure_writes_forbidden_ = forbidden; }
    bool configure_writes_forbidden() const { return configure_writes_forbidden_; }

    // Writes the live configuration as it stands (used once, right after the
    // first run, before any widget exists).
    bool save_user_configure_just_after_initial();
    // Collects the values held by widgets, then writes.
    bool save_user_configure();
    bool save_user_configure_with_window_size();
    bool save_user_configure_with_window_size_and_position();

    // The interface-language window; returns when it closes. The choice is
    // stored in the configuration and takes effect at the next start.
    void ui_select_translation();
    // The game-name translation window; returns when it closes.
    void gamelist_reload_translation();

    // Redraws the table being shown after the data set's values changed
    // (a game-name translation was applied). Set by whoever builds the
    // tables; empty until then.
    std::function<void()> redraw_showing_table;
    // Gives the keyboard focus to the table being shown (after an emulator
    // ended and the main window came back). Set with the tables.
    std::function<void()> focus_showing_table;

    // Operations of panes built by later modules, reached by the main
    // window. Each stays empty until its provider sets it; an empty one
    // does nothing.
    // <<StartGame>>: start the entry in MAME or in a configured emulator.
    std::function<void(const StartGameRequest &)> start_game;
    // <<MameShowInfo>>: run MAME with an information option, show its output.
    std::function<void(const StartGameRequest &)> mame_show_info;
    // F1: the window of emulator command files for the current entry.
    std::function<void()> show_command_list;
    // Ctrl+B (machine list only): the BIOS chooser for the current entry.
    std::function<void()> show_bios_chooser;
    // Row menu "ROM 校验报告": the last ROM audit's report of the current
    // entry.
    std::function<void()> show_audit_report;
    // After assembly: row heights, icon width, the five fonts and, when
    // use_colour_flag asks for them, the user colours.
    std::function<void()> apply_appearance;

    // Runs a long job on a worker thread behind the input-blocking progress
    // bar and returns when it has ended (the contract of widgets/use_threading,
    // which the main window installs as background_job_runner). Until a
    // runner is installed the job runs right here, on the caller's thread.
    void use_threading(std::function<void()> job);
    std::function<void(std::function<void()>)> background_job_runner;

    // Hides and destroys the top-level window, which ends the program's
    // main loop; set by whoever makes that window. Empty: nothing to close.
    std::function<void()> close_top_level_window;

    // The orderly exit on the main window's close request: save the
    // configuration (errors ignored), then close the top-level window.
    void exit_2();

    // Ends the program (status 0) right after the data cache was rewritten
    // or deleted, without the configuration save of the orderly exit, so
    // that the next start reads the new cache. When end_process_hook is
    // set it is called instead (tests).
    void exit_after_data_change();
    std::function<void()> end_process_hook;

    // The folder-file save command: writes the edited folder files.
    void new_func_index_popup_menu_function_save();

private:
    bool write_configure();
    ConfigCollectors collectors_;
    bool configure_writes_forbidden_ = false;
};

Misc_functions &misc_funcs();

} // namespace vexa
