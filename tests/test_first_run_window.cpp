// The first-run window driven as a user would: type the MAME program,
// press OK, wait for the window to go. A script stands in for MAME.

#include "first_run_test_support.h"

#include "core/read_user_config.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

using namespace vexa;
using first_run_test::FirstRunWindow;


TEST_F(FirstRunWindow, StartsWithTheConfiguredProgram)
{
    global_variable().user_configure_data.set(QStringLiteral("mame_path"), ConfigValue::text("/opt/mame/mame"));
    auto *window = new ui_toplevel_window_mame_initial::Toplevel_Window;
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("new_ui_entry"))->text(), "/opt/mame/mame");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("初始化 / initialization"));
    delete window;
}

// The machine list: the list's own build wins over the "-help" line, the
// translation file is applied, the typed path is stored as typed, and the
// temporary list does not stay behind (a stale one is replaced).
TEST_F(FirstRunWindow, MachineListBuildsTheCache)
{
    QFile stale(filepath::list_xml(ListKind::Mame));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("<mame><machine name=\"stale\"><description>old</description></machine></mame>");
    stale.close();
    QFile translation(filepath::translation_file(ListKind::Mame));
    ASSERT_TRUE(translation.open(QIODevice::WriteOnly));
    translation.write("pacman\t\xE5\x90\x83\xE8\xB1\x86\xE4\xBA\xBA\n");
    translation.close();
    // Through the shell too: the blank in the path must survive.
    global_variable().user_configure_data.set(QStringLiteral("use_shell"), ConfigValue::boolean(true));

    ASSERT_TRUE(build(new ui_toplevel_window_mame_initial::Toplevel_Window, "my mame/fake_mame.sh"));
    const std::optional<AllData> data = cache(ListKind::Mame);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->mame_version, QStringLiteral("0.999 (fake)"));
    EXPECT_EQ(data->machine_dict.ids(), (QStringList{"galaga", "pacman", "puckman"}));
    const int col = data->column_index(QStringLiteral("translation"));
    ASSERT_GE(col, 0);
    EXPECT_EQ(data->machine_dict.value(data->machine_dict.row_of("pacman"), col), QStringLiteral("吃豆人"));
    EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(ListKind::Mame)));
    EXPECT_EQ(global_variable().user_configure_data.text(QStringLiteral("mame_path")), "my mame/fake_mame.sh");
}

// The software lists run in MAME's folder; their version comes from "-help".
TEST_F(FirstRunWindow, SoftwareListBuildsTheCache)
{
    ASSERT_TRUE(build(new ui_toplevel_window_sl_initial::Toplevel_Window, "my mame/fake_mame.sh"));
    const std::optional<AllData> data = cache(ListKind::SoftwareList);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->mame_version, QStringLiteral("MAME v0.999 (fake)"));
    EXPECT_EQ(data->machine_dict.ids(), (QStringList{"nes smb", "nes smbj"}));
    EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(ListKind::SoftwareList)));
}

// MAME runs but gives no usable list: no cache, the window still closes,
// and the temporary list is gone.
TEST_F(FirstRunWindow, NoUsableListLeavesNoCache)
{
    for (const char *mode : {"silent", "invalid", "crash"}) {
        qputenv("FAKE_MAME_MODE", mode);
        ASSERT_TRUE(build(new ui_toplevel_window_mame_initial::Toplevel_Window, "my mame/fake_mame.sh")) << mode;
        EXPECT_FALSE(QFileInfo::exists(filepath::cache_data(ListKind::Mame))) << mode;
        EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(ListKind::Mame))) << mode;
        ASSERT_TRUE(build(new ui_toplevel_window_sl_initial::Toplevel_Window, "my mame/fake_mame.sh")) << mode;
        EXPECT_FALSE(QFileInfo::exists(filepath::cache_data(ListKind::SoftwareList))) << mode;
    }
}

// A program that cannot start: reported in the window, which stays open
// and usable; no part of a list is left behind, and the corrected program
// builds the cache with a second press of OK.
TEST_F(FirstRunWindow, MissingProgramCanBeCorrected)
{
    struct Case
    {
        bool shell;
        ListKind kind;
    };
    for (const Case c : {Case{false, ListKind::Mame}, Case{true, ListKind::Mame}, Case{false, ListKind::SoftwareList},
                         Case{true, ListKind::SoftwareList}}) {
        SCOPED_TRACE(testing::Message() << (c.shell ? "shell " : "direct ") << int(c.kind));
        global_variable().user_configure_data.set(QStringLiteral("use_shell"), ConfigValue::boolean(c.shell));
        First_Run_Window *window = c.kind == ListKind::Mame
                                       ? static_cast<First_Run_Window *>(new ui_toplevel_window_mame_initial::Toplevel_Window)
                                       : new ui_toplevel_window_sl_initial::Toplevel_Window;
        QPointer<First_Run_Window> alive(window);
        EXPECT_FALSE(build(window, "/nonexistent/mame"));
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("new_ui_button_ok"))->isEnabled());
        EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("new_ui_button_choose"))->isEnabled());
        EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("new_ui_entry"))->isEnabled());
        const QString shown = window->findChild<QPlainTextEdit *>(QStringLiteral("new_ui_text"))->toPlainText();
        EXPECT_TRUE(shown.contains("/nonexistent/mame")) << shown.toStdString();
        EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(c.kind)));
        EXPECT_FALSE(QFileInfo::exists(filepath::cache_data(c.kind)));
        EXPECT_EQ(global_variable().user_configure_data.text(QStringLiteral("mame_path")), "mame");

        ASSERT_TRUE(build(window, "my mame/fake_mame.sh"));
        EXPECT_TRUE(cache(c.kind).has_value());
        EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(c.kind)));
        EXPECT_EQ(global_variable().user_configure_data.text(QStringLiteral("mame_path")), "my mame/fake_mame.sh");
        QFile::remove(filepath::cache_data(c.kind));
        global_variable().user_configure_data.set(QStringLiteral("mame_path"), ConfigValue::text(QStringLiteral("mame")));
    }
}

// Both programs may share one working folder: the first run of one offers
// the MAME program the other already uses, unless its own configuration
// names one.
TEST_F(FirstRunWindow, OffersTheMameProgramOfTheOtherProgram)
{
    struct Case
    {
        const char *own;      // this program's mame_path
        const char *other;    // the other's, nullptr: no configuration file
        const char *offered;
    };
    for (const Case c : {Case{"mame", "/opt/mame/mame", "/opt/mame/mame"}, Case{"mame", nullptr, "mame"},
                         Case{"mame", "mame", "mame"}, Case{"/usr/games/mame", "/opt/mame/mame", "/usr/games/mame"}}) {
        for (const ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
            SCOPED_TRACE(testing::Message() << c.own << " " << (c.other ? c.other : "(none)") << " " << int(kind));
            const ListKind other_kind = kind == ListKind::Mame ? ListKind::SoftwareList : ListKind::Mame;
            QFile::remove(filepath::config_file(other_kind));
            if (c.other) {
                ConfigRecord other(get_configure_file_default_value(other_kind).values);
                other.set(QStringLiteral("mame_path"), ConfigValue::text(QString::fromUtf8(c.other)));
                ASSERT_TRUE(write_ini(filepath::config_file(other_kind), other,
                                      get_configure_file_default_value(other_kind).order));
            }
            global_variable().user_configure_data.set(QStringLiteral("mame_path"), ConfigValue::text(QString::fromUtf8(c.own)));
            std::unique_ptr<First_Run_Window> window;
            if (kind == ListKind::Mame)
                window = std::make_unique<ui_toplevel_window_mame_initial::Toplevel_Window>();
            else
                window = std::make_unique<ui_toplevel_window_sl_initial::Toplevel_Window>();
            EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("new_ui_entry"))->text(), QString::fromUtf8(c.offered));
        }
    }
}

// Closing the window while MAME exports: MAME is stopped, the window goes,
// nothing is left behind.
TEST_F(FirstRunWindow, ClosingWhileMameRunsStopsIt)
{
    qputenv("FAKE_MAME_MODE", "sleep");
    auto *window = new ui_toplevel_window_mame_initial::Toplevel_Window;
    // Close as soon as the export is under way and the bar has moved (the bar
    // moving shows the window keeps polling while MAME works); on a loaded
    // machine that can take a while, so wait for it rather than for a fixed time.
    auto *watch = new QTimer(window);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(watch, &QTimer::timeout, window, [window, watch, waited] {
        const bool moved = window->findChild<QProgressBar *>(QStringLiteral("new_ui_progressbar"))->value() > 0;
        if (!(window->new_var_building() && moved) && waited.elapsed() < 30000)
            return;
        EXPECT_TRUE(window->new_var_building());
        EXPECT_TRUE(moved);
        watch->stop();
        window->close();
    });
    watch->start(50);
    ASSERT_TRUE(build(window, "my mame/fake_mame.sh"));
    EXPECT_FALSE(QFileInfo::exists(filepath::cache_data(ListKind::Mame)));
    EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(ListKind::Mame)));
}
