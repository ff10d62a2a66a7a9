/*
 * Shows the command files that belong to an entry and runs the chosen one for it.
 * show_command_list picks the machine or the software variant; both build their window with
 * new_window and hand their trees to fill_list, which adds the file names and binds the start
 * action. The two variants differ in the folders they list and in the run function they pass on.
 * Each blocks until its window is closed and then deletes it.
 */
#include "shell/ui_command_list_window.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "launch/emu_files.h"
#include "launch/emulator_start.h"
#include "shell/command_file_hint.h"
#include "shell/ui_launch_list_window.h"
#include "widgets/ui__treeview_with_scrollbar.h"
#include "widgets/ui__treeview_with_scrollbar_with_sizegrip.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace vexa {

namespace {

using RunFile = void (*)(const QString &path, const QString &id, bool hide);

// The label is a translation key, the folder is inserted untranslated: "全体" and "a/emu" give
// "全体(a/emu)".
QString heading(const char *label, const QString &folder)
{
    return translation(QString::fromUtf8(label)) + QLatin1Char('(') + folder + QLatin1Char(')');
}

// Fills one list with a folder's command files and makes its rows run them.
void fill_list(Launch_List_Window *window, QTreeWidget *tree, const QString &title, const std::optional<QString> &folder,
               const QString &id, RunFile run)
{
    tree->setColumnCount(1);
    tree->setHeaderLabel(title);
    tree->setRootIsDecorated(false);
    // No folder means an empty list, not an error; the heading and the start handler are set up
    // all the same.
    if (folder) {
        for (const QString &name : emu_files::list_command_files(*folder))
            new QTreeWidgetItem(tree, QStringList{name});
    }
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    // Rows hold bare file names, so the handler joins the path again: folder "a/emu" and row
    // "b.txt" give "a/emu/b.txt". Without a folder the base is empty, but then no row was added
    // that could use it.
    const QString base = folder.value_or(QString());
    window->bind_start(tree, [base, id, run](QTreeWidgetItem *item, bool hide) {
        run(base + QLatin1Char('/') + item->text(0), id, hide);
    });
}

// The caller owns the window and deletes it after its wait.
Launch_List_Window *new_window(const QString &id, int width)
{
    auto *window = new Launch_List_Window(secondary_window::owner());
    window->setObjectName(QStringLiteral("command_list_window"));
    window->setWindowTitle(translation(QStringLiteral("运行参数列表")) + QLatin1Char(' ') + id);
    window->resize(width, 400);
    return window;
}

} // namespace

void show_command_list_mame(const QString &id)
{
    const GlobalVariable &gv = global_variable();
    Launch_List_Window *window = new_window(id, 700);
    auto *column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout;
    layout->setSpacing(0);

    auto *left = new Treeview_with_scrollbar(window);
    left->setObjectName(QStringLiteral("command_list_common"));
    const QString common = emu_files::common_folder();
    fill_list(window, left->new_ui_tree(), heading(translation_noop("全体"), common), common, id, &run_by_file);

    auto *right = new Treeview_with_scrollbar_with_sizegrip(window);
    right->setObjectName(QStringLiteral("command_list_source"));
    // Stays empty when the data is not loaded, the table has no "sourcefile" column or the id has
    // no row in it. The column and row checks must precede value(), which is asked with both
    // indexes.
    std::optional<QString> source_folder;
    const auto source_column = gv.columns_index.constFind(QStringLiteral("sourcefile"));
    if (gv.all_data && source_column != gv.columns_index.constEnd()) {
        const int row = gv.machine_dict().row_of(id);
        if (row != MachineDict::npos)
            source_folder = emu_files::source_folder(gv.machine_dict().value(row, *source_column));
    }
    // Without a folder for this entry the heading names the general source folder instead, while
    // fill_list still gets the empty optional and lists nothing.
    fill_list(window, right->new_ui_tree(), heading(translation_noop("源代码分类"), source_folder.value_or(filepath::emu_source_folder())),
              source_folder, id, &run_by_file);

    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    // The note appears just when both lists are empty. It is added before the lists' layout and
    // therefore stands above them.
    if (left->new_ui_tree()->topLevelItemCount() == 0 && right->new_ui_tree()->topLevelItemCount() == 0)
        column->addWidget(command_file_hint::make_empty_note(false, common, window));
    column->addLayout(layout, 1);
    // Null once the window has been destroyed during the wait, which makes the delete below
    // harmless.
    const QPointer<Launch_List_Window> guard(window);
    window->wait_until_closed(left->new_ui_tree());
    delete guard.data();
}

void show_command_list_sl(const QString &id)
{
    Launch_List_Window *window = new_window(id, 500);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new Treeview_with_scrollbar_with_sizegrip(window);
    list->setObjectName(QStringLiteral("command_list_sl"));
    // The list name is the part of the id before the first space: "nes smb" gives "nes". An id
    // without a space is taken whole.
    const QString list_name = id.section(QLatin1Char(' '), 0, 0);
    const std::optional<QString> folder = emu_files::software_list_folder(list_name);
    const QString shown_folder = folder.value_or(filepath::emu_sl_folder());
    fill_list(window, list->new_ui_tree(), heading(translation_noop("全体"), shown_folder), folder, id,
              &run_by_file_sl);
    // An empty list alone would look broken: say what belongs there.
    if (list->new_ui_tree()->topLevelItemCount() == 0)
        layout->addWidget(command_file_hint::make_empty_note(true, shown_folder, window));
    layout->addWidget(list, 1);
    const QPointer<Launch_List_Window> guard(window);
    window->wait_until_closed(list->new_ui_tree());
    delete guard.data();
}

void show_command_list()
{
    const GlobalVariable &gv = global_variable();
    // Must come before the dereferences below, as there may be no selection yet.
    if (!gv.current_item)
        return;
    if (gv.is_mame())
        show_command_list_mame(*gv.current_item);
    else
        show_command_list_sl(*gv.current_item);
}

} // namespace vexa
