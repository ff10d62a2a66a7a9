#pragma once

#include "core/read_user_config.h"
#include "widgets/font_setting.h"

#include <QFont>

namespace vexa::ui_fonts {

// The five font roles. Each is one setting shared by every widget of the
// role, so changing it changes all of them at once.
enum class Role { Gamelist, GamelistHeader, Text, Text2, Others };
inline constexpr Role all_roles[] = {Role::Gamelist, Role::GamelistHeader, Role::Text, Role::Text2, Role::Others};

// The role's menu label, which is also its font window's title
// (untranslated).
const char *role_title(Role role);

// Start-up, right after the application object exists and before any
// window is built: remembers the standard fonts as the system gives them,
// stores the screen's own pixels per point in tk_scaling_number_0 and,
// when `pixels_per_point` is above 0, draws the standard fonts at that
// scaling, so every widget built afterwards is sized for it.
void apply_scaling(double pixels_per_point);

// The pixels per point fonts are drawn at (0: the screen's own).
double pixels_per_point();

// Creates the five roles from the configuration (an uninstalled family or
// a size of 0 takes the standard font's) and applies them.
void font_initial();

FontSetting setting(Role role);
// The font drawn for the role now.
QFont font(Role role);

// Gives the role another setting and applies it at once.
void set_font(Role role, const FontSetting &setting);

// Applies a role, or all of them, to the widgets that exist now: the
// tables' rows and headers, the trees, the extra panel's two text viewers,
// and the program's default font for everything else.
void apply(Role role);
void apply_all();

// Before every save: each role's family and size, as the fonts give them,
// into its two keys.
void for_save_font(ConfigRecord &record);

} // namespace vexa::ui_fonts
