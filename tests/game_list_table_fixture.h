#pragma once

// A flat game-list table on a small data set, driven offscreen, with the
// events it posts recorded.

#include "widget_application.h"

#include "core/global_variable.h"
#include "gamelist/ui_game_list_table_1_level_100.h"
#include "gamelist/ui_game_list_table_2_level_collapse_4.h"
#include "widgets/event_bus.h"
#include "widgets/table_event_payloads.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace vexa::test {

using vexa_test::ensure_widget_application;

// What the table posted, in order, with the payloads read at posting time.
struct Posted
{
    QStringList events;
    QStringList current_games;
    QList<StartGameRequest> start_requests;
    QList<int> list_numbers;
    QStringList short_infos;
};

class GameListTableTest : public ::testing::Test
{
protected:
    static constexpr int row_height = 20;
    static constexpr int header_height = 20;

    void SetUp() override;
    void TearDown() override;

    // ids are "id00" ... ; row i has year 1980 + i % 5 and status by i % 4.
    void make_data(int rows, ListKind kind = ListKind::Mame);
    // Families, in id order: alpha (good) with clones alpha2 (imperfect)
    // and alpha3 (preliminary); beta (good); delta (no status); gamma
    // (good) with its clone gamma2 (good).
    void make_family_data();
    // The table form `level`: 1 flat, 2 two-level, 3 collapsible.
    void make_table(ListKind kind = ListKind::Mame, int level = 1);
    // Makes the rows canvas exactly this many pixels high.
    void set_canvas_height(int height);
    void choose(const QStringList &payload);
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click_row(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   Qt::MouseButton button = Qt::LeftButton);
    void header_mouse(QEvent::Type type, int x, Qt::MouseButtons buttons);
    int header_x_of_line(const QString &column) const;
    QString row_id(int row) const { return table->new_var_list_to_show().value(row); }

    std::unique_ptr<QObject> listener;    // owner of the recording handlers
    std::unique_ptr<QObject> index_panel; // answers <<RequestForIndexInfo>>
    QStringList index_panel_payload;
    std::unique_ptr<GameList_99> table;
    Posted posted;
};

} // namespace vexa::test
