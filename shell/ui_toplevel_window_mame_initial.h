#pragma once

#include "shell/ui_first_run_window.h"

namespace vexa::ui_toplevel_window_mame_initial {

// The first-run window of the machine list: version line, then "-listxml".
class Toplevel_Window : public First_Run_Window
{
    Q_OBJECT
public:
    explicit Toplevel_Window(QWidget *parent = nullptr);

protected:
    bool new_func_run_steps() override;
};

} // namespace vexa::ui_toplevel_window_mame_initial
