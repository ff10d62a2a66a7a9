// The entries of the "UI", "文件路径" and "其它" menus, and the switches
// whose state is a configuration key.

#include "extra_test_support.h"
#include "menu_test_support.h"
#include "shell_test_support.h"

#include "core/read_user_config.h"
#include "core/translation_ui.h"
#include "shell/ui_about_windows.h"
#include "shell/ui_menubar.h"
#include "widgets/ui_message_box.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <clocale>

using namespace vexa;
using shell_test::MainWindowFixture;

namespace {

class MenuEntries : public MainWindowFixture
{
protected:
    ConfigRecord &config() { return global_variable().user_configure_data; }
    static QStringList labels(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                out << action->text();
        return out;
    }
};

// Each entry of the "UI" menu, in its order, triggered as a click does:
// a window entry opens its window (and returns once it is closed), a check
// flips its key, a save writes the file.
TEST_F(MenuEntries, UiMenuOpensEveryAppearanceWindowInOrder)
{
    MenuBar bar;
    enum class Does { Window, Check, Save, Note };
    struct Entry
    {
        const char *label;
        Does does;
        const char *what;   // the window's title, or the check's key
    };
    const Entry entries[] = {
        {"切换主题(关闭程序，重新打开后生效)", Does::Window, "选择主题"},
        {"启用 tk scaling 缩放（关闭程序，重新打开后生效）", Does::Check, "tk_scaling_use_flag"},
        {"手动设置 tk scaling 缩放 值", Does::Window, "放大倍数"},
        {"列表行高设置", Does::Window, "列表 行高度 设置"},
        {"列表标题行高设置", Does::Window, "列表 标题行 高度 设置"},
        {"列表图标宽度设置", Does::Window, "列表 图标 大小 设置"},
        {"列表字体", Does::Window, "列表字体"},
        {"列表标题字体", Does::Window, "列表标题字体"},
        {"文本字体1", Does::Window, "文本字体1"},
        {"文本字体2", Does::Window, "文本字体2"},
        {"其它字体", Does::Window, "其它字体"},
        {"仅内置主题（第三方主题，可以在对应的配置文件中编辑颜色）", Does::Note, ""},
        {"内置主题 启用自定义颜色 需关闭、重新打开程序", Does::Check, "use_colour_flag"},
        {"内置主题 自定义部分颜色", Does::Window, "颜色 设置"},
        {"保存配置文件", Does::Save, ""},
        {"保存配置文件、窗口大小", Does::Save, ""},
        {"保存配置文件、窗口大小/位置", Does::Save, ""},
    };
    QStringList expected_labels;
    for (const Entry &e : entries)
        expected_labels << QString::fromUtf8(e.label);
    EXPECT_EQ(labels(bar.menu_ui()), expected_labels);

    const QString ini = filepath::config_file(ListKind::Mame);
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.label);
        QAction *action = bar.find_action(QString::fromUtf8(e.label));
        ASSERT_NE(action, nullptr);
        switch (e.does) {
        case Does::Window:
            EXPECT_EQ(menu_test::windows_opened_by(action), QStringList{QString::fromUtf8(e.what)});
            break;
        case Does::Check: {
            const qint64 before = config().number(e.what);
            EXPECT_TRUE(menu_test::windows_opened_by(action).isEmpty());
            EXPECT_EQ(config().number(e.what), 1 - before);
            EXPECT_EQ(action->isChecked(), before == 0);
            break;
        }
        case Does::Save:
            QFile::remove(ini);
            config().set("pos3", ConfigValue::integer(77));
            EXPECT_TRUE(menu_test::windows_opened_by(action).isEmpty());
            EXPECT_EQ(get_configure_file_value(ini, get_configure_file_default_value(ListKind::Mame), ListKind::Mame)
                          .number("pos3"),
                      77);
            break;
        case Does::Note:
            EXPECT_FALSE(action->isEnabled());
            break;
        }
    }
    // Windows only.
    EXPECT_EQ(bar.find_action("高分辨率屏幕"), nullptr);
    for (QMenu *menu : {bar.menu_ui(), bar.menu_language(), bar.menu_paths(), bar.menu_others()})
        EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->title().toStdString();
}

// Every menu title goes through the language file, "UI" too.
TEST_F(MenuEntries, MenuTitlesGoThroughTheLanguageFile)
{
    const QStringList titles = {"UI", "语言/language", "文件路径", "分类列表", "游戏列表", "周边", "其它"};
    QHash<QString, QString> table;
    for (const QString &title : titles)
        table.insert(title, "[" + title + "]");
    translation_holder() = Translation_Dict(table);
    MenuBar bar;
    translation_holder() = Translation_Dict();
    QStringList shown;
    for (QMenu *menu : {bar.menu_ui(), bar.menu_language(), bar.menu_paths(), bar.menu_index(), bar.menu_gamelist(),
                        bar.menu_extra(), bar.menu_others()})
        shown << menu->title();
    QStringList expected;
    for (const QString &title : titles)
        expected << "[" + title + "]";
    EXPECT_EQ(shown, expected);
}

TEST_F(MenuEntries, SwitchesStartFromTheirKeysAndMendOtherValues)
{
    config().set("use_colour_flag", ConfigValue::integer(5));
    config().set("tk_scaling_use_flag", ConfigValue::integer(1));
    MenuBar bar;
    QAction *colours = bar.find_action("内置主题 启用自定义颜色 需关闭、重新打开程序");
    ASSERT_NE(colours, nullptr);
    EXPECT_FALSE(colours->isChecked());
    EXPECT_EQ(config().number("use_colour_flag"), 0);  // written back as 0 by the next save
    EXPECT_TRUE(bar.find_action("启用 tk scaling 缩放（关闭程序，重新打开后生效）")->isChecked());
    colours->trigger();
    EXPECT_EQ(config().number("use_colour_flag"), 1);
}

TEST_F(MenuEntries, LocaleSortWithAnInvalidLocaleStaysOnAndSortsPlainly)
{
    const std::string collation = std::setlocale(LC_COLLATE, nullptr);
    config().set("locale_name", ConfigValue::text("xx_NOWHERE.never"));
    global_variable().flag_setlocale_LC_COLLATE = false;
    MenuBar bar;
    QAction *sort = bar.find_action("本地排序(关闭程序，重新打开后生效)");
    ASSERT_NE(sort, nullptr);
    sort->trigger();
    EXPECT_TRUE(sort->isChecked());
    EXPECT_TRUE(config().flag("use_locale_sort"));
    EXPECT_FALSE(global_variable().flag_setlocale_LC_COLLATE);
    sort->trigger();
    EXPECT_FALSE(config().flag("use_locale_sort"));

    // A locale that exists switches collation on.
    config().set("locale_name", ConfigValue::text("C"));
    sort->trigger();
    EXPECT_TRUE(global_variable().flag_setlocale_LC_COLLATE);
    std::setlocale(LC_COLLATE, collation.c_str());
}

TEST_F(MenuEntries, OthersMenuNamesNoWebAddressAndItsWindowsHaveTheirContents)
{
    MenuBar bar;
    const QStringList others = labels(bar.menu_others());
    ASSERT_GE(others.size(), 10);
    EXPECT_EQ(others.at(0), "关于 Vexa");
    EXPECT_EQ(others.at(1), "赞助 Vexa");
    EXPECT_TRUE(others.contains("运行环境版本"));
    EXPECT_EQ(others.last(), "一些网站链接");
    // Vexa has no pages on the web: no entry names an address, and the
    // windows name only the pages of others.
    for (const QString &label : others)
        EXPECT_FALSE(label.contains("http") || label.contains("www.")) << label.toStdString();
    for (QDialog *made : {about_windows::make_about_window(), about_windows::make_links_window()}) {
        std::unique_ptr<QDialog> window(made);
        const QString text = about_windows::text_of(window.get())->toPlainText();
        for (const QString &word : text.split(QRegularExpression("\\s+")))
            if (word.contains("://"))
                EXPECT_FALSE(word.contains("vexa", Qt::CaseInsensitive)) << word.toStdString();
    }

    // Without the picture (no images folder here) the donation window is empty.
    std::unique_ptr<QDialog> donation(about_windows::make_donation_window());
    EXPECT_TRUE(about_windows::text_of(donation.get())->document()->isEmpty());
    EXPECT_EQ(donation->size(), QSize(800, 600));
    std::unique_ptr<QDialog> about(about_windows::make_about_window());
    EXPECT_TRUE(about_windows::text_of(about.get())->toPlainText().contains("MAME"));
    std::unique_ptr<QDialog> versions(about_windows::make_runtime_version_window());
    EXPECT_TRUE(about_windows::text_of(versions.get())->toPlainText().contains(QString::fromLatin1(qVersion())));
    EXPECT_EQ(versions->size(), QSize(400, 600));

    // With the picture it follows the text: a small one at its own size, a
    // wide one shrunk to 800 pixels wide.
    QDir().mkpath("vexa_source/images");
    for (const auto &[made, expected] : {std::pair{QSize(200, 100), QSize(200, 100)},
                                         std::pair{QSize(1600, 1000), QSize(800, 500)}}) {
        QImage picture(made, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save("vexa_source/images/zhifubao.png"));
        donation.reset(about_windows::make_donation_window());
        QTextDocument *document = about_windows::text_of(donation.get())->document();
        EXPECT_TRUE(document->toPlainText().startsWith("支付宝二维码："));
        const QImage shown =
            document->resource(QTextDocument::ImageResource, QUrl("vexa-image:donation")).value<QImage>();
        EXPECT_EQ(shown.size(), expected);
    }
}

// The manual's entries open the manual that ships with the program (the
// user's own .vexa/docs/index.html first, for "打开本地 使用说明"); a missing
// manual, and the entries without a page, say so in the window and open
// nothing.
TEST_F(MenuEntries, ManualEntriesOpenTheShippedManualAndTheOthersSayThereIsNoPage)
{
    QList<QUrl> opened;
    about_windows::set_opener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QStringList told;
    message_box::set_sink([&told](message_box::Kind, const QString &, const QString &text) { told << text; });
    const auto trigger = [](const QString &start) {
        MenuBar bar;
        for (QAction *action : bar.menu_others()->actions())
            if (action->text().startsWith(start)) {
                action->trigger();
                return true;
            }
        return false;
    };
    const auto file_url = [](const QString &path) { return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()); };

    // Nothing shipped here yet: each manual entry says which file it missed.
    for (const char *entry : {"打开本地 使用说明：", "使用说明：启动游戏", "使用说明：图片和文档"}) {
        SCOPED_TRACE(entry);
        told.clear();
        ASSERT_TRUE(trigger(QString::fromUtf8(entry)));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().startsWith("找不到使用说明："));
        EXPECT_TRUE(told.front().contains("docs"));
    }
    EXPECT_TRUE(opened.isEmpty());

    for (const char *page : {"index.html", "starting-entries.html", "pictures-and-documents.html"})
        ASSERT_TRUE(extra_test::write_file(filepath::manual_folder() + "/" + page, "<html></html>"));
    const struct
    {
        const char *entry;
        QString page;
    } cases[] = {
        {"打开本地 使用说明：", filepath::manual_folder() + "/index.html"},
        {"使用说明：启动游戏", filepath::manual_folder() + "/starting-entries.html"},
        {"使用说明：图片和文档", filepath::manual_folder() + "/pictures-and-documents.html"},
    };
    told.clear();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        opened.clear();
        ASSERT_TRUE(trigger(QString::fromUtf8(c.entry)));
        EXPECT_EQ(opened, QList<QUrl>{file_url(c.page)});
    }
    EXPECT_TRUE(told.isEmpty());
    // The user's own manual wins for the local entry, and its label names it.
    ASSERT_TRUE(extra_test::write_file(filepath::docs_folder() + "/index.html", "<html></html>"));
    opened.clear();
    ASSERT_TRUE(trigger("打开本地 使用说明：" + QDir::toNativeSeparators(QFileInfo(filepath::docs_folder() + "/index.html").absoluteFilePath())));
    EXPECT_EQ(opened, QList<QUrl>{file_url(filepath::docs_folder() + "/index.html")});

    // A browser that cannot be started is reported.
    about_windows::set_opener([](const QUrl &) { return false; });
    ASSERT_TRUE(trigger("使用说明：图片和文档"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith("没能用浏览器打开："));

    // No page to open: said, nothing opened.
    opened.clear();
    about_windows::set_opener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    for (const char *entry : {"Vexa 发布页面（论坛）", "Vexa 源代码仓库"}) {
        SCOPED_TRACE(entry);
        told.clear();
        ASSERT_TRUE(trigger(QString::fromUtf8(entry)));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().contains("没有可以打开的网页"));
    }
    EXPECT_TRUE(opened.isEmpty());
    about_windows::set_opener(nullptr);
    message_box::set_sink(nullptr);
}

// The manual the build ships beside the programs: the README's parts for
// users and the two guides, each a page whose links and pictures are there
// beside it, so the manual opens in a browser without the source tree.
TEST(ShippedManual, EveryPageLinkAndPictureIsInTheManualFolder)
{
    const QDir manual(QStringLiteral(VEXA_BIN_DIR "/vexa_source/docs"));
    const auto read = [&manual](const QString &page) {
        QFile file(manual.filePath(page));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString index = read("index.html");
    ASSERT_FALSE(index.isEmpty()) << manual.path().toStdString();
    for (const char *heading : {"Set up", "Paths and appearance", "Working with the list",
                                "Starting entries and owned ROM sets", "Pictures and documents", "Language"})
        EXPECT_TRUE(index.contains(QString::fromLatin1(heading))) << heading;
    EXPECT_FALSE(index.contains("For developers"));
    EXPECT_TRUE(read("starting-entries.html").contains("Command files"));
    EXPECT_TRUE(read("pictures-and-documents.html").contains("用目录"));
    const QRegularExpression reference(QStringLiteral(R"re((?:src|href)="([^"]+)")re"));
    int pictures = 0;
    for (const char *page : {"index.html", "starting-entries.html", "pictures-and-documents.html"}) {
        SCOPED_TRACE(page);
        for (const QRegularExpressionMatch &m : reference.globalMatch(read(page))) {
            const QString target = m.captured(1);
            if (target.contains("://"))
                continue;
            // A file beside the page, or the page itself, and maybe a heading in it.
            const QString file = target.section('#', 0, 0);
            const QString heading = target.section('#', 1);
            const QString into = file.isEmpty() ? QString::fromLatin1(page) : file;
            EXPECT_FALSE(into.endsWith(".md")) << target.toStdString();
            EXPECT_TRUE(QFileInfo(manual.filePath(into)).isFile()) << target.toStdString();
            if (!heading.isEmpty())
                EXPECT_TRUE(read(into).contains("name=\"" + heading + "\"")) << target.toStdString();
            pictures += target.endsWith(".png");
        }
    }
    EXPECT_GE(pictures, 10);
}

} // namespace
