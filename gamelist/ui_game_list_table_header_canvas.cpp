/*
 * Passes painting, mouse and leave events on to whatever callbacks the owner has set; an event
 * whose callback is empty is dropped.
 */
#include "gamelist/ui_game_list_table_header_canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace vexa {

GameList_Header_Canvas::GameList_Header_Canvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);   // hover colours and the resize pointer
    // Qt no longer clears the background before a paint, so on_paint has to cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GameList_Header_Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (on_paint)
        on_paint(painter);
}

void GameList_Header_Canvas::mousePressEvent(QMouseEvent *event)
{
    if (on_press)
        on_press(event);
}

void GameList_Header_Canvas::mouseMoveEvent(QMouseEvent *event)
{
    if (on_move)
        on_move(event);
}

void GameList_Header_Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (on_release)
        on_release(event);
}

void GameList_Header_Canvas::leaveEvent(QEvent *)
{
    if (on_leave)
        on_leave();
}

} // namespace vexa
