#pragma once

#include "gamelist/game_list_table_interface.h"
#include "gamelist/ui_game_list_table_header_canvas.h"

#include <QAbstractScrollArea>
#include <QFont>

namespace vexa {

// Base of the game-list table: a header canvas above a rows canvas (the
// scroll area's viewport), both painted by the layers above, the scroll
// handlers, row heights and fonts, and the launch request.
//
// The rows canvas is virtual: the scroll range is the size of the whole
// list, and a paint touches only what is in view.
class GameList_0 : public QAbstractScrollArea, public GameListTable
{
public:
    explicit GameList_0(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }

    GameList_Header_Canvas *new_ui_header() const { return new_ui_header_; }
    QWidget *new_ui_table() const { return viewport(); }

    // The launch request; fields not given take their defaults.
    void new_func_set_info_of_StartGame(const std::optional<QString> &id = std::nullopt, int emu_number = -1,
                                        const QStringList &other_option = {}, bool hide = true, bool alt = false);
    const StartGameRequest &new_var_data_for_StartGame() const override { return new_var_data_for_StartGame_; }

    int new_var_row_height = 20;
    int new_var_row_height_for_header = 20;
    QFont new_var_font;
    QFont new_var_font_for_header;

    // The view in canvas coordinates.
    int view_top() const;
    int view_left() const;
    int canvas_height() const { return viewport()->height(); }
    int canvas_width() const { return viewport()->width(); }
    // Moves the view; clamped to the scroll region. No repaint is asked for
    // beyond what the scroll bars do themselves.
    void set_view_top(int y);
    void set_view_left(int x);
    void set_view_to_end();
    // The scroll region of both canvases.
    void set_scroll_region(int total_width, int total_height);

protected:
    // Hooks for the layers above.
    virtual void paint_rows(QPainter &) {}
    virtual void paint_header(QPainter &) {}
    virtual void header_press(QMouseEvent *) {}
    virtual void header_move(QMouseEvent *) {}
    virtual void header_release(QMouseEvent *) {}
    virtual void header_leave() {}
    // True when the key was taken; unhandled keys go on to the window.
    virtual bool handle_key(QKeyEvent *) { return false; }
    // The header changed height: lay the canvases out again.
    void place_header();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;

    StartGameRequest new_var_data_for_StartGame_;

private:
    GameList_Header_Canvas *new_ui_header_ = nullptr;
    int scroll_width_ = 0;
    int scroll_height_ = 0;
    void update_scroll_bars();
};

} // namespace vexa
