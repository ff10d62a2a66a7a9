/*
 * Lets the user edit the colour settings in a grid of labels and swatches. The label array,
 * keys(), swatches_ and values_ share one row index, which ties a click to its setting. A choice
 * changes just values_ and the swatch; new_func_ok copies the values into the configuration and
 * has them applied, so closing the window without it drops the choices.
 */
#include "shell/ui_colour_window.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "shell/ui_appearance.h"
#include "widgets/ui_secondary_window.h"
#include "widgets/x11_colours.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vexa {

namespace {

// Row n here names row n of keys(). The constructor loops up to keys().size(), so a key added
// there without a label here would read past the end of this array.
const char *const labels[] = {translation_noop("背景色"), translation_noop("列表选中行背景色"), translation_noop("前景色"),
                              translation_noop("列表选中行前景色"), translation_noop("分隔条背景色")};

// An invalid initial colour opens the dialog on white. QColorDialog reports a cancel as an invalid
// colour, which becomes nullopt here.
std::optional<QColor> system_chooser(const QColor &initial, QWidget *parent)
{
    const QColor chosen = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::white), parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace

const QStringList &Colour_Window::keys()
{
    static const QStringList list = {"background", "selectbackground", "foreground", "selectforeground",
                                     "background_for_panedwindow"};
    return list;
}

Colour_Window::Colour_Window(QWidget *parent) : QDialog(parent), new_var_chooser(system_chooser)
{
    setWindowTitle(translation(QStringLiteral("颜色 设置")));
    // A light grey of its own, whatever colours are being chosen.
    QPalette own = palette();
    own.setColor(QPalette::Window, QColor(0xf2, 0xf2, 0xf2));
    own.setColor(QPalette::WindowText, Qt::black);
    setPalette(own);
    setAutoFillBackground(true);

    auto *layout = new QGridLayout(this);
    const ConfigRecord &config = global_variable().user_configure_data;
    for (int row = 0; row < keys().size(); ++row) {
        layout->addWidget(new QLabel(translation(QString::fromUtf8(labels[row])), this), row, 0);
        auto *swatch = new QPushButton(QString(15, QLatin1Char(' ')), this);
        swatch->setAutoDefault(false);
        swatch->setFlat(false);
        layout->addWidget(swatch, row, 1, Qt::AlignLeft);
        swatches_.append(swatch);
        // The setting's text is kept as it stands, even if it names no colour. Both lists must be
        // filled before show_swatch, which reads them at this row.
        values_.append(config.text(keys().at(row)));
        show_swatch(row);
        connect(swatch, &QPushButton::clicked, this, [this, row] { new_func_choose(row); });
    }
    auto *ok = new QPushButton(translation(QStringLiteral("确定")), this);
    ok->setAutoDefault(false);
    layout->addWidget(ok, keys().size(), 0, Qt::AlignLeft);
    layout->setRowStretch(keys().size() + 1, 1);
    layout->setColumnStretch(2, 1);
    connect(ok, &QPushButton::clicked, this, &Colour_Window::new_func_ok);
    secondary_window::set_up(this);
}

void Colour_Window::show_swatch(int row)
{
    QPushButton *swatch = swatches_.at(row);
    // A value that names no colour shows none.
    const std::optional<QColor> colour = colour_from_setting(values_.at(row));
    if (colour)
        swatch->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px outset %1; }")
                                  .arg(colour->name(QColor::HexRgb)));
    else
        swatch->setStyleSheet(QString());
}

void Colour_Window::new_func_choose(int row)
{
    // new_var_chooser is public and replaceable, and calling an empty std::function would throw.
    if (row < 0 || row >= swatches_.size() || !new_var_chooser)
        return;
    const std::optional<QColor> chosen = new_var_chooser(colour_from_setting(values_.at(row)).value_or(QColor()), this);
    // Done before the check for a cancel, so the window comes back in either case.
    secondary_window::bring_back(this);
    if (!chosen)
        return;
    // HexRgb leaves out alpha: red 255, green 128, blue 0 becomes "#ff8000".
    values_[row] = chosen->name(QColor::HexRgb);
    show_swatch(row);
}

void Colour_Window::new_func_ok()
{
    ConfigRecord &config = global_variable().user_configure_data;
    // A swatch without a colour of its own stores the default background.
    const QString fallback = QApplication::palette().color(QPalette::Window).name(QColor::HexRgb);
    for (int row = 0; row < keys().size(); ++row) {
        // A value that names a colour is stored in its own spelling, not normalised. The fallback
        // comes from the application's palette, since this window's palette was set to a fixed
        // grey.
        const QString value = colour_from_setting(values_.at(row)) ? values_.at(row) : fallback;
        config.set(keys().at(row), ConfigValue::text(value));
    }
    ui_appearance::use_user_configure_colours();
}

} // namespace vexa
