#pragma once

#include <QDialog>
#include <QString>

#include <optional>

namespace vexa {

// The interface-language window: back to the built-in Chinese texts, or a
// language file from vexa_source/ui_translation. It only records the
// choice; the caller stores it (the language applies at the next start).
class Select_Translation_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Select_Translation_Window(QWidget *parent = nullptr);

    // No value when the window was closed without a choice; an empty text
    // for the built-in texts; else the chosen file's absolute path.
    const std::optional<QString> &chosen_language() const { return new_var_chosen_; }

private:
    void new_func_choose_chinese();
    void new_func_choose_file();

    std::optional<QString> new_var_chosen_;
};

} // namespace vexa
