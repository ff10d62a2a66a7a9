// The entries of the "UI", "文件路径" and "其它" menus, and the switches
// whose state is a configuration key.

#include "shell_test_support.h"

#include "shell/ui_about_windows.h"
#include "shell/ui_menubar.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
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

TEST_F(MenuEntries, UiMenuOpensEveryAppearanceWindowInOrder)
{
    MenuBar bar;
    const QStringList ui = labels(bar.menu_ui());
    const QStringList expected = {
        "切换主题(关闭程序，重新打开后生效)",
        "启用 tk scaling 缩放（关闭程序，重新打开后生效）",
        "手动设置 tk scaling 缩放 值",
        "列表行高设置",
        "列表标题行高设置",
        "列表图标宽度设置",
        "列表字体",
        "列表标题字体",
        "文本字体1",
        "文本字体2",
        "其它字体",
        "仅内置主题（第三方主题，可以在对应的配置文件中编辑颜色）",
        "内置主题 启用自定义颜色 需关闭、重新打开程序",
        "内置主题 自定义部分颜色",
        "保存配置文件",
        "保存配置文件、窗口大小",
        "保存配置文件、窗口大小/位置",
    };
    EXPECT_EQ(ui, expected);
    // Windows only.
    EXPECT_EQ(bar.find_action("高分辨率屏幕"), nullptr);
    for (QMenu *menu : {bar.menu_ui(), bar.menu_language(), bar.menu_paths(), bar.menu_others()})
        EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->title().toStdString();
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

TEST_F(MenuEntries, OthersMenuNamesVexasPagesAndItsWindowsHaveTheirContents)
{
    MenuBar bar;
    const QStringList others = labels(bar.menu_others());
    ASSERT_GE(others.size(), 10);
    EXPECT_EQ(others.at(0), "关于 Vexa");
    EXPECT_EQ(others.at(1), "赞助 Vexa");
    EXPECT_TRUE(others.contains("运行环境版本"));
    EXPECT_EQ(others.last(), "一些网站链接");
    for (const char *address : {about_windows::release_page_address, about_windows::repository_address,
                                about_windows::manual_address_1, about_windows::manual_address_2}) {
        EXPECT_EQ(std::count_if(others.begin(), others.end(),
                                [&](const QString &label) { return label.endsWith(QLatin1String(address)); }),
                  1)
            << address;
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

    // With the picture it follows the text, 800 pixels wide.
    QDir().mkpath("vexa_source/images");
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save("vexa_source/images/zhifubao.png"));
    donation.reset(about_windows::make_donation_window());
    QTextDocument *document = about_windows::text_of(donation.get())->document();
    EXPECT_TRUE(document->toPlainText().startsWith("支付宝二维码："));
    const QImage shown = document->resource(QTextDocument::ImageResource, QUrl("vexa-image:donation")).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(800, 400));
}

} // namespace
