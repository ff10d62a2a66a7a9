#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vexa {

// "列表 行高度 设置" and "列表 标题行 高度 设置": a height from 0 to 200
// for the rows or the header of the tables. "确定" stores it and applies a
// height above 0 at once (0 goes back to the default at the next start).
// The window stays open.
class Row_Height_Window : public QDialog
{
    Q_OBJECT
public:
    enum class Which { Rows, Header };
    explicit Row_Height_Window(Which which, QWidget *parent = nullptr);

    QComboBox *new_ui_chooser() const { return chooser_; }
    void new_func_ok();

private:
    Which which_;
    QComboBox *chooser_ = nullptr;
};

// "列表 图标 大小 设置": the status icons' width, " + " and " - " (which
// stops at 2), and "确定", which stores and applies it at once. The window
// stays open.
class Icon_Size_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Icon_Size_Window(QWidget *parent = nullptr);

    QLineEdit *new_ui_entry() const { return entry_; }
    QPushButton *new_ui_plus() const { return plus_; }
    QPushButton *new_ui_minus() const { return minus_; }
    void new_func_ok();

private:
    void step(int by);

    QLineEdit *entry_ = nullptr;
    QPushButton *plus_ = nullptr;
    QPushButton *minus_ = nullptr;
};

} // namespace vexa
