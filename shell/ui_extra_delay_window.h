#pragma once

#include <QDialog>

class QLineEdit;
class QSlider;

namespace vexa {

// "周边延迟时间设置": how long the extra panel waits after a selection change
// before it shows pictures and texts. A slider from 1 to 1000 ms, an entry
// that shows its value, and "确定", which stores the value in
// extra_delay_time; the window stays open until the user closes it.
class Extra_delay_window : public QDialog
{
    Q_OBJECT
public:
    explicit Extra_delay_window(QWidget *parent = nullptr);

    QSlider *new_ui_slider() const { return slider_; }
    QLineEdit *new_ui_entry() const { return entry_; }
    void new_func_confirm();

private:
    QSlider *slider_ = nullptr;
    QLineEdit *entry_ = nullptr;
};

} // namespace vexa
