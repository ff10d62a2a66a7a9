/*
 * Creates a new Gamelist_Translation_Window at each call and waits while it is shown, keeping none
 * for reuse.
 */
#include "core/misc_functions.h"
#include "shell/ui_gamelist_translation_window.h"
#include "widgets/ui_secondary_window.h"

namespace vexa {

void Misc_functions::gamelist_reload_translation()
{
    secondary_window::Owned<Gamelist_Translation_Window> window(secondary_window::owner());
    secondary_window::show_and_wait(window.get());
}

} // namespace vexa
