#pragma once

#include <QMainWindow>

namespace vexa {

// The program's top-level window. It is created hidden at start-up and
// filled by the main window assembly; closing it is the orderly exit.
class RootWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit RootWindow(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};

// Swallows presses of Alt alone, so Alt never moves focus into a menu;
// Alt combined with another key still arrives.
class AltKeyFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vexa
