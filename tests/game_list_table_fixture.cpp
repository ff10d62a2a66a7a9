/*
 * Fills the program-wide global state with small invented game lists, puts a real table widget on
 * them and drives it with synthetic keys, clicks and panel choices. SetUp comes first: it clears
 * that state and binds handlers that copy what the table posts into `posted`. A test then calls
 * one of the data makers before make_table, which reads the columns and rows from the global data.
 * TearDown takes the table and the globals down again, so that the next test starts clean.
 */
#include "tests/game_list_table_fixture.h"

#include <QScrollBar>

namespace vexa::test {

void GameListTableTest::SetUp()
{
    ASSERT_TRUE(ensure_widget_application());
    event_bus().clear();
    GlobalVariable &gv = global_variable();
    gv.current_item.reset();
    gv.filter_set.clear();
    gv.available_set.clear();
    gv.flag_mark_unavailable_game = false;
    gv.external_index.clear();
    gv.external_index_files_be_edited.clear();
    gv.index_item_for_edit.clear();
    gv.short_time_info.clear();
    gv.search_ignorecase = 1;
    gv.user_configure_data = ConfigRecord();

    listener = std::make_unique<QObject>();
    EventBus &bus = event_bus();
    // Makes one handler per event name. The payload is copied inside the handler, because the
    // globals and sender properties it comes from can change before the test looks at them.
    const auto record = [this](const char *name) {
        return [this, name](QObject *sender) {
            posted.events.append(QString::fromLatin1(name));
            if (QString::fromLatin1(name) == QLatin1String(events::CurrentGame))
                posted.current_games.append(global_variable().current_item.value_or(QString()));
            if (QString::fromLatin1(name) == QLatin1String(events::StartGame))
                posted.start_requests.append(dynamic_cast<GameListTable *>(sender)->new_var_data_for_StartGame());
            if (QString::fromLatin1(name) == QLatin1String(events::CurrentGameListNumber))
                posted.list_numbers.append(sender->property(payload::current_gamelist_number).toInt());
            if (QString::fromLatin1(name) == QLatin1String(events::ShortTimeInfo))
                posted.short_infos.append(global_variable().short_time_info);
        };
    };
    for (const char *name : {events::CurrentGame, events::StartGame, events::ShortTimeInfo})
        bus.bind_shared(QString::fromLatin1(name), listener.get(), record(name));
    bus.bind_exclusive(QString::fromLatin1(events::CurrentGameListNumber), listener.get(),
                       record(events::CurrentGameListNumber));
    // The index panel answers at once with its chosen category.
    index_panel = std::make_unique<QObject>();
    // The reply is posted from inside the handler. The category is first stored as a property on
    // the panel, since the panel goes along as the sender that carries it.
    bus.bind_exclusive(QString::fromLatin1(events::RequestForIndexInfo), index_panel.get(), [this](QObject *) {
        posted.events.append(QString::fromLatin1(events::RequestForIndexInfo));
        index_panel->setProperty(payload::index_chosen, index_panel_payload);
        event_bus().post(QString::fromLatin1(events::IndexBeChosen), index_panel.get());
    });
}

// The table goes first, because make_table fed it a raw pointer to all_data, which is freed here.
// The bus is cleared while listener and index_panel still exist; as members they outlive this
// call.
void GameListTableTest::TearDown()
{
    table.reset();
    event_bus().clear();
    global_variable().all_data.reset();
    global_variable().the_showing_table = nullptr;
}

// Status repeats every four rows and year every five, so row 7 is "id07" with an empty status and
// the year 1982. The number is padded to two digits, which keeps text order equal to row order up
// to 100 rows; beyond that "id100" would sort before "id11".
void GameListTableTest::make_data(int rows, ListKind kind)
{
    GlobalVariable &gv = global_variable();
    gv.gamelist_type = kind;
    auto data = std::make_unique<AllData>();
    data->columns = {"status", "description", "year"};
    // The width must agree with the three columns above and with the three values given to each
    // add_row.
    data->machine_dict.reset(3);
    static const char *const statuses[] = {"good", "imperfect", "preliminary", ""};
    IndexEntry all;
    for (int i = 0; i < rows; ++i) {
        const QString id = QStringLiteral("id%1").arg(i, 2, 10, QLatin1Char('0'));
        data->machine_dict.add_row(id, {QString::fromLatin1(statuses[i % 4]),
                                        QStringLiteral("Game number %1").arg(i), QString::number(1980 + i % 5)});
        all.gamelist.append(id);
    }
    data->machine_dict.finish();
    data->internal_index.insert(QStringLiteral("all_set"), all);
    complete_sets(*data);
    gv.columns_index.clear();
    for (int i = 0; i < data->columns.size(); ++i)
        gv.columns_index.insert(data->columns[i], i);
    gv.search_columns_set = {"#id", "description"};
    gv.all_data = std::move(data);
}

void GameListTableTest::make_family_data()
{
    GlobalVariable &gv = global_variable();
    gv.gamelist_type = ListKind::Mame;
    auto data = std::make_unique<AllData>();
    data->columns = {"status", "description", "year"};
    data->machine_dict.reset(3);
    struct Member
    {
        const char *id;
        const char *parent;
        const char *status;
        const char *year;
    };
    const Member members[] = {{"alpha", "", "good", "1981"},      {"alpha2", "alpha", "imperfect", "1982"},
                              {"alpha3", "alpha", "preliminary", "1980"}, {"beta", "", "good", "1984"},
                              {"delta", "", "", "1983"},          {"gamma", "", "good", "1985"},
                              {"gamma2", "gamma", "good", "1986"}};
    IndexEntry all;
    for (const Member &m : members) {
        data->machine_dict.add_row(m.id, {m.status, QStringLiteral("Game %1").arg(m.id), m.year});
        all.gamelist.append(m.id);
        // An empty parent marks a machine that is no clone. A clone is entered in three places
        // that must agree: alpha2 joins clone_set, maps to alpha, and is appended to alpha's list,
        // which ends as alpha2, alpha3.
        if (*m.parent) {
            data->set_data.clone_set.insert(m.id);
            data->dict_data.clone_to_parent.insert(m.id, m.parent);
            data->dict_data.parent_to_clone[m.parent].append(m.id);
        }
    }
    data->machine_dict.finish();
    data->internal_index.insert(QStringLiteral("all_set"), all);
    complete_sets(*data);
    gv.columns_index = {{"status", 0}, {"description", 1}, {"year", 2}};
    gv.search_columns_set = {"#id", "description"};
    gv.all_data = std::move(data);
}

// Needs gv.all_data to be filled already. Any level other than 2 or 3 gives the flat table.
void GameListTableTest::make_table(ListKind kind, int level)
{
    const bool mame = kind == ListKind::Mame;
    // The two template instances are different pointer types, so one is cast to the common base to
    // give the conditional a single type.
    if (level == 2)
        table.reset(mame ? static_cast<GameList_99 *>(new GameList_level_2<GameList_99>)
                         : new GameList_level_2<GameList_100>);
    else if (level == 3)
        table.reset(mame ? static_cast<GameList_99 *>(new GameList_level_2_collapse_4<GameList_99>)
                         : new GameList_level_2_collapse_4<GameList_100>);
    else
        table.reset(mame ? new GameList_99 : new GameList_100);
    GlobalVariable &gv = global_variable();
    table->new_func_feed_data(gv.all_data.get(), &gv.external_index);
    // "#id" is appended because it is not among the data's own columns.
    table->new_func_set_all_columns(gv.all_data->columns + QStringList{"#id"});
    table->new_func_set_column_width({{"#0", 30}, {"#id", 100}, {"description", 150}, {"year", 60}});
    table->new_func_set_columns_to_show({"#id", "description", "year"});
    table->new_func_set_icon_column_index_in_header(0);
    table->new_func_set_row_height(row_height);
    table->new_func_set_row_height_for_header(header_height);
    table->resize(500, 300);
    table->show();
    table->new_func_show_gamelist_again();
    // 100 pixels show exactly five rows of row_height 20.
    set_canvas_height(100);
}

// Each pass adds the missing height to the widget: with a canvas of 260 in a widget of 300, asking
// for 100 resizes it to 140. The canvas is measured again after each resize, for three passes at
// most.
void GameListTableTest::set_canvas_height(int height)
{
    for (int i = 0; i < 3 && table->canvas_height() != height; ++i) {
        table->resize(table->width(), table->height() + height - table->canvas_height());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(table->canvas_height(), height);
    table->new_func_refresh_all();
}

// The payload is also kept in index_panel_payload, so a later RequestForIndexInfo is answered with
// the same choice.
void GameListTableTest::choose(const QStringList &payload)
{
    index_panel_payload = payload;
    index_panel->setProperty(payload::index_chosen, payload);
    event_bus().post(QString::fromLatin1(events::IndexBeChosen), index_panel.get());
}

void GameListTableTest::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(table.get(), k, modifiers);
}

// The row must be in view, or the assertions end the call without a click. With view_top at 40,
// row 6 is clicked at 6 * 20 + 10 - 40 = 90.
void GameListTableTest::click_row(int row, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    const int y = row * row_height + row_height / 2 - table->view_top();
    ASSERT_GE(y, 0);
    ASSERT_LT(y, table->canvas_height());
    QTest::mouseClick(table->viewport(), button, modifiers, QPoint(250, y));
    // A right click opens the table menu; close it so that the next click
    // reaches the table.
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
}

void GameListTableTest::header_mouse(QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    QWidget *header = table->new_ui_header();
    const QPointF local(x, header_height / 2);
    // A Qt move event names no button as its cause; those held during a drag are passed in
    // `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, header->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(header, &event);
}

// Subtracts the horizontal scroll to give an x that header_mouse can use: a line at 180 with the
// view scrolled by 30 is at 150.
int GameListTableTest::header_x_of_line(const QString &column) const
{
    return table->new_func_header_line_position(column) - table->view_left();
}

} // namespace vexa::test
