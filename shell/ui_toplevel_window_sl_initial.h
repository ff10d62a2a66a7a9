#pragma once

#include "shell/ui_first_run_window.h"

namespace vexa::ui_toplevel_window_sl_initial {

// The first-run window of the software lists: "-getsoftlist" run in MAME's
// own folder, then the version line.
class Toplevel_Window : public First_Run_Window
{
    Q_OBJECT
public:
    explicit Toplevel_Window(QWidget *parent = nullptr);

protected:
    bool new_func_run_steps() override;
};

} // namespace vexa::ui_toplevel_window_sl_initial
