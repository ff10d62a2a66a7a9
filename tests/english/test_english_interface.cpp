// With English.txt as the interface language, no window that can be built
// shows a Chinese character. The language file is loaded before anything
// else runs (see main below), as the programs do at start-up, so even the
// key-word tables computed on first use come out in English.

#include "../shell_test_support.h"

#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "core/translation_ui.h"
#include "shell/ui_gamelist_translation_window.h"
#include "core/global_static_filepath.h"
#include "gamelist/ui_game_list_table_1_level_99.h"
#include "shell/ui_main_window.h"
#include "shell/ui_path_window.h"
#include "shell/ui_select_translation_window.h"
#include "shell/ui_toplevel_window_mame_initial.h"
#include "shell/ui_toplevel_window_sl_initial.h"
#include "tools/translation_source_scan.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vexa;
using translation_check::has_han;

namespace {

QString english_file;

void add_menu_texts(const QList<QAction *> &actions, QStringList &texts)
{
    for (QAction *action : actions) {
        texts << action->text() << action->toolTip();
        if (QMenu *sub = action->menu())
            add_menu_texts(sub->actions(), texts);
    }
}

void add_tree_texts(QTreeWidgetItem *item, QStringList &texts)
{
    for (int column = 0; column < item->columnCount(); ++column)
        texts << item->text(column);
    for (int child = 0; child < item->childCount(); ++child)
        add_tree_texts(item->child(child), texts);
}

// Every text a user can read in the window and in the windows and menus it owns.
QStringList visible_texts(QWidget *window)
{
    QStringList texts;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        texts << widget->windowTitle() << widget->toolTip();
        add_menu_texts(widget->actions(), texts);
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            texts << line->placeholderText();
        if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
            add_tree_texts(tree->headerItem(), texts);
            for (int top = 0; top < tree->topLevelItemCount(); ++top)
                add_tree_texts(tree->topLevelItem(top), texts);
        }
    }
    return texts;
}

// The Chinese texts among them, one per line, for a readable failure.
std::string chinese_among(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts) {
        if (has_han(text))
            found << text;
    }
    return found.join(QLatin1Char('\n')).toStdString();
}

TEST(EnglishInterface, KeyWordTablesOfBothListKinds)
{
    QStringList texts;
    for (ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        texts << columns_translation(kind).values() << index_translation(kind).values() << title_string(kind);
    }
    texts << extra_image_types_translation().values() << extra_text_types_translation().values()
          << extra_text_types_2_translation().values();
    EXPECT_EQ(chinese_among(texts), std::string());
}

class EnglishMainWindow : public shell_test::MainWindowFixture
{
};

TEST_F(EnglishMainWindow, MenusToolbarIndexAndStatusBar)
{
    root_ = std::make_unique<QMainWindow>();
    ui_main_window::main(root_.get());
    // A clone with every status field fills the status bar.
    global_variable().current_item = QStringLiteral("mslug");
    event_bus().post(QString::fromLatin1(events::CurrentGame), nullptr);
    global_variable().current_item = QStringLiteral("pacman");
    event_bus().post(QString::fromLatin1(events::CurrentGame), nullptr);

    const QStringList texts = visible_texts(root_.get());
    EXPECT_EQ(chinese_among(texts), std::string());
    // The look-up must have reached the texts: the menu bar reads in English.
    EXPECT_TRUE(texts.contains(QStringLiteral("Language"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(),
                            [](const QString &t) { return t.startsWith(QStringLiteral("pacman | Parent: ")); }));
}

TEST_F(EnglishMainWindow, FirstRunAndLanguageWindows)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<ui_toplevel_window_mame_initial::Toplevel_Window>());
    windows.push_back(std::make_unique<ui_toplevel_window_sl_initial::Toplevel_Window>());
    windows.push_back(std::make_unique<Select_Translation_Window>());
    windows.push_back(std::make_unique<Gamelist_Translation_Window>());
    for (const auto &window : windows) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        const QStringList texts = visible_texts(window.get());
        EXPECT_EQ(chinese_among(texts), std::string()) << window->metaObject()->className();
        EXPECT_FALSE(texts.join(QString()).trimmed().isEmpty());
    }
}

// In English the windows show their texts whole, on a screen of a usual
// desktop size: every row of the path window with all its buttons, the
// first-run window's log lines, and the titles of the narrow columns.
TEST_F(EnglishMainWindow, WindowsShowTheirTextsWhole)
{
    {
        Path_Window window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTabWidget *tabs = window.new_ui_tabs();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (QPushButton *button : tabs->widget(tab)->findChildren<QPushButton *>()) {
                const int right = button->mapTo(&window, QPoint(button->width(), 0)).x();
                EXPECT_LE(right, window.width()) << tabs->tabText(tab).toStdString() << ": "
                                                 << button->text().toStdString();
            }
        }
    }
    {
        ui_toplevel_window_sl_initial::Toplevel_Window window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto *log = window.findChild<QPlainTextEdit *>();
        ASSERT_NE(log, nullptr);
        // The longest lines it writes: a MAME that cannot run.
        for (const char *line : {"错误：无法运行模拟器 / error: cannot run the emulator",
                                 "命令解释器找不到该程序 / the command interpreter cannot find the program",
                                 "没有生成游戏列表缓存，程序将结束 / no list cache was made, the program will end"})
            log->appendPlainText(translation(QString::fromUtf8(line)));
        log->appendPlainText(translation(QStringLiteral("提取 roms 信息 到文件：")) + filepath::list_xml(ListKind::SoftwareList));
        QCoreApplication::processEvents();
        EXPECT_EQ(log->horizontalScrollBar()->maximum(), 0) << window.width();
    }
    // The narrow columns at their default widths, in each program ("Supported"
    // is a column of the software lists).
    for (const ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        const bool mame = kind == ListKind::Mame;
        SCOPED_TRACE(mame ? "Vexa" : "Vexa_sl");
        root_.reset();
        shell_test::reset_shared_state(kind);
        GlobalVariable &gv = global_variable();
        if (!mame) {
            // The small data set with a software list's column in place of
            // the machines' save state.
            gv.all_data->columns.replace(gv.all_data->columns.indexOf("savestate"), "supported");
            gv.columns_index.clear();
            for (int i = 0; i < gv.all_data->columns.size(); ++i)
                gv.columns_index.insert(gv.all_data->columns.at(i), i);
        }
        const QStringList narrow = mame ? QStringList{"status", "savestate", "year"} : QStringList{"supported", "year"};
        gv.user_configure_data.set("gamelist_columns_to_show_1",
                                   ConfigValue::seq(QStringList{"#id", "description"} + narrow));
        root_ = std::make_unique<QMainWindow>();
        ui_main_window::main(root_.get());
        auto *table = dynamic_cast<GameList_99 *>(gv.the_showing_table);
        ASSERT_NE(table, nullptr);
        const QFontMetrics header(table->new_var_font_for_header);
        for (const QString &column : narrow) {
            const QString title = table->new_func_column_title(column);
            EXPECT_FALSE(has_han(title));
            EXPECT_GE(table->column_width(column), header.horizontalAdvance(title) + 2 * table->new_var_space_before_cell)
                << column.toStdString();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The windows are measured on a screen of a usual desktop size, not on
    // the offscreen platform's default of 800 by 600 pixels.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + VEXA_DESKTOP_SCREEN);
    // As the programs do right after reading the configuration.
    if (!translation_holder().get_translation_dict_from_file(QStringLiteral(VEXA_ENGLISH_FILE))) {
        std::fprintf(stderr, "cannot read %s\n", VEXA_ENGLISH_FILE);
        return 1;
    }
    return RUN_ALL_TESTS();
}
