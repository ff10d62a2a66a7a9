/*
 * Lists what the derived window's function says may be deleted, and on "OK" passes the checked
 * keys to its new_func_slimmed(). The result goes to the cache file and the running data set is
 * left as it was, so the program exits once the write has succeeded.
 */
#include "gamelist/ui_small_window_slim_data.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "data/data_cache.h"
#include "widgets/ui_message_box.h"

#include <QDir>
#include <QVBoxLayout>

namespace vexa {

// The two functions come in as plain pointers, since a virtual call from this constructor would
// not reach the derived class.
Slim_Data_Window::Slim_Data_Window(const QString &title, const QStringList &warning_lines, Deletable deletable,
                                   Display_Name display_name, QWidget *parent)
    : Check_Box_Window(title, parent)
{
    const GlobalVariable &gv = global_variable();
    const QStringList keys = gv.all_data ? deletable(*gv.all_data) : QStringList();
    add_confirm_button(QStringLiteral("OK"));
    QStringList lines;
    for (const QString &line : warning_lines)
        lines << translation(line);
    add_label(lines.join(QStringLiteral("\n\n")));
    add_separator();
    // With no boxes nothing can be checked, so "OK" then just closes the window.
    if (keys.isEmpty()) {
        add_label(translation(QStringLiteral("已经没有项目可以删了")));
        main_layout()->addStretch(1);
        return;
    }
    for (const QString &key : keys)
        add_box(key, display_name(gv.gamelist_type, key), false);
}

void Slim_Data_Window::new_func_confirm()
{
    const QStringList checked = checked_keys();
    GlobalVariable &gv = global_variable();
    if (checked.isEmpty() || !gv.all_data) {
        close();
        return;
    }
    const QString cache = filepath::cache_data(gv.gamelist_type);
    // On failure the window stays open with its boxes still checked.
    if (!save_data_cache(new_func_slimmed(*gv.all_data, checked), cache)) {
        message_box::error(this, translation(QStringLiteral("错误")),
                           translation(QStringLiteral("保存缓存文件，出错：")) + QDir::toNativeSeparators(cache));
        return;
    }
    close();
    misc_funcs().exit_after_data_change();
}

} // namespace vexa
