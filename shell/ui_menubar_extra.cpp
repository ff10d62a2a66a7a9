// The "周边" menu of the menu bar: the extra panel's switches, the delay
// window, the document index build, the symbol table of the move lists and
// the picture copy.

#include "shell/ui_menubar.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "extra/ui_extra_command_window.h"
#include "shell/ui_extra_delay_window.h"
#include "shell/ui_menu_checks.h"
#include "shell/ui_secondary_window.h"

#include <QEventLoop>
#include <QMenu>

namespace vexa {

void MenuBar::build_extra_menu()
{
    menu_extra_ = add_menu(translation(QStringLiteral("周边")));
    QMenu *menu = menu_extra_;
    add_number_check(menu, translation(QStringLiteral("周边延迟显示")), "extra_delay_time_use_flag", 1);
    menu->addAction(translation(QStringLiteral("周边延迟时间设置")), this,
                    [] { new_func_menu_call_back_set_extra_delay_time(); });
    menu->addSeparator();
    add_number_check(menu, translation(QStringLiteral("图片，使用 zip 压缩包时，仍然优先搜索普通文件")),
                     "extra_image_search_file_first", 1);
    menu->addSeparator();
    if (global_variable().is_mame()) {
        menu->addAction(translation(QStringLiteral("周边文档，出招表，文字替换内容检查")), this,
                        [] { window_for_extra_command_character(); });
        menu->addSeparator();
    }
    add_number_check(menu, translation(QStringLiteral("周边图片一，使用 4:3 或 3:4 的比例（仅适用于一部分游戏）")),
                     "extra_image_keep_aspect_ratio", 0);
    add_number_check(menu, translation(QStringLiteral("周边图片二，使用 4:3 或 3:4 的比例（仅适用于一部分游戏）")),
                     "extra_image_keep_aspect_ratio_2", 0);
    menu->addSeparator();
}

void MenuBar::new_func_menu_call_back_set_extra_delay_time()
{
    Extra_delay_window window(secondary_window::owner());
    QEventLoop loop;
    connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();
}

} // namespace vexa
