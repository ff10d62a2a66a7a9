#pragma once

#include "core/config_collectors.h"

#include <functional>

namespace vexa {

// Operations shared by several panes; one instance, misc_funcs().
class Misc_functions
{
public:
    ConfigCollectors &collectors() { return collectors_; }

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

    // The orderly exit on the main window's close request: save the
    // configuration (errors ignored), then close the top-level window.
    void exit_2();

    // The folder-file save command: writes the edited folder files.
    void new_func_index_popup_menu_function_save();

private:
    bool write_configure();
    ConfigCollectors collectors_;
};

Misc_functions &misc_funcs();

} // namespace vexa
