#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vexa {

// "放大倍数": the scaling factor in pixels per point, applied at the next
// start. "确定" stores a number above 0 (0.01 or less, and whole numbers of
// 0 or less, store 0: back to the screen's own), ignores a text that is not
// a number, and closes the window in every case.
class Scaling_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Scaling_Window(QWidget *parent = nullptr);

    QLineEdit *new_ui_entry() const { return entry_; }
    void new_func_ok();

    // What the entry's text stores: no value leaves the key unchanged.
    static std::optional<double> stored_value(const QString &text);

private:
    QLineEdit *entry_ = nullptr;
};

} // namespace vexa
