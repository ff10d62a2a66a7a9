// The first run with the real MAME, both list kinds, driven through the
// window offscreen. Skipped where MAME is not installed.

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "shell/ui_toplevel_window_mame_initial.h"
#include "shell/ui_toplevel_window_sl_initial.h"
#include "qapp_for_tests.h"
#include "real_mame_data.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Types the real program's path, presses OK and reads back the cache the window wrote. The window
// must be created with new, because a finished run is expected to end with the window deleting
// itself.
std::optional<AllData> first_run(First_Run_Window *window, ListKind kind)
{
    // QPointer turns null when the window is destroyed, so the wait below can detect that without
    // touching a dangling pointer.
    QPointer<First_Run_Window> alive(window);
    window->show();
    window->findChild<QLineEdit *>(QStringLiteral("new_ui_entry"))->setText(real_mame::program());
    window->findChild<QPushButton *>(QStringLiteral("new_ui_button_ok"))->click();
    // qWaitFor keeps the event loop turning, so the window can work and be deleted, and returns
    // early once it is gone; 10000 ms is the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(kind)));
    return read_data_cache(filepath::cache_data(kind));
}

} // namespace

TEST(FirstRunRealMame, BothListKindsBuildAPlausibleCache)
{
    if (!real_mame::installed())
        GTEST_SKIP() << "no MAME at " << real_mame::program().toStdString();
    ensure_qapplication();
    QTemporaryDir dir;
    const QString old_cwd = QDir::currentPath();
    // Comes before mkpath, since QDir() resolves a relative path against the current folder.
    QDir::setCurrent(dir.path());
    QDir().mkpath(filepath::working_folder());
    ConfigRecord &config = global_variable().user_configure_data;
    const ConfigRecord saved = config;
    config.set(QStringLiteral("use_shell"), ConfigValue::boolean(false));
    config.set(QStringLiteral("encoding"), ConfigValue::text(QString()));

    const std::optional<AllData> machines =
        first_run(new ui_toplevel_window_mame_initial::Toplevel_Window, ListKind::Mame);
    ASSERT_TRUE(machines);
    // A lower bound, not an exact count: 20001 machines pass, 20000 fail.
    EXPECT_GT(machines->machine_dict.size(), 20000);
    EXPECT_TRUE(machines->machine_dict.contains(QStringLiteral("pacman")));
    EXPECT_TRUE(machines->mame_version.startsWith(QStringLiteral("0.")))
        << machines->mame_version.toStdString();
    EXPECT_GT(machines->internal_index.size(), 5);
    EXPECT_FALSE(machines->set_data.clone_set.isEmpty());

    const std::optional<AllData> software =
        first_run(new ui_toplevel_window_sl_initial::Toplevel_Window, ListKind::SoftwareList);
    ASSERT_TRUE(software);
    EXPECT_GT(software->machine_dict.size(), 100000);
    // The software lists take their version from "-help", hence "MAME v" here where the machine
    // list's begins with "0.".
    EXPECT_TRUE(software->mame_version.startsWith(QStringLiteral("MAME v")))
        << software->mame_version.toStdString();
    EXPECT_GT(software->internal_index.size(), 3);
    EXPECT_GT(software->dict_data.xml.size(), 100);

    // config refers to the global record, so this sees the path the window stored and must precede
    // the restore.
    EXPECT_EQ(config.text(QStringLiteral("mame_path")), real_mame::program());
    config = saved;
    QDir::setCurrent(old_cwd);
}
