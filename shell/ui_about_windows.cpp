/*
 * Builds the text windows of the menu and opens manual pages outside the program. Each window
 * starts as the same empty read-only text dialog, gets its lines and perhaps a picture appended,
 * and is then shown until closed and deleted. Manual pages take another path: the file is looked
 * up first, then its local URL goes to a replaceable opener or to the desktop's own service, and
 * failure on either step ends in a warning.
 */
#include "shell/ui_about_windows.h"

#include "core/global_static.h"
#include "core/global_static_filepath.h"
#include "core/translation_ui.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_secondary_window.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace vexa::about_windows {

namespace {

// The key that ties the picture to its place in the text: the document stores the image under this
// name and the image format refers to it by the same name.
const QUrl donation_image_name(QStringLiteral("vexa-image:donation"));

// One function shared by set_opener and open_manual_page, created empty on first use; empty means
// the system's browser is used.
Opener &opener()
{
    static Opener installed;
    return installed;
}

// A read-only text with margins, a little extra line spacing and both
// scrollbars, filling its window.
QDialog *make_text_window(const QString &title, int width, int height)
{
    auto *window = new QDialog(secondary_window::owner());
    secondary_window::set_up(window);
    if (!title.isEmpty())
        window->setWindowTitle(title);
    window->resize(width, height);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *text = new QTextEdit(window);
    // text_of finds the text area by this name, so the two must stay the same.
    text->setObjectName(QStringLiteral("about_text"));
    text->setReadOnly(true);
    text->setUndoRedoEnabled(false);
    // Long lines are not wrapped but reached with the horizontal scrollbar.
    text->setLineWrapMode(QTextEdit::NoWrap);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->document()->setDocumentMargin(10);
    layout->addWidget(text);
    return window;
}

// Adds each string as a paragraph of its own at the end of the document; an empty string makes a
// blank line and an empty list changes nothing.
void append_lines(QTextEdit *text, const QStringList &lines)
{
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat spaced;
    spaced.setLineHeight(2, QTextBlockFormat::LineDistanceHeight);
    for (int i = 0; i < lines.size(); ++i) {
        // An empty document already has one block, which the first line fills; a new block there
        // would leave a blank line on top. The index is tested too, because after an empty first
        // line the document still counts as empty and the second line would otherwise land in the
        // same block.
        if (!(i == 0 && text->document()->isEmpty()))
            cursor.insertBlock();
        cursor.setBlockFormat(spaced);
        cursor.insertText(lines.at(i));
    }
}

// The donation picture, smoothly scaled down to 800 pixels wide when it is
// wider; a smaller one keeps its size, as blowing it up only blurs it.
// False when it cannot be read.
bool append_donation_image(QTextEdit *text)
{
    const QImage image(filepath::image(QStringLiteral("zhifubao.png")));
    // Checked before the document is touched, so a picture that cannot be read leaves the text as
    // it was.
    if (image.isNull())
        return false;
    constexpr int widest = 800;
    // The height follows the width: 1600 by 1200 becomes 800 by 600, while 500 by 400 stays as it
    // is.
    const QImage scaled = image.width() > widest ? image.scaledToWidth(widest, Qt::SmoothTransformation) : image;
    // Resources belong to one document, so each text that shows the picture needs its own call.
    text->document()->addResource(QTextDocument::ImageResource, donation_image_name, scaled);
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QTextImageFormat format;
    format.setName(donation_image_name.toString());
    format.setWidth(scaled.width());
    format.setHeight(scaled.height());
    cursor.insertImage(format);
    return true;
}

// Looks the lines up when called, so a window gets the language in use at the time it is built.
// Empty strings become blank lines without a lookup; the pointers must not be null.
QStringList translated(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *line : lines)
        out.append(*line ? translation(QString::fromUtf8(line)) : QString());
    return out;
}

void show_and_wait(QDialog *made)
{
    // Turns null if the window is destroyed during the wait, for example along with its parent;
    // the delete below then does nothing, where a plain pointer would dangle.
    QPointer<QDialog> window = made;
    secondary_window::show_and_wait(window);
    delete window.data();
}

} // namespace

QString settings_folder_shown()
{
    // absolutePath() resolves a relative working folder against the current directory, so the user
    // sees a full path.
    return QDir::toNativeSeparators(QDir(filepath::working_folder()).absolutePath());
}

// Null for a null window or for one that was not built with the named text area.
QTextEdit *text_of(QDialog *window)
{
    return window ? window->findChild<QTextEdit *>(QStringLiteral("about_text")) : nullptr;
}

QDialog *make_about_window()
{
    QDialog *window = make_text_window(translation(QStringLiteral("关于")), 800, 600);
    QTextEdit *text = text_of(window);
    QStringList lines = {version_string(), QString()};
    lines += translated({translation_noop("Vexa 是 MAME 模拟器的前端：它本身不模拟任何机器。"),
                         translation_noop("它向 MAME 要来 MAME 能运行的全部机器和软件列表，保存在自己的缓存里，"),
                         translation_noop("在一个可以排序、搜索、筛选的列表中显示，旁边是分类目录；"),
                         translation_noop("显示所选条目的图片和文档，检查你拥有哪些 ROM，"),
                         translation_noop("并用 MAME 或你设置的其它模拟器启动它。"), "",
                         translation_noop("两个程序来自同一份源代码：Vexa 列出 MAME 的机器，Vexa_sl 列出 MAME 的软件列表。"), "",
                         translation_noop("作者：Vexa 开发者")});
    lines << translation(QStringLiteral("设置与缓存所在文件夹：")) + settings_folder_shown() << QString();
    lines += translated({translation_noop("如果这个程序对你有用，欢迎赞助：")});
    append_lines(text, lines);
    // The result is not needed here: without the picture the window still shows its text.
    append_donation_image(text);
    // Brings the caret and the view back to the first line after the appending.
    text->moveCursor(QTextCursor::Start);
    return window;
}

QDialog *make_donation_window()
{
    QDialog *window = make_text_window(translation(QStringLiteral("赞助")), 800, 600);
    QTextEdit *text = text_of(window);
    // Without its picture the window stays empty.
    QTextEdit probe;
    // Tries the picture on a throwaway text first, because the heading has to go in before the
    // picture and must not appear without it. The picture is therefore read twice.
    if (append_donation_image(&probe)) {
        append_lines(text, {translation(QStringLiteral("支付宝二维码：")), QString()});
        append_donation_image(text);
    }
    text->moveCursor(QTextCursor::Start);
    return window;
}

QDialog *make_runtime_version_window()
{
    QDialog *window = make_text_window(translation(QStringLiteral("运行环境版本")), 400, 600);
    // Clang is tested before GCC because it defines __GNUC__ as well and would otherwise be
    // reported as g++. With a compiler that matches none of the branches the name stays empty.
    QString compiler;
#if defined(__clang__)
    compiler = QStringLiteral("clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    compiler = QStringLiteral("g++ ") + QStringLiteral(__VERSION__);
#elif defined(_MSC_VER)
    compiler = QStringLiteral("MSVC ") + QString::number(_MSC_VER);
#endif
    // __cplusplus is shown as its raw number, such as 201703 for C++17. qVersion() names the Qt
    // library loaded at run time, which can differ from the one the program was built against.
    append_lines(text_of(window),
                 {translation(QStringLiteral("C++ 运行库：")) + compiler + QStringLiteral(", C++")
                      + QString::number(__cplusplus),
                  translation(QStringLiteral("Qt 版本：")) + QString::fromLatin1(qVersion())});
    return window;
}

QDialog *make_links_window()
{
    QDialog *window = make_text_window(translation(QStringLiteral("关于")), 800, 600);
    // Only the headings go through translation; names and addresses are added as plain text, the
    // same in every language.
    QStringList lines = translated({translation_noop("MAME 官方网站：")});
    lines << QStringLiteral("    https://www.mamedev.org/") << QString();
    lines += translated({translation_noop("MAME 使用文档：")});
    lines << QStringLiteral("    https://docs.mamedev.org/") << QString();
    lines += translated({translation_noop("MAME 源代码：")});
    lines << QStringLiteral("    https://github.com/mamedev/mame") << QString();
    lines += translated({translation_noop("其它模拟器：")});
    lines << QStringLiteral("    FinalBurn Neo  https://github.com/finalburnneo/FBNeo")
          << QStringLiteral("    Mednafen  https://mednafen.github.io/") << QString();
    lines += translated({translation_noop("图片、分类等资源：")});
    lines << QStringLiteral("    Progetto-SNAPS  https://www.progettosnaps.net/")
          << QStringLiteral("    Arcade History (history.xml)  https://www.arcade-history.com/") << QString();
    lines += translated({translation_noop("论坛：")});
    lines << QStringLiteral("    MAMEWorld  https://www.mameworld.info/");
    append_lines(text_of(window), lines);
    text_of(window)->moveCursor(QTextCursor::Start);
    return window;
}

void about_window()
{
    // A new window is built on each call, so it reflects the current language and folder.
    show_and_wait(make_about_window());
}

void donation_window()
{
    show_and_wait(make_donation_window());
}

void runtime_version_window()
{
    show_and_wait(make_runtime_version_window());
}

void links_window()
{
    show_and_wait(make_links_window());
}

void set_opener(Opener replacement)
{
    // Stays in force for later pages until it is replaced; passing an empty function restores the
    // default.
    opener() = std::move(replacement);
}

QString shipped_manual_path(const QString &page)
{
    return filepath::manual_folder() + QLatin1Char('/') + page;
}

QString user_manual_path()
{
    return filepath::docs_folder() + QStringLiteral("/index.html");
}

QString local_manual_path()
{
    // Checked on every call, so a user manual added while the program runs is found the next time.
    // A folder of that name does not count, and the shipped path is returned without a check.
    return QFileInfo(user_manual_path()).isFile() ? user_manual_path() : shipped_manual_path();
}

void open_manual_page(const QString &path)
{
    const QFileInfo page(path);
    // Tested here so that a missing page gives a message with its full path instead of being
    // handed to the browser.
    if (!page.isFile()) {
        message_box::warning(secondary_window::owner(), translation(QStringLiteral("使用说明")),
                             translation(QStringLiteral("找不到使用说明：")) + QStringLiteral("\n")
                                 + QDir::toNativeSeparators(page.absoluteFilePath()));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
    // An installed opener takes the place of the system call, and false from either one leads to
    // the same warning.
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        message_box::warning(secondary_window::owner(), translation(QStringLiteral("使用说明")),
                             translation(QStringLiteral("没能用浏览器打开：")) + QStringLiteral("\n")
                                 + QDir::toNativeSeparators(page.absoluteFilePath()));
}

void open_local_manual()
{
    // With neither manual present, the warning names the shipped page, since that is the fallback
    // path.
    open_manual_page(local_manual_path());
}

void no_release_page()
{
    // Only a message is shown; nothing goes to the opener.
    message_box::information(secondary_window::owner(), translation(QStringLiteral("Vexa 发布页面（论坛）")),
                             translation(QStringLiteral("Vexa 没有论坛发布页面，这一项没有可以打开的网页。")));
}

void no_repository_page()
{
    message_box::information(secondary_window::owner(), translation(QStringLiteral("Vexa 源代码仓库")),
                             translation(QStringLiteral("Vexa 没有公开的源代码仓库网页，这一项没有可以打开的网页。")));
}

} // namespace vexa::about_windows
