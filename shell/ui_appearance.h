#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vexa::ui_appearance {

// The configured row heights and icon width, given to the three tables
// (and the row height to the trees); a height of 0 keeps the defaults.
void use_user_configure_row_height();
void use_user_configure_row_height_for_header();
void use_user_configure_icon_width();

// The five user colours, each applied when it is set and names a colour:
// to the program's palette, the tables, the text viewers and the pane
// dividers. Only the built-in looks take them; an additional theme has
// its own colours and nothing changes.
void use_user_configure_colours();

// Start-up, before the main window is built: the five fonts and, when
// use_colour_flag asks for them, the user colours, as the program's
// defaults, so the windows are built in them at once.
void apply_before_windows();

// Start-up, once the main window is built (the apply_appearance hook): row
// heights, icon width, the fonts, then the colours (the user's when
// use_colour_flag asks for them; with an additional theme, the theme's
// own item colours) for the tables and the panes.
void apply_after_assembly();

// The colour a colour key holds, when it names one.
std::optional<QColor> configured_colour(const QString &key);

} // namespace vexa::ui_appearance
