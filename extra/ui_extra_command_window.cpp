/*
 * Builds the replacement table as plain text and shows it in a dialog. The text is a fixed note
 * followed by one line per pair from replace_dict, and the dialog holds it in a view with scroll
 * bars. The dialog is a local object that owns its layout and view, so all of it lasts just until
 * the waiting call at the end returns.
 */
#include "extra/ui_extra_command_window.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "extradata/extra_command_symbols.h"
#include "widgets/ui__text_with_scrollbar.h"
#include "widgets/ui_secondary_window.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexa {

QString extra_command_character_text()
{
    // The array holds the source lines only; they are translated in the loop below on each call,
    // not once when the static array is set up.
    static const char *const note[] = {
        translation_noop("说明："),
        translation_noop("出招表文件（command.dat、command_english.dat）中，"),
        translation_noop("按键、摇杆方向和动作是用符号代码写的，"),
        translation_noop("例如 _2_3_6_P 表示 下、右下、右、拳。"),
        translation_noop("显示出招表时，这些代码会被替换成文字或符号，"),
        translation_noop("让出招表像普通文本一样容易阅读。"),
        "",
        translation_noop("替换用的字符都在 GB2312 和 GBK 的范围之内，"),
        translation_noop("所以在设置为简体中文的电脑上都能正常显示。"),
        "",
        translation_noop("显示效果和所选的字体关系很大。"),
        translation_noop("出招表文件是按等宽字体排版的，"),
        translation_noop("选用等宽字体（一个汉字正好是两个半角字符的宽度）时，"),
        translation_noop("排版效果最接近原文件。"),
        "",
        translation_noop("下表左边是代码，右边是替换后的内容，"),
        translation_noop("按替换的先后顺序排列：两个代码在一行中相邻时，排在前面的先被替换。"),
        "",
        translation_noop("以下为 替换内容："),
        translation_noop("（代码后面补足空格到 15 个字符，以便对齐）"),
        translation_noop("（全角字母和箭头的宽度随字体而变）"),
        "",
    };
    QString text;
    for (const char *line : note) {
        const QString source = QString::fromUtf8(line);
        // An empty entry stands for a blank line and skips the translation lookup.
        text += (source.isEmpty() ? source : translation(source)) + QLatin1Char('\n');
    }
    // leftJustified pads short codes but does not cut long ones, and the extra space keeps code
    // and text apart. A code of 4 characters gets 11 spaces of padding and one more, so its text
    // starts in column 17; a code of 16 characters moves its text to column 18.
    for (const auto &[code, shown] : replace_dict())
        text += code.leftJustified(15, QLatin1Char(' ')) + QLatin1Char(' ') + shown + QLatin1Char('\n');
    return text;
}

void window_for_extra_command_character()
{
    QDialog window(secondary_window::owner());
    secondary_window::set_up(&window);
    window.setSizeGripEnabled(false);
    window.setWindowTitle(translation(QStringLiteral("出招表文字替换对照表")));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    Text_with_scrollbar::Options options;
    options.horizontal_scrollbar = true;
    options.size_grip = true;
    auto *view = new Text_with_scrollbar(options, &window);
    // The move lists' own font, so the table looks as they will.
    if (QWidget *move_lists = global_variable().extra_text_widget_2)
        view->new_ui_text()->setFont(move_lists->font());
    view->new_ui_text()->setPlainText(extra_command_character_text());
    layout->addWidget(view);
    window.resize(600, 500);
    secondary_window::show_and_wait(&window);
}

} // namespace vexa
