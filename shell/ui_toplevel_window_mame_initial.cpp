#include "shell/ui_toplevel_window_mame_initial.h"

#include "core/translation_ui.h"

namespace vexa::ui_toplevel_window_mame_initial {

Toplevel_Window::Toplevel_Window(QWidget *parent)
    : First_Run_Window(ListKind::Mame, QStringLiteral("-listxml"),
                       translation(QStringLiteral("MAME 版本>=0.84 / MAME version>=0.84")), parent)
{
}

bool Toplevel_Window::new_func_run_steps()
{
    // The version line first: it also tells at once whether MAME runs at all.
    return new_func_version_line(true) && new_func_export(QString()) && new_func_parse();
}

} // namespace vexa::ui_toplevel_window_mame_initial
