// The configuration as start-up reads it, and what the main window then
// does with it: a file that cannot be read, and switches that hold a value
// other than 0 or 1.

#include "shell_test_support.h"

#include "core/config_startup.h"
#include "core/read_user_config.h"
#include "shell/ui_appearance.h"
#include "shell/ui_main_window.h"
#include "shell/ui_menubar.h"
#include "shell/ui_path_window.h"
#include "widgets/ui_message_box.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexa;
using shell_test::FakeTable;

namespace {

QByteArray read_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ConfigStartup : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        palette_ = QApplication::palette();
        message_box::set_sink([this](message_box::Kind, const QString &, const QString &text) { messages << text; });
    }
    void TearDown() override
    {
        message_box::set_sink(nullptr);
        misc_funcs().apply_appearance = nullptr;
        root_.reset();
        QApplication::setPalette(palette_);
        MainWindowFixture::TearDown();
    }
    ConfigRecord &config() { return global_variable().user_configure_data; }
    QString ini() const { return filepath::config_file(ListKind::Mame); }

    // The main window as start-up makes it: the appearance before the
    // windows, the window, then the appearance after its assembly.
    void start()
    {
        read_configuration(global_variable());
        ui_appearance::apply_before_windows();
        misc_funcs().apply_appearance = [] { ui_appearance::apply_after_assembly(); };
        root_ = std::make_unique<QMainWindow>();
        ui_main_window::main(root_.get(), [](int level, QWidget *parent) { return new FakeTable(level, parent); });
        QCoreApplication::processEvents();
    }
    QAction *entry(const char *label) const
    {
        auto *bar = root_->findChild<MenuBar *>();
        return bar ? bar->find_action(QString::fromUtf8(label)) : nullptr;
    }

    QStringList messages;
    QPalette palette_;
};

// A file that is not UTF-8 gives the defaults and a message in the window,
// once. When it can be kept aside, the saves go on as usual; when it cannot
// (every name beside it is taken), no save of the session writes over it:
// not the menu's three saves, not the path window's "确认", not the exit.
TEST_F(ConfigStartup, UnreadableFileIsToldOnceAndNeverOverwrittenWhenItCannotBeKept)
{
    const QByteArray unreadable = "pos1 333\nfolders_path D:\\\xd3\xce\xcf\xb7\n";
    for (const bool room_to_keep : {true, false}) {
        SCOPED_TRACE(room_to_keep ? "kept aside" : "cannot be kept");
        shell_test::reset_shared_state();
        messages.clear();
        for (const QString &name : QDir(filepath::working_folder()).entryList(QDir::Files))
            QFile::remove(filepath::working_folder() + "/" + name);
        ASSERT_TRUE(write_bytes(ini(), unreadable));
        if (!room_to_keep) {
            ASSERT_TRUE(write_bytes(ini() + ".bad", "taken"));
            for (int n = 2; n <= 999; ++n)
                ASSERT_TRUE(write_bytes(ini() + QStringLiteral(".bad.%1").arg(n), "taken"));
        }

        start();
        EXPECT_EQ(config().number("pos1"), 150);   // the defaults
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(QFileInfo(ini()).absoluteFilePath())))
            << messages[0].toStdString();
        EXPECT_EQ(messages[0].contains("原文件已另存为："), room_to_keep);
        EXPECT_EQ(read_bytes(ini() + ".bad"), room_to_keep ? unreadable : QByteArray("taken"));

        // A key no window state is collected into, so what a save writes is
        // what was set here.
        config().set("extra_delay_time", ConfigValue::integer(222));
        for (const char *save : {"保存配置文件", "保存配置文件、窗口大小", "保存配置文件、窗口大小/位置"}) {
            QAction *action = entry(save);
            ASSERT_NE(action, nullptr) << save;
            action->trigger();
            if (!room_to_keep)
                EXPECT_EQ(read_bytes(ini()), unreadable) << save;
        }
        QTimer::singleShot(0, [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *window = qobject_cast<Path_Window *>(top); window && window->isVisible())
                    for (QPushButton *button : window->findChildren<QPushButton *>())
                        if (button->text() == "确认")
                            button->click();
        });
        entry("文件路径设置")->trigger();
        misc_funcs().exit_2();
        // The exit also ends the application, after which every later wait
        // of this process would return at once: a short run of the
        // application's loop takes that back for the tests that follow.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();

        if (room_to_keep) {
            const ConfigDefaults d = get_configure_file_default_value(ListKind::Mame);
            EXPECT_EQ(get_configure_file_value(ini(), d, ListKind::Mame).number("extra_delay_time"), 222);
        } else {
            EXPECT_EQ(read_bytes(ini()), unreadable);
        }
        EXPECT_EQ(messages.size(), 1);   // told once
        root_.reset();
    }
}

// A colour switch of 5 is off from the start: the palette keeps the
// look's colours and the menu's check is off; with 1 both follow it.
TEST_F(ConfigStartup, ColourSwitchOfAnotherNumberIsOffForPaletteAndMenuAlike)
{
    const QColor navy(0, 0, 128);
    for (const char *value : {"5", "1"}) {
        SCOPED_TRACE(value);
        shell_test::reset_shared_state();
        QApplication::setPalette(palette_);
        ASSERT_NE(QApplication::palette().color(QPalette::Text), navy);
        ASSERT_TRUE(write_bytes(ini(), QByteArray("use_colour_flag ") + value + "\nforeground navy\n"));
        start();
        const bool on = QByteArray(value) == "1";
        EXPECT_EQ(config().number("use_colour_flag"), on ? 1 : 0);
        QAction *check = entry("内置主题 启用自定义颜色 需关闭、重新打开程序");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->isChecked(), on);
        EXPECT_EQ(QApplication::palette().color(QPalette::Text) == navy, on);
        root_.reset();
    }
}

} // namespace
