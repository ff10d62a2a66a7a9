/*
 * Edits the three column groups in list widgets and writes them to the configuration only on
 * confirming, so closing the window any other way drops the changes. The constructor fills one
 * list with every column and one with each stored group, and the buttons copy, remove or move the
 * selected entry. Each entry shows a display name but carries its column key, and the keys are
 * what is compared and stored. Confirming stores the groups first, then announces the change, then
 * saves.
 */
#include "gamelist/ui_small_window_column_groups.h"

#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "widgets/event_bus.h"
#include "widgets/ui_secondary_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa {

namespace {

// The role under which each list item holds its column key; the item's text is only the display
// name.
constexpr int key_role = Qt::UserRole;

// This table and the label tables below are indexed by group number - 1, so each needs group_count
// entries in the same order.
const char *const group_keys[] = {"gamelist_columns_to_show_1", "gamelist_columns_to_show_2",
                                  "gamelist_columns_to_show_3"};
// Labels of the three groups and their buttons, by group.
const char *const group_titles[] = {translation_noop("第1组"), translation_noop("第2组"), translation_noop("第3组")};
const char *const add_labels[] = {translation_noop("添加到第1组"), translation_noop("添加到第2组"),
                                  translation_noop("添加到第3组")};
const char *const remove_labels[] = {translation_noop("从第1组移除"), translation_noop("从第2组移除"),
                                     translation_noop("从第3组移除")};

// The tables hold source text; it is translated here, when the window is built.
QString tr_text(const char *text)
{
    return translation(QString::fromUtf8(text));
}

QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

// The row the user chose, or -1. The current row alone is no choice: when
// a list first takes the focus, the view makes its first row current
// without selecting it.
int chosen_row(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

// A row out of range is ignored, so callers may pass -1 for an emptied list. In a single-selection
// list, setting the current row also selects it, which is what chosen_row() asks for; the next
// button press therefore acts on this row.
void select(QListWidget *list, int row)
{
    if (row < 0 || row >= list->count())
        return;
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
}

} // namespace

Header_Pop_Up_Menu_Choose_Columns_Window::Header_Pop_Up_Menu_Choose_Columns_Window(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(translation(QStringLiteral("选择游戏列表显示项目")));
    const GlobalVariable &gv = global_variable();
    QStringList columns{QStringLiteral("#id")};
    if (gv.all_data)
        columns << gv.all_data->columns;
    // One row more than there are columns, but at least 5: with 30 columns it is 31, with 2 it
    // stays 5.
    rows_shown_ = std::max<int>(5, static_cast<int>(columns.size()) + 1);

    auto *layout = new QVBoxLayout(this);
    auto *panes = new QGridLayout;
    // Fills one grid column with the title in row 0, the list in row 1 and an empty button column
    // in row 2, which is returned for the caller to fill.
    const auto add_pane = [&](int column, const QString &title, QListWidget *list) {
        panes->addWidget(new QLabel(title, this), 0, column);
        panes->addWidget(list, 1, column);
        panes->setColumnStretch(column, 1);
        auto *buttons = new QVBoxLayout;
        panes->addLayout(buttons, 2, column);
        return buttons;
    };

    all_ = new_list(columns);
    QVBoxLayout *all_buttons = add_pane(0, translation(QStringLiteral("内容")), all_);
    for (int number = 1; number <= group_count; ++number) {
        QPushButton *add = button(tr_text(add_labels[number - 1]), this);
        // The number is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        connect(add, &QPushButton::clicked, this, [this, number] { new_func_add_to_group(number); });
        all_buttons->addWidget(add);
    }
    for (int number = 1; number <= group_count; ++number) {
        const QStringList keys = gv.user_configure_data.items(QString::fromLatin1(group_keys[number - 1]));
        groups_[number - 1] = new_list(keys);
        QVBoxLayout *buttons =
            add_pane(number, tr_text(group_titles[number - 1]), groups_[number - 1]);
        QPushButton *remove = button(tr_text(remove_labels[number - 1]), this);
        QPushButton *up = button(translation(QStringLiteral("上移")), this);
        QPushButton *down = button(translation(QStringLiteral("下移")), this);
        connect(remove, &QPushButton::clicked, this, [this, number] { new_func_remove_from_group(number); });
        connect(up, &QPushButton::clicked, this, [this, number] { new_func_move(number, -1); });
        connect(down, &QPushButton::clicked, this, [this, number] { new_func_move(number, 1); });
        buttons->addWidget(remove);
        buttons->addWidget(up);
        buttons->addWidget(down);
    }
    layout->addLayout(panes, 1);

    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("第1组，程序一开始显示的内容")) + QLatin1Char('\n')
                                                      + translation(QStringLiteral("后面的第2组、第3组，主要是为了方便切换显示不同的内容"))
                                                      + QLatin1Char('\n')
                                                      + translation(QStringLiteral("不需要的话，可以不用去管 第2组、第3组")),
                                                  this));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton *confirm = button(translation(QStringLiteral("确认，确认后跳转到第1组")), this);
    connect(confirm, &QPushButton::clicked, this, &Header_Pop_Up_Menu_Choose_Columns_Window::new_func_confirm);
    bottom->addWidget(confirm);
    layout->addLayout(bottom);

    secondary_window::set_up(this);
    // Tall enough for every column, as far as the screen allows.
    const int wanted = rows_shown_ * all_->sizeHintForRow(0) + 220;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Nine tenths of the usable screen height: 1040 pixels leave room for 936. Without a screen
    // the wanted height is used as it is. Row 0, which gives the row height, exists in any case
    // because "#id" is put first.
    const int room = screen ? screen->availableGeometry().height() * 9 / 10 : wanted;
    resize(std::max(720, sizeHint().width()), std::min(wanted, room));
}

// Keeps the order of the keys and drops repeats, so a key that stands twice in the stored group
// appears once, at its first place. Building an item with the list as its parent appends it.
QListWidget *Header_Pop_Up_Menu_Choose_Columns_Window::new_list(const QStringList &keys)
{
    auto *list = new QListWidget(this);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const ListKind kind = global_variable().gamelist_type;
    for (const QString &key : keys) {
        bool seen = false;
        for (int row = 0; row < list->count() && !seen; ++row)
            seen = list->item(row)->data(key_role).toString() == key;
        if (seen)
            continue;
        auto *item = new QListWidgetItem(column_display_name(kind, key), list);
        item->setData(key_role, key);
        item->setToolTip(key);
    }
    return list;
}

QStringList Header_Pop_Up_Menu_Choose_Columns_Window::keys_of(const QListWidget *list)
{
    QStringList keys;
    for (int row = 0; row < list->count(); ++row)
        keys << list->item(row)->data(key_role).toString();
    return keys;
}

void Header_Pop_Up_Menu_Choose_Columns_Window::new_func_add_to_group(int number)
{
    const int chosen_at = chosen_row(all_);
    if (chosen_at < 0)
        return;
    const QListWidgetItem *chosen = all_->item(chosen_at);
    QListWidget *list = group(number);
    const QString key = chosen->data(key_role).toString();
    const int present = static_cast<int>(keys_of(list).indexOf(key));
    // A group holds a column once at most; adding it again only selects the entry that is there.
    if (present >= 0) {
        select(list, present);
        return;
    }
    auto *item = new QListWidgetItem(chosen->text(), list);
    item->setData(key_role, key);
    item->setToolTip(key);
    select(list, list->count() - 1);
}

void Header_Pop_Up_Menu_Choose_Columns_Window::new_func_remove_from_group(int number)
{
    QListWidget *list = group(number);
    const int row = chosen_row(list);
    if (row < 0)
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete list->takeItem(row);
    // Selects the entry that moved up into the gap, or the new last one. Of 4 entries, removing
    // row 1 selects row 1 again, removing row 3 selects row 2; removing the only entry gives -1,
    // which select() ignores.
    select(list, row < list->count() ? row : row - 1);
}

void Header_Pop_Up_Menu_Choose_Columns_Window::new_func_move(int number, int step)
{
    QListWidget *list = group(number);
    const int row = chosen_row(list);
    const int to = row + step;
    // Checked before the item is taken out, so a move past either end leaves the list untouched.
    // The test of row is needed by itself: with nothing selected, -1 plus a step of 1 would give
    // the valid row 0.
    if (row < 0 || to < 0 || to >= list->count())
        return;
    QListWidgetItem *item = list->takeItem(row);
    // The same index serves both directions, as the item is already out: in A B C, moving B down
    // takes out row 1 and inserts at row 2, giving A C B.
    list->insertItem(to, item);
    select(list, to);
}

void Header_Pop_Up_Menu_Choose_Columns_Window::new_func_confirm()
{
    GlobalVariable &gv = global_variable();
    for (int number = 1; number <= group_count; ++number)
        gv.user_configure_data.set(QString::fromLatin1(group_keys[number - 1]),
                                   ConfigValue::seq(keys_of(group(number))));
    // Set before the event is posted, so that its handlers find the new groups and this counter in
    // place.
    gv.column_group_counter = 3;
    // The event names the main window as its sender when there is one, otherwise this dialog.
    QObject *sender = gv.root_window ? static_cast<QObject *>(gv.root_window.data()) : this;
    event_bus().post(QString::fromLatin1(events::GameListChangeColumnsToShow), sender);
    misc_funcs().save_user_configure();
    close();
}

} // namespace vexa
