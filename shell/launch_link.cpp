#include "shell/launch_link.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "gamelist/game_list_table_interface.h"
#include "launch/availability.h"
#include "launch/emulator_start.h"
#include "launch/mame_queries.h"
#include "shell/launch_window_host.h"
#include "shell/rom_audit_link.h"
#include "shell/ui_bios_chooser.h"
#include "shell/ui_command_list_window.h"
#include "widgets/event_bus.h"
#include "widgets/ui_text_window.h"
#include "widgets/use_threading.h"

#include <QWidget>

namespace vexa::launch_link {

namespace {

void start_game(const StartGameRequest &r)
{
    vexa::start_game(r.type, r.emu_number, r.id, r.other_option, r.hide, r.alt);
}

void mame_show_info(const StartGameRequest &r)
{
    const MameInfo info = mame_info(r.id, r.other_option);
    const QString title = r.other_option.isEmpty() ? QStringLiteral(" ") : r.other_option.first();
    show_text_winodw(info.error.isEmpty() ? info.lines : QStringList{info.error}, title);
}

void focus_showing_table()
{
    if (GameListTable *table = global_variable().the_showing_table)
        if (QWidget *widget = table->widget())
            widget->setFocus(Qt::OtherFocusReason);
}

} // namespace

void install()
{
    launch_window_host::install();
    rom_audit_link::install();
    Misc_functions &misc = misc_funcs();
    misc.start_game = start_game;
    misc.mame_show_info = mame_show_info;
    misc.show_command_list = [] { vexa::show_command_list(); };
    misc.show_bios_chooser = [] { vexa::show_bios_chooser(); };
    misc.background_job_runner = use_threading;
    misc.focus_showing_table = focus_showing_table;
}

void gamelist_available_refresh(bool merged)
{
    scan_available_gamelist(merged);
    if (QWidget *root = global_variable().root_window.data())
        event_bus().post(QString::fromLatin1(events::RequestForAvailableGameList), root);
}

void gamelist_available_refresh_2()
{
    gamelist_available_refresh(true);
}

} // namespace vexa::launch_link
