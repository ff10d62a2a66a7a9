/*
 * Lets the user type a font scaling factor and keeps it in the user configuration under
 * tk_scaling_number. The constructor shows the stored value, the entry and a longer help text that
 * also names the configuration file. The button and Enter in the entry both lead to new_func_ok,
 * which has stored_value interpret the text, stores a result if there is one and closes the
 * dialog. The scaling of the running program is not touched.
 */
#include "shell/ui_scaling_window.h"

#include "core/config_value.h"
#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "widgets/ui__text_with_scrollbar.h"
#include "widgets/ui_secondary_window.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

Scaling_Window::Scaling_Window(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(translation(QStringLiteral("放大倍数")));
    const GlobalVariable &gv = global_variable();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(secondary_window::text_line(
        translation(QStringLiteral("已设定的值为：")) + gv.user_configure_data.value(QStringLiteral("tk_scaling_number")).notation(),
        this));
    layout->addWidget(secondary_window::empty_line(this));
    layout->addWidget(secondary_window::text_line(translation(QStringLiteral("输入一个大于0的数，整数/小数")), this));
    entry_ = new QLineEdit(this);
    layout->addWidget(entry_);
    auto *ok = new QPushButton(translation(QStringLiteral("确定")), this);
    // Enter in the entry already reaches new_func_ok through returnPressed; an auto-default button
    // would be clicked by the same key press and run it a second time.
    ok->setAutoDefault(false);
    layout->addWidget(ok, 0, Qt::AlignLeft);
    connect(ok, &QPushButton::clicked, this, &Scaling_Window::new_func_ok);
    connect(entry_, &QLineEdit::returnPressed, this, &Scaling_Window::new_func_ok);

    Text_with_scrollbar::Options options;
    options.wrap = true;
    auto *help = new Text_with_scrollbar(options, this);
    QStringList lines;
    // Six significant digits are shown, so 1.3333333 reads 1.33333.
    lines << translation(QStringLiteral("程序启动时，值为：")) + QString::number(gv.tk_scaling_number_0, 'g', 6)
          << QString() << translation(QStringLiteral("输入一个大于0的数，整数 或 小数"))
          << translation(QStringLiteral("输入0，程序关闭后，下次回到默认值")) << QString()
          << translation(QStringLiteral("万一整错了，整个界面，大小变得不太方便操作了，"))
          << translation(QStringLiteral("可以删除配置文件中对应的选项"))
          << translation(QStringLiteral("或者简单点，删除整个配置文件"))
          << translation(QStringLiteral("配置文件为  ：  "))
                 + QDir::toNativeSeparators(QDir(filepath::config_file(gv.gamelist_type)).absolutePath())
          << QString() << translation(QStringLiteral("缩放的是字体：以 point 为单位的字体按此值换算成像素，图片不缩放。"))
          << translation(QStringLiteral("附带的第三方主题 awlight、awdark 的尺寸随字体变化，缩放后仍然整齐。"));
    help->new_func_append(lines.join(QLatin1Char('\n')));
    help->new_ui_text()->moveCursor(QTextCursor::Start);
    layout->addWidget(help, 1);

    secondary_window::set_up(this);
}

// Whole numbers are tried first, then decimals. "2" gives 2.0, "1.25" gives 1.25, and both "0" and
// "0.01" give 0.0, because the decimal limit itself is excluded.
std::optional<double> Scaling_Window::stored_value(const QString &text)
{
    const QString t = text.trimmed();
    if (const auto whole = parse_whole_number(t))
        return *whole > 0 ? static_cast<double>(*whole) : 0.0;
    if (const auto decimal = parse_decimal_number(t))
        return *decimal > 0.01 ? *decimal : 0.0;
    return std::nullopt;
}

void Scaling_Window::new_func_ok()
{
    // The condition tests whether there is a value, not whether it is nonzero: 0.0 is stored,
    // while no value leaves the key unchanged.
    if (const auto value = stored_value(entry_->text()))
        global_variable().user_configure_data.set(QStringLiteral("tk_scaling_number"), ConfigValue::real(*value));
    close();
}

} // namespace vexa
