/*
 * Asks MAME for the BIOS sets of one entry and lets the user start that entry with a chosen set.
 * The query comes first: a failed or empty answer ends in a notice box before a window is built.
 * Otherwise each name becomes a tree row, and the row's text is what MAME later receives behind
 * "-bios". The function then blocks until the window is closed and disposes of it itself.
 */
#include "shell/ui_bios_chooser.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "launch/emulator_start.h"
#include "launch/mame_queries.h"
#include "shell/ui_launch_list_window.h"
#include "widgets/notice_box.h"
#include "widgets/ui__treeview_with_scrollbar_with_sizegrip.h"
#include "widgets/ui_secondary_window.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTreeWidget>

namespace vexa {

void show_bios_chooser_for(const QString &id)
{
    const QString note = translation(QStringLiteral("BIOS 选择，仅部分游戏适用"));
    QString why;
    const std::optional<QStringList> bios_sets = get_bios_list(id, QString(), QString(), &why);
    if (!bios_sets) {
        show_notice_box(QMessageBox::Warning, note,
                        translation(QStringLiteral("没有得到 %1 的 BIOS 列表：")).arg(id) + QLatin1Char('\n') + why);
        return;
    }
    // An empty chooser would look broken: say that there is nothing to choose.
    if (bios_sets->isEmpty()) {
        show_notice_box(QMessageBox::Information, note,
                        translation(QStringLiteral("%1 没有可选的 BIOS，直接启动即可")).arg(id));
        return;
    }

    auto *window = new Launch_List_Window(secondary_window::owner());
    window->setObjectName(QStringLiteral("bios_chooser"));
    window->setWindowTitle(id + QStringLiteral(" - ") + note);
    window->resize(500, 400);
    auto *layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new Treeview_with_scrollbar_with_sizegrip(window);
    QTreeWidget *tree = list->new_ui_tree();
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    for (const QString &name : *bios_sets)
        new QTreeWidgetItem(tree, QStringList{name});
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    // The handler keeps its own copy of id. A row "euro" leads to the arguments "-bios", "euro",
    // so the row text must stay the bare set name.
    window->bind_start(tree, [id](QTreeWidgetItem *item, bool hide) {
        call_mame(id, {QStringLiteral("-bios"), item->text(0)}, hide);
    });
    layout->addWidget(list);

    // The guard turns null if the window is destroyed during the wait; the delete then does
    // nothing instead of freeing it twice.
    const QPointer<Launch_List_Window> guard(window);
    window->wait_until_closed(tree);
    delete guard.data();
}

void show_bios_chooser()
{
    const GlobalVariable &gv = global_variable();
    if (gv.current_item && gv.is_mame())
        show_bios_chooser_for(*gv.current_item);
}

} // namespace vexa
