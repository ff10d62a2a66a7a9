/*
 * Completes the flat table and ties it to the rest of the program: table events, the collectors
 * that write its state into a config record, and a redraw hook. The global the_showing_table
 * pointer decides which table is current; the collectors, the hook and the destructor all consult
 * it. Showing a table sets that pointer and takes the events over, while hiding empties the
 * table's list.
 */
#include "gamelist/ui_game_list_table_1_level_99.h"

#include "core/misc_functions.h"
#include "widgets/event_bus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <cstdio>

namespace vexa {

GameList_99::GameList_99(QWidget *parent) : GameList_14(parent)
{
    // A press on a scroll bar takes the keyboard focus to the table too.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);

    new_func_bind_table_events();

    misc_funcs().collectors().add(CollectStep::ColumnWidths, this, [this](ConfigRecord &record) {
        // Each table registers its own collector under the same key, so a table that is not
        // showing must write nothing, or it would replace the widths of the one that is.
        if (is_showing_table())
            record.set(QStringLiteral("gamelist_columns_width"), ConfigValue::widths(new_func_get_column_width()));
    });
    misc_funcs().collectors().add(CollectStep::TableSelection, this, [this](ConfigRecord &record) {
        if (!is_showing_table())
            return;
        // With no current id the text "None" is stored, so the key is written in either case.
        record.set(QStringLiteral("game_be_chosen"),
                   ConfigValue::text(new_var_remember_select_row_id_.value_or(QStringLiteral("None"))));
        record.set(QStringLiteral("gamelist_sorted_by"), ConfigValue::text(sort_key()));
        record.set(QStringLiteral("gamelist_sorted_reverse"), ConfigValue::boolean(sort_reverse()));
    });
    // The hook captures no table. It looks the showing one up at the time of the call, so
    // constructing further tables and assigning it again changes nothing, and with no table
    // showing it does nothing.
    misc_funcs().redraw_showing_table = [] {
        if (GameListTable *table = global_variable().the_showing_table)
            table->new_func_refresh_all();
    };

    // Virtual calls made from here stop at this class. A derived table's overrides are not in
    // force yet, and the two-level table installs its own data holder only after this constructor
    // has returned.
    new_func_refresh_all();
}

GameList_99::~GameList_99()
{
    GlobalVariable &gv = global_variable();
    // Another table may have become the showing one since, so the pointer is cleared only if it
    // still names this table.
    if (gv.the_showing_table == static_cast<GameListTable *>(this))
        gv.the_showing_table = nullptr;
}

bool GameList_99::is_showing_table() const
{
    return global_variable().the_showing_table == static_cast<const GameListTable *>(this);
}

void GameList_99::new_func_bind_table_events()
{
    EventBus &bus = event_bus();
    const auto bind = [&](const char *event, EventBus::Handler handler) {
        // The binding is exclusive, so a table that binds takes each event away from the table
        // that had it. This is why new_func_show_gamelist_again binds again.
        bus.bind_exclusive(QString::fromLatin1(event), this, std::move(handler));
    };
    bind(events::IndexBeChosen, [this](QObject *s) { new_func_bindings_receive_virtual_event_from_index(s); });
    bind(events::FindItemById, [this](QObject *s) { new_func_bindings_receive_virtual_event_find(s); });
    bind(events::GameListSearch, [this](QObject *s) { new_func_bindings_receive_virtual_event_search(s, false); });
    bind(events::GameListSearchRegular,
         [this](QObject *s) { new_func_bindings_receive_virtual_event_search(s, true); });
    bind(events::GameListSearchClear, [this](QObject *) { new_func_search_clear(); });
    bind(events::GameList_Quick_Jump,
         [this](QObject *s) { new_func_bindings_receive_virtual_event_quick_jump(s, false); });
    bind(events::GameList_Quick_Jump_Reverse,
         [this](QObject *s) { new_func_bindings_receive_virtual_event_quick_jump(s, true); });
}

void GameList_99::new_func_show_gamelist_again()
{
    show();
    raise();
    global_variable().the_showing_table = this;
    new_func_bind_table_events();
}

void GameList_99::new_func_hide_gamelist()
{
    new_var_remember_last_index_data.reset();
    // The id is kept but the row is not: with -1, new_func_current_row_checked gives no row, so
    // Return and copying do nothing until a row is remembered again.
    new_var_remember_select_row_number = -1;
    new_var_data_holder_->clear();
    // The view works through a pointer to the holder's list, so it is set again after the clear
    // and before the refresh that reads it.
    new_var_list_to_show_ = &new_var_data_holder_->get_gamelist_to_show();
    new_func_refresh_all();
}

GameList_1::Status_Image GameList_99::new_func_status_image_of(const QString &value) const
{
    if (value == QLatin1String("good"))
        return Green;
    if (value == QLatin1String("imperfect"))
        return Yellow;
    if (value == QLatin1String("preliminary"))
        return Red;
    // Any other value ends here, an empty one included.
    return Black;
}

std::optional<QString> GameList_99::new_func_copy_text_of_current_row() const
{
    const std::optional<int> row = new_func_current_row_checked();
    if (!row)
        return std::nullopt;
    const auto [first, end] = new_func_table_get_visible_rows();
    // The visible range excludes its end: with first 10 and end 30, rows 10 to 29 can be copied
    // and row 30 cannot.
    if (*row < first || *row >= end)
        return std::nullopt;
    const auto [id, dict_row] = new_func_table_get_id_and_gameinfo_from_row_number(*row);
    QString text;
    for (int i = 0; i < new_var_columns_to_show.size(); ++i) {
        const int position = new_var_column_positions.value(i, -2);
        // A column stored with position -2, or with no entry at all, is left out completely and
        // leaves no empty cell in the text.
        if (position == -2)
            continue;
        text += cell_text(position, id, dict_row);
        // The tab follows each cell, the last one too, so cells "a" and "b" give "a", tab, "b",
        // tab.
        text += QLatin1Char('\t');
    }
    return text;
}

void GameList_99::new_func_copy_current_row()
{
    if (const std::optional<QString> text = new_func_copy_text_of_current_row())
        QGuiApplication::clipboard()->setText(*text);
}

QString GameList_99::new_func_diagnostics() const
{
    const auto [first, end] = new_func_table_get_visible_rows();
    const Visible_Columns columns = new_func_table_get_visible_columns();
    // The printed row range excludes its end too: "10-30" goes with 20 rows drawn.
    return QStringLiteral("rows %1; rows drawn %2; header cells %3; visible rows %4-%5; visible columns %6%7; "
                          "current row %8, id %9")
        .arg(new_var_row_numbers())
        .arg(end - first)
        .arg(new_var_columns_to_show.size() + 1)
        .arg(first)
        .arg(end)
        .arg(columns.icon_column ? QStringLiteral("#0 ") : QString())
        .arg(columns.columns.join(QLatin1Char(' ')))
        .arg(new_var_remember_select_row_number)
        .arg(new_var_remember_select_row_id_.value_or(QStringLiteral("(none)")));
}

bool GameList_99::handle_key(QKeyEvent *event)
{
    // Only Ctrl is tested for, so Ctrl+Shift+C copies as well.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) {
            new_func_copy_current_row();
            return true;
        }
        if (event->key() == Qt::Key_I) {
            std::fprintf(stderr, "%s\n", qPrintable(new_func_diagnostics()));
            return true;
        }
    }
    return GameList_14::handle_key(event);
}

bool GameList_99::eventFilter(QObject *watched, QEvent *event)
{
    // This holds for any watched object, not just the scroll bars. Only the focus is taken; the
    // press still goes on to the base filter.
    if (event->type() == QEvent::MouseButtonPress && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    return GameList_14::eventFilter(watched, event);
}

} // namespace vexa
