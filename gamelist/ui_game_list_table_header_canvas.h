#pragma once

#include <QWidget>

#include <functional>

namespace vexa {

// The header row of a game-list table. It holds no state of its own: the
// table paints it and answers its pointer events, so every table form can
// change the header by overriding the table's methods.
class GameList_Header_Canvas : public QWidget
{
public:
    explicit GameList_Header_Canvas(QWidget *parent = nullptr);

    std::function<void(QPainter &)> on_paint;
    std::function<void(QMouseEvent *)> on_press;
    std::function<void(QMouseEvent *)> on_move;
    std::function<void(QMouseEvent *)> on_release;
    std::function<void()> on_leave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace vexa
