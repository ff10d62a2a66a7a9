// The path settings window: its rows, their buttons, "确认" and the
// deletion of the game-list data.

#include "shell_test_support.h"

#include "data/clear_game_list_data.h"
#include "shell/ui_path_window.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace vexa;
using shell_test::MainWindowFixture;

namespace {

// Replaces whatever the file held with one byte. QFile does not create folders, so the parent must
// exist already. A failed ASSERT leaves this function alone; the calling test goes on.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Each dialog the window could raise is replaced by a lambda that records what it was asked and
// returns an answer kept in the fixture. A test can so drive the window without a person at the
// screen and read afterwards what the window asked.
class PathWindow : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Counts requests to end the program, so that a test can check them and still run on.
        misc_funcs().end_process_hook = [this] { ++ends_; };
    }
    void TearDown() override
    {
        // The hook captures this fixture and is held in shared state, so it has to go before the
        // fixture does.
        misc_funcs().end_process_hook = nullptr;
        MainWindowFixture::TearDown();
    }
    ConfigRecord &config() { return global_variable().user_configure_data; }
    // The lambdas capture the fixture and not the answers, so an answer changed after open()
    // counts from the next click on. They are in place before the window is shown.
    std::unique_ptr<Path_Window> open()
    {
        auto window = std::make_unique<Path_Window>();
        window->new_var_choose_folder = [this](const QString &start) {
            // Both choosers record into this one list, so its last element belongs to whichever
            // was used most recently.
            starts_ << start;
            return folder_answer_;
        };
        window->new_var_choose_file = [this](const QString &start, const QString &filters) {
            starts_ << start;
            filters_ << filters;
            return file_answer_;
        };
        window->new_var_ask = [this](const QString &question) {
            questions_ << question;
            return yes_;
        };
        window->new_var_inform = [this](const QString &message) { messages_ << message; };
        window->show();
        return window;
    }
    // The label is matched as UTF-8 text with its spaces, as in " + ". The click is sent as a
    // mouse event, so a disabled button ignores it as it would for a user.
    void click(Path_Window &window, const QString &key, const char *label)
    {
        QPushButton *button = window.new_ui_button(key, QString::fromUtf8(label));
        ASSERT_NE(button, nullptr) << key.toStdString() << " " << label;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString folder_answer_;
    QString file_answer_;
    bool yes_ = true;
    QStringList starts_, filters_, questions_, messages_;
    int ends_ = 0;
};

TEST_F(PathWindow, TabsHoldEveryPathKeyOfTheListKind)
{
    for (ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        shell_test::reset_shared_state(kind);
        // The hook from SetUp was installed before this reset, so it is installed again for each
        // list kind.
        misc_funcs().end_process_hook = [this] { ++ends_; };
        auto window = open();
        QTabWidget *tabs = window->new_ui_tabs();
        ASSERT_EQ(tabs->count(), 5);
        EXPECT_EQ(tabs->tabText(0), "模拟器路径");
        EXPECT_EQ(tabs->tabText(4), "文档路径");
        const QStringList keys = window->new_var_keys();
        // The keys come in groups: three at 0 to 2, 21 folders at 3 to 23, 21 archives at 24 to
        // 44, documents from 45. That makes 53 keys for Mame and 47 for a software list. The fixed
        // positions below rest on this order, so a key added to one group shifts those after it.
        EXPECT_EQ(keys.size(), 2 + 1 + 21 + 21 + (kind == ListKind::Mame ? 8 : 2));
        EXPECT_EQ(keys.at(3), "snap_path");
        EXPECT_EQ(keys.at(24), "snap.zip_path");
        // Documents in ascending order of their names.
        const QStringList documents = keys.mid(45);
        EXPECT_EQ(documents.first(), kind == ListKind::Mame ? "command.dat_path" : "history.dat_path");
        EXPECT_EQ(documents.last(), kind == ListKind::Mame ? "sysinfo.dat_path" : "history.xml_path");
        for (const QString &key : keys)
            EXPECT_EQ(window->new_ui_entry(key)->text(), config().text(key)) << key.toStdString();
        // Folders take " + "; archives and documents do not.
        EXPECT_NE(window->new_ui_button("titles_path", " + "), nullptr);
        EXPECT_EQ(window->new_ui_button("titles.zip_path", " + "), nullptr);
        EXPECT_EQ(window->new_ui_button("history.xml_path", " + "), nullptr);
        EXPECT_GE(window->width(), 400);
        EXPECT_LE(window->width(), 800);
        EXPECT_EQ(window->height(), 300);
    }
}

TEST_F(PathWindow, MameRowsOpenOnlyAfterChange)
{
    // Set before the window is built, and to a value of its own, so that a reset to the default
    // can be told from no change at all.
    config().set("mame_path", ConfigValue::text("/opt/mame/mame"));
    auto window = open();
    QLineEdit *mame = window->new_ui_entry("mame_path");
    EXPECT_FALSE(mame->isEnabled());
    EXPECT_FALSE(window->new_ui_button("mame_path", "默认值")->isEnabled());
    EXPECT_FALSE(window->new_ui_button("mame_path", "选择")->isEnabled());
    click(*window, "mame_path", "默认值");  // disabled: nothing
    EXPECT_EQ(mame->text(), "/opt/mame/mame");
    click(*window, "mame_path", "修改");
    EXPECT_TRUE(mame->isEnabled());
    click(*window, "mame_path", "默认值");
    EXPECT_EQ(mame->text(), global_variable().user_configure_data_default.text("mame_path"));
    file_answer_ = "/usr/games/mame";
    click(*window, "mame_path", "选择");
    EXPECT_EQ(mame->text(), "/usr/games/mame");
    // The chooser starts on its first filter: all files, where programs
    // have no extension.
#ifdef Q_OS_WIN
    EXPECT_TRUE(filters_.last().startsWith(".exe (*.exe)")) << filters_.last().toStdString();
#else
    // Qt separates filters with ";;", so including it here shows that the first filter is complete
    // and that another follows.
    EXPECT_TRUE(filters_.last().startsWith("所有 (*);;")) << filters_.last().toStdString();
#endif
    EXPECT_TRUE(filters_.last().contains("*.exe"));
    EXPECT_EQ(starts_.last(), QDir::currentPath());  // the program folder

    // Unlocking the program's row has not unlocked this one: each of the two needs its own "修改".
    QLineEdit *folder = window->new_ui_entry("mame_working_directory");
    EXPECT_FALSE(folder->isEnabled());
    click(*window, "mame_working_directory", "修改");
    EXPECT_TRUE(folder->isEnabled());
    EXPECT_TRUE(window->new_ui_button("mame_working_directory", "默认值")->isEnabled());
}

TEST_F(PathWindow, RowButtonsChooseAppendAndReset)
{
    auto window = open();
    QLineEdit *snap = window->new_ui_entry("snap_path");
    folder_answer_ = dir_.filePath("pictures/snap");
    click(*window, "snap_path", "...");
    // The entry shows the chosen folder in the platform's form, with backslashes on Windows.
    EXPECT_EQ(snap->text(), QDir::toNativeSeparators(dir_.filePath("pictures/snap")));
    // Appending does not look for duplicates: choosing X again turns "X" into "X;X".
    click(*window, "snap_path", " + ");
    EXPECT_EQ(snap->text(), QDir::toNativeSeparators(dir_.filePath("pictures/snap")) + ";"
                                + QDir::toNativeSeparators(dir_.filePath("pictures/snap")));
    // " + " on an empty entry leaves a leading ";".
    QLineEdit *folders = window->new_ui_entry("folders_path");
    folders->clear();
    folder_answer_ = "/data/folders";
    click(*window, "folders_path", " + ");
    EXPECT_EQ(folders->text(), ";/data/folders");
    // A cancelled chooser changes nothing.
    folder_answer_.clear();
    // An empty answer stands for a cancelled chooser.
    click(*window, "folders_path", "...");
    EXPECT_EQ(folders->text(), ";/data/folders");
    // The reset replaces the whole list, not just the folder added last.
    click(*window, "folders_path", "默认值");
    EXPECT_EQ(folders->text(), global_variable().user_configure_data_default.text("folders_path"));

    const struct { const char *key; const char *filter; } files[] = {
        {"flyers.zip_path", "zip压缩包 (*.zip)"},
        {"history.xml_path", "历史文档.xml (*.xml)"},
        {"mameinfo.dat_path", "文档.dat (*.dat)"},
    };
    file_answer_ = "/data/file";
    for (const auto &f : files) {
        click(*window, f.key, "...");
        // Equality, not a prefix: these rows offer a single filter, picked by the kind of key,
        // where the program's row offers several.
        EXPECT_EQ(filters_.last(), QString::fromUtf8(f.filter)) << f.key;
        EXPECT_EQ(window->new_ui_entry(f.key)->text(), "/data/file");
    }
}

TEST_F(PathWindow, ConfirmStoresAndSavesWhileClosingDiscards)
{
    {
        // The inner scope destroys this window before the second one is opened.
        auto window = open();
        window->new_ui_entry("snap_path")->setText("/elsewhere/snap");
        window->close();
    }
    EXPECT_NE(config().text("snap_path"), "/elsewhere/snap");

    auto window = open();
    window->new_ui_entry("snap_path")->setText("/pictures/snap");
    window->new_ui_entry("history.xml_path")->setText("/docs/history.xml");
    window->new_ui_entry("folders_path")->setText("/folders;/more folders");
    window->new_func_ok();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(config().text("snap_path"), "/pictures/snap");
    EXPECT_EQ(config().text("folders_path"), "/folders;/more folders");
    // Reads the file back into a separate record, so the checks below see what reached the disk
    // and not the live configuration.
    const ConfigDefaults defaults = get_configure_file_default_value(ListKind::Mame);
    const ConfigRecord saved = get_configure_file_value(filepath::config_file(ListKind::Mame), defaults, ListKind::Mame);
    EXPECT_EQ(saved.text("history.xml_path"), "/docs/history.xml");
    EXPECT_EQ(saved.text("folders_path"), "/folders;/more folders");
}

// The menu entry chosen again while the window is open brings that window
// back instead of opening a second one, whose "确认" would undo the
// first one's edits.
TEST_F(PathWindow, OpeningItAgainRaisesTheOpenWindow)
{
    // Closed windows that still exist are not counted. A minimized one is, since Qt still reports
    // it as visible.
    const auto open_windows = [] {
        QList<Path_Window *> windows;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Path_Window *>(top); window && window->isVisible())
                windows << window;
        return windows;
    };
    QList<Path_Window *> seen;
    bool second_returned = false;
    // The first menu call, further down, waits until its window closes. This timer is therefore
    // queued beforehand and runs inside that wait.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(open_windows().size(), 1);
        Path_Window *first = open_windows().first();
        first->new_ui_entry("snap_path")->setText("/edited/snap");
        // Minimized so that being brought back has an effect the test can see.
        first->showMinimized();
        // Ends the wait on a second window, should one open.
        QTimer::singleShot(0, [&] {
            seen = open_windows();
            for (Path_Window *window : seen)
                if (window != first)
                    window->close();
        });
        new_func_menu_call_back_set_file_path();   // returns at once
        second_returned = true;
        // Runs the inner timer if no second window did so by waiting, so the list is filled either
        // way. It also lets the restored window state arrive.
        QCoreApplication::processEvents();
        EXPECT_FALSE(first->isMinimized());
        EXPECT_EQ(first->new_ui_entry("snap_path")->text(), "/edited/snap");
        // Closing the first window ends the outer call's wait.
        first->close();
    });
    new_func_menu_call_back_set_file_path();
    EXPECT_TRUE(second_returned);
    // The pointers may be stale by now, so just their number is used.
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(open_windows().isEmpty());
}

TEST_F(PathWindow, ClearingTheDataListsWhatWentAndEndsOnlyWithoutTheDataCache)
{
    const QString data_cache = filepath::cache_data(ListKind::Mame);
    const QString available = filepath::cache_available(ListKind::Mame);
    touch(available);
    auto window = open();
    yes_ = false;
    QTest::mouseClick(window->new_ui_clear_data(), Qt::LeftButton);
    EXPECT_EQ(questions_.value(0), "清除模拟器数据\n清除数据后，程序将关闭\n下次打开，需要重新初始化\n");
    EXPECT_TRUE(QFile::exists(available));

    // Only the availability cache: listed, and the program goes on.
    yes_ = true;
    window->new_func_clear_data();
    EXPECT_FALSE(QFile::exists(available));
    // The first message comes from this second attempt, so the refused one showed none.
    EXPECT_EQ(messages_.value(0), "已删除的文件：\n" + available + "\n");
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(window->isVisible());

    // Nothing left: an empty message.
    window->new_func_clear_data();
    EXPECT_EQ(messages_.value(1), "");

    // The data cache: the program ends, without saving the configuration.
    touch(data_cache);
    // A missing file reads as empty here and in the later check, so the comparison also covers a
    // configuration that was never written.
    const QByteArray before = [&] {
        QFile f(filepath::config_file(ListKind::Mame));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Makes the live configuration differ from the file, so that a save on the way out would show
    // up as changed bytes.
    config().set("pos1", ConfigValue::integer(432));
    window->new_func_clear_data();
    EXPECT_FALSE(QFile::exists(data_cache));
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(window->isVisible());
    QFile after(filepath::config_file(ListKind::Mame));
    EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
}

TEST(ClearGameListData, FailedDeletionsAreListedAndKeepTheProgramRunning)
{
    QTemporaryDir dir;
    // The cache paths are relative to the current folder, so the test moves into a temporary one.
    // It moves back before the checks, while that folder still exists.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkpath(".vexa");
    for (const QString &path : {filepath::cache_data(ListKind::SoftwareList), filepath::cache_available(ListKind::SoftwareList)})
        touch(path);
    const ClearedData cleared = clear_game_list_data(ListKind::SoftwareList, [](const QString &path) {
        return !path.contains("cache_data");  // the data cache refuses to go
    });
    QDir::setCurrent(previous);
    EXPECT_FALSE(cleared.data_cache_deleted);
    EXPECT_EQ(cleared.deleted, QStringList({".vexa/cache_available_sl.bin"}));
    EXPECT_EQ(cleared.failed, QStringList({".vexa/cache_data_sl.bin"}));
    // Each path ends its line, and a blank line parts the two blocks. With no failures the second
    // block is left out, as the window's message above shows.
    EXPECT_EQ(cleared_data_message(cleared), "已删除的文件：\n.vexa/cache_available_sl.bin\n\n"
                                             "未能删除的文件（可以尝试手动删除）：\n.vexa/cache_data_sl.bin\n");
}

} // namespace
