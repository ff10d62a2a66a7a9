#pragma once

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;

namespace vexa {

// "颜色 设置": one swatch per colour key; a click on a swatch opens the
// system's colour chooser, and "确定" stores every swatch in its key and
// applies the colours at once (with the built-in looks only). The window
// stays open.
class Colour_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Colour_Window(QWidget *parent = nullptr);

    // The keys in the window's order.
    static const QStringList &keys();

    QPushButton *new_ui_swatch(int row) const { return swatches_.value(row); }
    // The value a swatch stands for: the key's text while unchanged, the
    // chosen colour after a choice, empty when it shows no colour.
    QString new_var_value(int row) const { return values_.value(row); }

    // Opens the chooser for a swatch.
    void new_func_choose(int row);
    void new_func_ok();

    // The colour chooser; tests put their own in its place.
    std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)> new_var_chooser;

private:
    void show_swatch(int row);

    QList<QPushButton *> swatches_;
    QStringList values_;
};

} // namespace vexa
