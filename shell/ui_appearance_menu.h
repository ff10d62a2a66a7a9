#pragma once

#include "shell/ui_fonts.h"

// The windows of the "UI" menu. Each opens above the main window and
// returns when the user closes it, while the rest of the program stays
// usable.
namespace vexa::ui_appearance_menu {

void theme_window();
void scaling_window();
void row_height_window();
void row_height_for_header_window();
void icon_size_window();
void font_window(ui_fonts::Role role);
void colour_window();

} // namespace vexa::ui_appearance_menu
