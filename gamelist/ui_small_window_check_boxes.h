#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace vexa {

// The common form of the game-list dialogs that offer a set of keys as
// check boxes: buttons, labels and separators stacked top to bottom, and
// one box per key in a list that scrolls when the window is too short.
// The derived window lays itself out in its own order and confirms.
class Check_Box_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Check_Box_Window(const QString &title, QWidget *parent = nullptr);

    // What the confirm button does.
    virtual void new_func_confirm() = 0;

    QCheckBox *box(const QString &key) const { return boxes_.value(key); }
    QStringList keys() const { return keys_; }
    // Keys in their shown order, and every box's state.
    QStringList checked_keys() const;
    QHash<QString, bool> box_states() const;

protected:
    QPushButton *add_confirm_button(const QString &text);
    void add_label(const QString &text);
    void add_separator();
    // The scrolled list; boxes added later go into it.
    void add_box_list();
    QCheckBox *add_box(const QString &key, const QString &label, bool checked);
    QVBoxLayout *main_layout() const { return layout_; }

private:
    QVBoxLayout *layout_ = nullptr;
    QVBoxLayout *box_layout_ = nullptr;
    QStringList keys_;
    QHash<QString, QCheckBox *> boxes_;
};

} // namespace vexa
