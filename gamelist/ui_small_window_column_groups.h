#pragma once

#include <QDialog>

#include <array>

class QListWidget;

namespace vexa {

// "选择游戏列表显示项目": the three column groups the "1/2/3" button
// cycles through. Every column on the left; each group's columns, in their
// shown order, beside it. Confirming stores the groups, saves the
// configuration and shows group 1.
class Header_Pop_Up_Menu_Choose_Columns_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Header_Pop_Up_Menu_Choose_Columns_Window(QWidget *parent = nullptr);

    static constexpr int group_count = 3;

    // The list of every column, and the list of group 1..3.
    QListWidget *all_columns() const { return all_; }
    QListWidget *group(int number) const { return groups_.at(number - 1); }
    // The column keys of a list, in their shown order.
    static QStringList keys_of(const QListWidget *list);

    // The buttons' commands.
    void new_func_add_to_group(int number);
    void new_func_remove_from_group(int number);
    void new_func_move(int number, int step);
    void new_func_confirm();

private:
    QListWidget *new_list(const QStringList &keys);
    int rows_shown_ = 5;
    QListWidget *all_ = nullptr;
    std::array<QListWidget *, group_count> groups_{};
};

} // namespace vexa
