/*
 * Fills the hooks of Misc_functions with the launching operations and runs the availability scan
 * with its report box. The hooks are set in install, so it has to run before they are used. A scan
 * goes to the report first, and only one that was carried out posts the event for the new list.
 */
#include "shell/launch_link.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "gamelist/game_list_table_interface.h"
#include "launch/availability.h"
#include "launch/emulator_start.h"
#include "launch/mame_queries.h"
#include "shell/launch_window_host.h"
#include "shell/rom_audit_link.h"
#include "shell/ui_bios_chooser.h"
#include "shell/ui_command_list_window.h"
#include "widgets/event_bus.h"
#include "widgets/notice_box.h"
#include "widgets/ui_text_window.h"
#include "widgets/use_threading.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace vexa::launch_link {

namespace {

// Unpacks the request for the launching function of the same name in the enclosing namespace.
void start_game(const StartGameRequest &r)
{
    vexa::start_game(r.type, r.emu_number, r.id, r.other_option, r.hide, r.alt);
}

void mame_show_info(const StartGameRequest &r)
{
    // An error takes the place of the output in the same window. The title is the first option,
    // such as "-listxml", or a single space when there is none.
    const MameInfo info = mame_info(r.id, r.other_option);
    const QString title = r.other_option.isEmpty() ? QStringLiteral(" ") : r.other_option.first();
    show_text_winodw(info.error.isEmpty() ? info.lines : QStringList{info.error}, title);
}

// What a scan found and where it looked, or why it did not look. A scan
// run again replaces the text of its box instead of stacking another.
void show_scan_outcome(const AvailabilityScan &scan)
{
    const QString title = translation(QStringLiteral("拥有列表"));
    QString text;
    if (!scan.done) {
        text = translation(QStringLiteral("没有扫描 ROM 目录，拥有列表保持不变：")) + QLatin1Char('\n') + scan.error;
    } else {
        text = translation(QStringLiteral("找到 %1 个拥有的条目。")).arg(scan.found) + QStringLiteral("\n\n")
               + translation(QStringLiteral("搜索过的 ROM 目录（MAME 的 rompath）："));
        for (const QString &folder : scan.folders) {
            text += QLatin1Char('\n') + QDir::toNativeSeparators(folder);
            // Folders that do not exist are listed too, with a mark, so a wrong entry in the
            // rompath can be spotted.
            if (!QFileInfo(folder).isDir())
                text += translation(QStringLiteral("（不存在）"));
        }
        if (scan.folders.isEmpty())
            text += QLatin1Char('\n') + translation(QStringLiteral("（rompath 中没有一个存在的目录）"));
    }
    const QMessageBox::Icon icon = scan.done ? QMessageBox::Information : QMessageBox::Warning;
    const QString name = QStringLiteral("scan_outcome");
    // The box is found by its object name; a hidden one is passed over and a new box made. Icon
    // and text are both replaced, since a failed scan may follow a good one, while the title is
    // the same for both.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (box && box->objectName() == name && box->isVisible()) {
            box->setIcon(icon);
            box->setText(text);
            present_notice_box(box);
            return;
        }
    }
    show_notice_box(icon, title, text, name);
}

// Does nothing while no table is showing or the table has no widget.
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
    // The window host calls this after an emulator run, when the main window comes back with no
    // other window beside it.
    misc.focus_showing_table = focus_showing_table;
}

void gamelist_available_refresh(bool merged)
{
    const AvailabilityScan scan = scan_available_gamelist(merged);
    show_scan_outcome(scan);
    // Without a scan the available list is unchanged, so nobody is asked to show it again.
    if (!scan.done)
        return;
    if (QWidget *root = global_variable().root_window.data())
        event_bus().post(QString::fromLatin1(events::RequestForAvailableGameList), root);
}

void gamelist_available_refresh_2()
{
    gamelist_available_refresh(true);
}

} // namespace vexa::launch_link
