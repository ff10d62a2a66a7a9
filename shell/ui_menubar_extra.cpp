// The "周边" menu of the menu bar: the extra panel's switches, the delay
// window, the document index build, the symbol table of the move lists and
// the picture copy.

#include "shell/ui_menubar.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "data/copy_extra_images.h"
#include "data/index_queries.h"
#include "extra/ui_extra_command_window.h"
#include "extradata/extra_docs_make_index.h"
#include "gamelist/game_list_table_interface.h"
#include "listmodel/data_holder_3.h"
#include "shell/ui_extra_delay_window.h"
#include "shell/ui_menu_checks.h"
#include "widgets/notice_box.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>
#include <QMenu>

namespace vexa {

namespace {

// A document that cannot be read or parsed ends the build: the user learns
// which one, why, and which indexes were built before it.
void tell_when_index_build_failed(const Document_index_build &build)
{
    // An empty failed_type stands for a build that ran to its end; success is passed over in
    // silence here.
    if (build.failed_type.isEmpty())
        return;
    // The configuration key is the document's type plus "_path", so a failure in "history.xml"
    // looks up "history.xml_path", a key the path window also edits. The user thus sees the
    // location as it is configured now.
    const QString path = global_variable().user_configure_data.path(build.failed_type + QStringLiteral("_path"));
    QString text = translation(QStringLiteral("周边文档的目录没有建完，这个文档无法读取：")) + QLatin1Char('\n')
                   + build.failed_type + QStringLiteral("  ") + QDir::toNativeSeparators(path) + QLatin1Char('\n')
                   + build.error + QStringLiteral("\n\n")
                   + translation(QStringLiteral("它和排在它后面的文档没有建目录。"));
    // Skipped when the very first document failed, since the line would then name no index at all.
    if (!build.built.isEmpty()) {
        QStringList built;
        for (const Document_index_build::Built &done : build.built)
            built << done.type;
        text += QLatin1Char('\n') + translation(QStringLiteral("已建好目录：")) + built.join(QStringLiteral(", "));
    }
    show_notice_box(QMessageBox::Warning, translation(QStringLiteral("周边文档，建目录加速")), text);
}

} // namespace

// Entries appear in the order they are added here. The check entries are tied to a configuration
// key by name, while the others run a function when triggered.
void MenuBar::build_extra_menu()
{
    menu_extra_ = add_menu(translation(QStringLiteral("周边")));
    QMenu *menu = menu_extra_;
    add_number_check(menu, translation(QStringLiteral("周边延迟显示")), "extra_delay_time_use_flag");
    menu->addAction(translation(QStringLiteral("周边延迟时间设置")), this,
                    [] { new_func_menu_call_back_set_extra_delay_time(); });
    menu->addSeparator();
    add_number_check(menu, translation(QStringLiteral("图片，使用 zip 压缩包时，仍然优先搜索普通文件")),
                     "extra_image_search_file_first");
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("周边文档，建目录加速")), this,
                    [] { tell_when_index_build_failed(extra_docs_make_index()); });
    menu->addSeparator();
    // Asked once, while the menu is being built, so the entry does not come or go when the list
    // changes afterwards.
    if (global_variable().is_mame()) {
        menu->addAction(translation(QStringLiteral("周边文档，出招表，文字替换内容检查")), this,
                        [] { window_for_extra_command_character(); });
        menu->addSeparator();
    }
    add_number_check(menu, translation(QStringLiteral("周边图片一，使用 4:3 或 3:4 的比例（仅适用于一部分游戏）")),
                     "extra_image_keep_aspect_ratio");
    add_number_check(menu, translation(QStringLiteral("周边图片二，使用 4:3 或 3:4 的比例（仅适用于一部分游戏）")),
                     "extra_image_keep_aspect_ratio_2");
    menu->addSeparator();
    menu->addAction(translation(QStringLiteral("提取图片（仅当前列表）")), this,
                    [this] { new_func_menu_call_back_extra_image_copy(this); });
    menu->addSeparator();
}

void MenuBar::new_func_menu_call_back_set_extra_delay_time()
{
    Extra_delay_window window(secondary_window::owner());
    // The window lives on the stack and is destroyed when this function ends, so the call has to
    // block until the user has closed it.
    secondary_window::show_and_wait(&window);
}

void MenuBar::new_func_menu_call_back_extra_image_copy(QWidget *parent)
{
    const QString out = filepath::out_folder();
    QString question;
    for (const QString &line : {translation(QStringLiteral("复制图片")), translation(QStringLiteral("范围：仅当前列表")),
                                translation(QStringLiteral("复制到：")) + out,
                                translation(QStringLiteral("如果此文件夹已有其它文件，复制前最好手动清空此文件夹"))})
        question += line + QLatin1Char('\n');
    if (!message_box::question(parent, translation(QStringLiteral("提取图片（仅当前列表）")), question))
        return;
    GlobalVariable &gv = global_variable();
    // With no table showing, a null data holder is passed on. Both a missing result and an empty
    // list end the function without a message, although the user has already confirmed.
    const std::optional<QStringList> ids = get_games_id_of_current_list(
        gv.the_showing_table ? gv.the_showing_table->new_var_data_holder() : nullptr);
    if (!ids || ids->isEmpty())
        return;
    // The list kind and the whole configuration are copied before the work starts, so the copying
    // uses one fixed state even if the live values change while it runs.
    const ListKind kind = gv.gamelist_type;
    const ConfigRecord config = gv.user_configure_data;
    CopyImagesResult result;
    // The lambda holds references to this function's locals, and result is read on the next line,
    // so this relies on use_threading returning only after the work is over.
    misc_funcs().use_threading([&] { result = copy_extra_images(*ids, kind, config, out); });
    // Only a stopped run is reported; one that finishes shows no message from here.
    if (result.stopped)
        message_box::warning(parent, translation(QStringLiteral("错误")), result.error);
}

} // namespace vexa
