#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace vexa {

// The row below the panes: the size of the data set, the size of the shown
// list, the current entry with a few of its fields, and a short-lived
// message. It only listens to events.
class StatesBar : public QWidget
{
    Q_OBJECT
public:
    explicit StatesBar(QWidget *parent = nullptr);

    // How long a short message stays.
    static constexpr int short_message_ms = 1000;

    void new_func_set_total(qint64 count);
    void new_func_show_list_number(qint64 count);
    // Shows the current entry (current_item) with its parent, ROM parent,
    // status and save state.
    void new_func_show_current_game();
    // Shows a message at the right end for a second; a new message replaces
    // the previous one and starts the second again. Also the place for a
    // search that could not run, such as an invalid regular expression.
    void new_func_show_short_time_info(const QString &text);

    QLabel *total_field() const { return total_; }
    QLabel *list_number_field() const { return list_number_; }
    QLabel *current_game_field() const { return current_game_; }
    QLabel *message_field() const { return message_; }

private:
    QLabel *total_;
    QLabel *list_number_;
    QLabel *current_game_;
    QLabel *message_;
    QTimer *clear_message_;
};

// The text of the current-entry field for `id`: the id, the last ROM
// audit's verdict when there is one, then " | " with a label and the value
// of cloneof, romof, status and savestate, each only when the data set has
// the column and the value is not empty.
QString current_game_summary(const QString &id);

} // namespace vexa
