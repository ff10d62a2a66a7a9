#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace vexa {

// The row above the panes: column group and table form switches, "find
// again", and the search box with its buttons. It holds no reference to the
// tables: it posts events, and the showing table reads the payload from the
// attributes below through the sender.
class ToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit ToolBar(QWidget *parent = nullptr);

    // Payload of <<GameListSearch>> and <<GameListSearchRegular>>: the box's
    // text exactly as typed.
    QString new_var_data_for_virtual_event_search;
    // Payload of <<FindItemById>>: the id of the last <<CurrentGame>>.
    QString new_var_data_for_FindItemById;
    // Payload of the two quick jumps: the box's text without surrounding blanks.
    QString new_var_data_for_virtual_event_quick_jump;

    QLineEdit *search_box() const { return search_box_; }
    QLabel *current_id_label() const { return current_id_; }

    void new_func_search(bool regular);
    void new_func_clear();
    void new_func_quick_jump(bool reverse);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Publishes the payload fields as properties, then posts the event.
    void post_event(const char *event);
    // A new search text ends the showing of the last search's error.
    void new_func_forget_search_error();
    // The id label is ten characters of the font it has now.
    void fit_current_id_width();
    QToolButton *add_button(const QString &text, const char *object_name, std::function<void()> action);
    void on_current_game();

    QLabel *current_id_;
    QLineEdit *search_box_;
    // Escape twice within the double-click interval clears the search.
    QElapsedTimer last_escape_;
};

} // namespace vexa
