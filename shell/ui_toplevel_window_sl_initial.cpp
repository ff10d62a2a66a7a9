/*
 * Runs the software-list steps of the first-run window in order, stopping at the first that fails.
 */
#include "shell/ui_toplevel_window_sl_initial.h"

#include "core/translation_ui.h"

#include <QFileInfo>

namespace vexa::ui_toplevel_window_sl_initial {

Toplevel_Window::Toplevel_Window(QWidget *parent)
    : First_Run_Window(ListKind::SoftwareList, QStringLiteral("-getsoftlist"),
                       translation(QStringLiteral("MAME 版本>=0.162 / MAME version>=0.162")), parent)
{
}

bool Toplevel_Window::new_func_run_steps()
{
    // MAME finds its hash folder relative to its own folder.
    const QFileInfo program(new_func_program());
    // A program setting that is not an existing file, such as a bare command name, gives an empty
    // working folder.
    const QString working_folder = program.isFile() ? program.absolutePath() : QString();
    return new_func_export(working_folder) && new_func_version_line(false) && new_func_parse();
}

} // namespace vexa::ui_toplevel_window_sl_initial
