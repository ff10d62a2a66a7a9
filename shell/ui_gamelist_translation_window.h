#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;

namespace vexa {

// The game-name translation window: reads the default translation file or
// a chosen one, and applies it to the installed data set. On success the
// shown table is redrawn, the data cache saved and the window closed; any
// refusal shows a warning and leaves everything as it was.
class Gamelist_Translation_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Gamelist_Translation_Window(QWidget *parent = nullptr);

    // Where warnings go; a message box unless replaced (tests replace it).
    using WarningSink = std::function<void(QWidget *window, const QString &text)>;
    void set_warning_sink(WarningSink sink) { new_var_warning_ = std::move(sink); }

    // The two read buttons.
    void new_func_read_default_file();
    void new_func_read_chosen_file();

    QLineEdit *path_entry() const { return new_ui_path_; }

private:
    void new_func_choose_file();
    void new_func_read_file(const QString &path);
    void new_func_warn(const QString &text);

    QLineEdit *new_ui_path_ = nullptr;
    WarningSink new_var_warning_;
};

} // namespace vexa
