/*
 * Offers the kinds that the loaded data set and list type provide as boxes, checked from the
 * filter now in force. Confirming replaces the list of chosen kinds, derives the set of filtered
 * entries from it and then asks for the shown list again. Nothing is written to the configuration.
 */
#include "gamelist/ui_small_window_global_filter.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "data/list_filters.h"
#include "gamelist/ui_small_windows.h"

#include <QSizeGrip>
#include <QVBoxLayout>

namespace vexa {

namespace {

// The map holds source text and the translation is done on each call. A key that is not in the map
// is shown as it stands.
QString label_of(const QString &key)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("parent"), translation_noop(QStringLiteral("主版"))},
        {QStringLiteral("clone"), translation_noop(QStringLiteral("克隆版"))},
        {QStringLiteral("driver status good"), translation_noop(QStringLiteral("模拟状态 good"))},
        {QStringLiteral("driver status imperfect"), translation_noop(QStringLiteral("模拟状态 imperfect"))},
        {QStringLiteral("driver status preliminary"), translation_noop(QStringLiteral("模拟状态 preliminary"))}};
    const auto label = labels.constFind(key);
    return label == labels.cend() ? key : translation(*label);
}

} // namespace

Window_For_Gamelist_Filter::Window_For_Gamelist_Filter(QWidget *parent)
    : Check_Box_Window(translation(QStringLiteral("全局过滤")), parent)
{
    const GlobalVariable &gv = global_variable();
    add_confirm_button(translation(QStringLiteral("确认")));
    add_label(translation(QStringLiteral("选择不想显示的种类")));
    add_label(translation(QStringLiteral("有些种类，一起选，可能游戏列表就空了")));
    add_label(translation(QStringLiteral("程序关闭后，此选项不会被保存")));
    add_box_list();
    if (gv.all_data)
        for (const QString &key : global_filter_offered_keys(*gv.all_data, gv.gamelist_type))
            add_box(key, label_of(key), gv.filter_list.contains(key));
    // The grip is placed in the layout, in the bottom right corner, and the dialog's built-in one
    // is switched off in its favour.
    main_layout()->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);
    setSizeGripEnabled(false);
}

void Window_For_Gamelist_Filter::new_func_confirm()
{
    GlobalVariable &gv = global_variable();
    const QStringList checked = checked_keys();
    // The whole list is replaced, so a kind that was chosen earlier but has no box now drops out.
    gv.filter_list = checked;
    if (gv.all_data)
        gv.filter_set = global_filter_set(QSet<QString>(checked.cbegin(), checked.cend()), *gv.all_data,
                                          gv.all_hide_list);
    small_windows::request_for_index_info(false);
    close();
}

} // namespace vexa
