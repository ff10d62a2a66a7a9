/*
 * Moves the showing role from one table to the next and steps through the column groups. A form
 * change first reads the old table's state, then stores the next level, places and shows that
 * level's table, hides the others, and hands the state over before the list is reloaded. The
 * tables, the pointer to the showing one and the column group counter live in global_variable(),
 * so the order in which that pointer is set matters to the helpers.
 */
#include "shell/table_switch.h"

#include "core/global_variable.h"
#include "gamelist/game_list_table_interface.h"
#include "widgets/event_bus.h"

#include <QGridLayout>
#include <QWidget>

namespace vexa::table_switch {

namespace {

// Null when the widget has no parent or the parent's layout is not a grid; callers then only show
// or hide the widget.
QGridLayout *cell_of(GameListTable *table)
{
    QWidget *pane = table->widget()->parentWidget();
    return pane ? qobject_cast<QGridLayout *>(pane->layout()) : nullptr;
}

// A value outside 1 to 3 counts as 1, so callers can add 1 and wrap: a stored 7 becomes 1 and the
// next form is 2.
int in_range_or_1(qint64 value)
{
    return value >= 1 && value <= 3 ? static_cast<int>(value) : 1;
}

} // namespace

void place_table(GameListTable *table)
{
    QGridLayout *grid = cell_of(table);
    QWidget *widget = table->widget();
    // indexOf gives -1 for a widget the grid does not hold; the test keeps it from being added a
    // second time.
    if (grid && grid->indexOf(widget) < 0)
        grid->addWidget(widget, 0, 0);
    widget->show();
}

void hide_other_table()
{
    // Goes by the_showing_table, so that pointer must name the new table before this runs; were it
    // null, every table would be hidden.
    const GlobalVariable &gv = global_variable();
    for (GameListTable *table : gv.all_tables) {
        if (table == gv.the_showing_table)
            continue;
        QGridLayout *grid = cell_of(table);
        if (grid && grid->indexOf(table->widget()) >= 0)
            grid->removeWidget(table->widget());
        table->widget()->hide();
    }
}

void change_group_mode(QObject *root)
{
    GlobalVariable &gv = global_variable();
    GameListTable *old = gv.the_showing_table;
    if (!old || gv.all_tables.size() != 3)
        return;

    // Taken before anything is switched, while the old table still has the showing role. The
    // selected set is a shared pointer, so both tables work on one set and not on copies.
    const ColumnWidths widths = old->new_func_get_column_width();
    const QStringList columns = old->new_func_get_columns_to_show();
    const std::optional<QString> selected = old->new_var_remember_select_row_id();
    const std::shared_ptr<QSet<QString>> selected_set = old->new_var_remember_selected_items();
    const bool multi_select = old->new_var_tk_gamelist_multi_select_mode();
    const QString sort_key = old->sort_key();
    const bool sort_reverse = old->sort_reverse();
    const std::optional<TableSearch> search = old->current_search();

    // From 2 the level goes to 3; from 3 it reaches 4 and wraps to 1. Level n stands at index n -
    // 1 of all_tables, which is why exactly three tables are required above.
    int level = in_range_or_1(gv.user_configure_data.number(QStringLiteral("gamelist_level"))) + 1;
    if (level > 3)
        level = 1;
    gv.user_configure_data.set(QStringLiteral("gamelist_level"), ConfigValue::integer(level));

    GameListTable *chosen = gv.all_tables.at(level - 1);
    place_table(chosen);
    chosen->new_func_show_gamelist_again();
    // Set before hide_other_table(), which spares only this table; with the old pointer it would
    // take the new table out again.
    gv.the_showing_table = chosen;
    for (GameListTable *table : std::as_const(gv.all_tables))
        if (table != chosen)
            table->new_func_hide_gamelist();
    hide_other_table();

    // Selection, sort and mode are handed over before the request below is posted, so they are in
    // place when the list is built from it.
    chosen->set_remember_select_row_id(selected);
    chosen->set_remember_selected_items(selected_set);
    chosen->set_sort(sort_key, sort_reverse);
    if (chosen->new_var_tk_gamelist_multi_select_mode() != multi_select)
        chosen->new_func_multi_select_mode_bind(multi_select);

    event_bus().post(QString::fromLatin1(events::RequestForIndexInfo), root);
    // The search box still shows the search; the list goes on showing it.
    if (search)
        chosen->repeat_search(*search);

    // With no widths to carry over, the new table keeps its own.
    if (!widths.isEmpty())
        chosen->new_func_set_column_width(widths);
    chosen->new_func_set_columns_to_show(columns);
    chosen->new_func_table_reload_the_game_list();
}

void change_columns_to_show()
{
    GlobalVariable &gv = global_variable();
    int n = in_range_or_1(gv.column_group_counter) + 1;
    if (n > 3)
        n = 1;
    // Stored even when no table is showing, so the next call goes on from here.
    gv.column_group_counter = n;
    if (!gv.the_showing_table)
        return;
    gv.the_showing_table->new_func_set_columns_to_show(
        gv.user_configure_data.items(QStringLiteral("gamelist_columns_to_show_%1").arg(n)));
    gv.the_showing_table->new_func_refresh_all();
}

GameListTable *table_of_sender(QObject *sender)
{
    // Climbs from the sender through its parents, so an event from a child deep inside a table
    // still finds that table. The cast at the end covers a sender that is itself a table object
    // and not its widget; it gives null for anything else, a null sender included.
    for (QObject *object = sender; object; object = object->parent())
        for (GameListTable *table : global_variable().all_tables)
            if (table->widget() == object)
                return table;
    return dynamic_cast<GameListTable *>(sender);
}

} // namespace vexa::table_switch
