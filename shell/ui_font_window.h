#pragma once

#include "shell/ui_fonts.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace vexa {

// The font window of one role: an installed family and a size (pixels
// below 0, points above), applied to every widget of the role by "确定".
// It stays open until the user closes it.
class Font_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Font_Window(ui_fonts::Role role, QWidget *parent = nullptr);

    QComboBox *new_ui_family() const { return family_; }
    QComboBox *new_ui_size() const { return size_; }
    QPushButton *new_ui_ok() const { return ok_; }

    // "确定": the chosen family (when one is chosen) and size become the
    // role's; without a size nothing changes.
    void new_func_ok();

private:
    ui_fonts::Role role_;
    QComboBox *family_ = nullptr;
    QComboBox *size_ = nullptr;
    QPushButton *ok_ = nullptr;
};

} // namespace vexa
