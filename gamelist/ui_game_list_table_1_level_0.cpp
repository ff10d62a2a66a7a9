/*
 * Provides the scrolling canvas under the game-list tables: rows are painted on the viewport, and
 * a separate header widget sits in the margin above it. The scroll bars themselves hold the view
 * position in pixels; set_scroll_region gives the content size, from which their ranges follow.
 * Painting, header mouse events and keys are handed on to paint_rows, the header functions and
 * handle_key.
 */
#include "gamelist/ui_game_list_table_1_level_0.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace vexa {

namespace {

int line_spacing(const QFont &font)
{
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

} // namespace

GameList_0::GameList_0(QWidget *parent) : QAbstractScrollArea(parent)
{
    new_var_data_for_StartGame_.type = QStringLiteral("mame");
    new_var_font = QApplication::font();
    new_var_font_for_header = QApplication::font("QHeaderView");
    // Room for two text lines, but at least 20 pixels: a line of 14 gives 28, a line of 9 gives
    // 20.
    new_var_row_height = std::max(20, 2 * line_spacing(new_var_font));
    new_var_row_height_for_header = line_spacing(new_var_font_for_header) + 6;

    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Bars that are always shown keep the viewport from changing size when the content starts or
    // stops fitting.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the viewport before painting, so paint_rows must cover its whole area or
    // old pixels remain.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);

    new_ui_header_ = new GameList_Header_Canvas(this);
    new_ui_header_->on_paint = [this](QPainter &p) { paint_header(p); };
    new_ui_header_->on_press = [this](QMouseEvent *e) { header_press(e); };
    new_ui_header_->on_move = [this](QMouseEvent *e) { header_move(e); };
    new_ui_header_->on_release = [this](QMouseEvent *e) { header_release(e); };
    new_ui_header_->on_leave = [this] { header_leave(); };
    // Must follow the creation of the header, which place_header dereferences.
    place_header();
}

void GameList_0::new_func_set_info_of_StartGame(const std::optional<QString> &id, int emu_number,
                                                const QStringList &other_option, bool hide, bool alt)
{
    // A missing id becomes an empty string. The request's type is not touched here and keeps its
    // earlier value.
    new_var_data_for_StartGame_.id = id.value_or(QString());
    new_var_data_for_StartGame_.emu_number = emu_number;
    new_var_data_for_StartGame_.other_option = other_option;
    new_var_data_for_StartGame_.hide = hide;
    new_var_data_for_StartGame_.alt = alt;
}

int GameList_0::view_top() const
{
    return verticalScrollBar()->value();
}

int GameList_0::view_left() const
{
    return horizontalScrollBar()->value();
}

void GameList_0::set_view_top(int y)
{
    // The limit is the current maximum, so after the list grows set_scroll_region has to run
    // first, or a position further down is cut off.
    verticalScrollBar()->setValue(std::clamp(y, 0, verticalScrollBar()->maximum()));
}

void GameList_0::set_view_left(int x)
{
    horizontalScrollBar()->setValue(std::clamp(x, 0, horizontalScrollBar()->maximum()));
}

void GameList_0::set_view_to_end()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void GameList_0::set_scroll_region(int total_width, int total_height)
{
    scroll_width_ = std::max(0, total_width);
    scroll_height_ = std::max(0, total_height);
    update_scroll_bars();
}

void GameList_0::update_scroll_bars()
{
    const int h = canvas_height();
    const int w = canvas_width();
    QScrollBar *v = verticalScrollBar();
    // The maximum is the hidden part: 1000 pixels of rows on a canvas of 300 scroll from 0 to 700,
    // and a list that fits gets 0.
    v->setRange(0, std::max(0, scroll_height_ - h));
    v->setPageStep(std::max(1, h));
    v->setSingleStep(std::max(1, new_var_row_height));
    QScrollBar *hbar = horizontalScrollBar();
    hbar->setRange(0, std::max(0, scroll_width_ - w));
    hbar->setPageStep(std::max(1, w));
    hbar->setSingleStep(20);
}

void GameList_0::place_header()
{
    // The margin has to be set before the geometry is read, because it moves the viewport down and
    // so frees the strip for the header. It is needed again whenever the header height changes.
    setViewportMargins(0, new_var_row_height_for_header, 0, 0);
    const QRect rows = viewport()->geometry();
    new_ui_header_->setGeometry(rows.x(), rows.y() - new_var_row_height_for_header, rows.width(),
                                new_var_row_height_for_header);
}

void GameList_0::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    paint_rows(painter);
}

void GameList_0::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    place_header();
    // The ranges depend on the canvas size, so they are worked out again after each resize.
    update_scroll_bars();
    new_ui_header_->update();
    viewport()->update();
}

void GameList_0::scrollContentsBy(int dx, int)
{
    // Repaints everything instead of shifting pixels.
    viewport()->update();
    // The header is drawn over its full width and only follows sideways.
    if (dx != 0)
        new_ui_header_->update();
}

void GameList_0::keyPressEvent(QKeyEvent *event)
{
    // An ignored key event goes on to the parent widget, so keys the table does not handle still
    // work there.
    if (handle_key(event))
        event->accept();
    else
        event->ignore();
}

} // namespace vexa
