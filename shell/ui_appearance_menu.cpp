#include "shell/ui_appearance_menu.h"

#include "shell/ui_colour_window.h"
#include "shell/ui_font_window.h"
#include "shell/ui_row_height_window.h"
#include "shell/ui_scaling_window.h"
#include "shell/ui_theme_window.h"
#include "widgets/ui_secondary_window.h"

#include <QPointer>

namespace vexa::ui_appearance_menu {

namespace {

// The window belongs to the main window, which may be gone with it when
// the program ends during the wait: it is then not deleted twice.
template <typename Window, typename... Args>
void open(Args... args)
{
    QPointer<Window> window = new Window(args..., secondary_window::owner());
    secondary_window::show_and_wait(window);
    delete window.data();
}

} // namespace

void theme_window()
{
    open<Theme_Window>();
}

void scaling_window()
{
    open<Scaling_Window>();
}

void row_height_window()
{
    open<Row_Height_Window>(Row_Height_Window::Which::Rows);
}

void row_height_for_header_window()
{
    open<Row_Height_Window>(Row_Height_Window::Which::Header);
}

void icon_size_window()
{
    open<Icon_Size_Window>();
}

void font_window(ui_fonts::Role role)
{
    open<Font_Window>(role);
}

void colour_window()
{
    open<Colour_Window>();
}

} // namespace vexa::ui_appearance_menu
