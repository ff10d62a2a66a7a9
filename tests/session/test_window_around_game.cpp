// The main window around an emulator run, under a real X server with a real
// window manager (openbox): it is withdrawn while the emulator runs and must
// come back as the same native window, at the place and in the state it
// had, with the program's small windows still above it. Only a window
// manager places, stacks and maximises windows, so none of this can be seen
// on the offscreen platform.
//
// The X server's view is read with the X utilities (xwininfo, xprop), not
// from Qt, whose own idea of a window's place can lag behind or be wrong.

#include "core/global_variable.h"
#include "launch/emulator_start.h"
#include "shell/launch_window_host.h"
#include "shell/ui_themes.h"
#include "widgets/ui_secondary_window.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

namespace {

QString run_tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString window_hex(WId id)
{
    return QStringLiteral("0x%1").arg(static_cast<qulonglong>(id), 0, 16);
}

// Where the X server has the window's client area, on the screen.
QPoint client_position(WId id)
{
    const QString info = run_tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window_hex(id)});
    static const QRegularExpression x(QStringLiteral(R"(Absolute upper-left X:\s+(-?\d+))"));
    static const QRegularExpression y(QStringLiteral(R"(Absolute upper-left Y:\s+(-?\d+))"));
    const QRegularExpressionMatch mx = x.match(info);
    const QRegularExpressionMatch my = y.match(info);
    if (!mx.hasMatch() || !my.hasMatch())
        return QPoint(-100000, -100000);
    return QPoint(mx.captured(1).toInt(), my.captured(1).toInt());
}

// The window manager's stacking order of the managed windows, bottom first.
QList<WId> stacking()
{
    const QString text = run_tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<WId> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch &m : hex.globalMatch(text))
        ids << static_cast<WId>(m.captured(0).toULongLong(nullptr, 16));
    return ids;
}

bool maximised_on_screen(WId id)
{
    const QString state = run_tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window_hex(id), QStringLiteral("_NET_WM_STATE")});
    return state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))
           && state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

bool mapped(WId id)
{
    return run_tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window_hex(id)}).contains(QStringLiteral("IsViewable"));
}

// Waits for a place that no longer changes (a window manager moves a window
// in a few steps).
QPoint settled_position(WId id)
{
    QPoint last = client_position(id);
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(100);
        const QPoint now = client_position(id);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

class WindowAroundAGame : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            return;
        wm_ = new QProcess;
        wm_->start(openbox, {QStringLiteral("--sm-disable")});
        if (!wm_->waitForStarted(10000))
            return;
        // The window manager is there once it names its check window.
        for (int i = 0; i < 100 && !wm_running_; ++i) {
            wm_running_ = run_tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                              .contains(QStringLiteral("window id"));
            if (!wm_running_)
                QTest::qWait(100);
        }
        // The first window it manages may wait for the rest of its start.
        if (wm_running_) {
            QWidget warm_up;
            warm_up.show();
            // Only a wait: a slow first window is told by the tests that use one.
            static_cast<void>(QTest::qWaitForWindowExposed(&warm_up, 10000));
        }
    }
    static void TearDownTestSuite()
    {
        if (!wm_)
            return;
        wm_->terminate();
        if (!wm_->waitForFinished(5000))
            wm_->kill();
        delete wm_;
        wm_ = nullptr;
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display (ctest runs this under xvfb-run)";
        if (!wm_running_)
            GTEST_SKIP() << "no window manager: openbox is not installed or did not start";
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            GTEST_SKIP() << "no xwininfo (package x11-utils)";
        root_ = std::make_unique<QMainWindow>();
        root_->setCentralWidget(new QPushButton(QStringLiteral("table")));
        root_->resize(700, 500);
        global_variable().root_window = root_.get();
        launch_window_host::install();
        root_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root_.get()));
        id_ = root_->winId();
        // Moved by someone else than the program, as a user drags it: the
        // program never chose this place.
        run_tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), window_hex(id_), QStringLiteral("400"), QStringLiteral("215")});
        QTest::qWait(200);
    }
    void TearDown() override
    {
        dialog_.reset();
        root_.reset();
        global_variable().root_window = nullptr;
    }

    // One emulator run with the main window withdrawn, as a double click
    // starts MAME; the window is seen gone while it runs.
    void run_game()
    {
        bool withdrawn = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] { withdrawn |= !mapped(id_); });
        probe.start(100);
        start_emu_by_subprocess({QStringLiteral("/bin/sleep"), QStringLiteral("0.6")}, false, QString(), true);
        probe.stop();
        EXPECT_TRUE(withdrawn) << "the main window is withdrawn while the emulator runs";
        QTest::qWait(300);
    }
    QDialog *open_small_window()
    {
        dialog_ = std::make_unique<QDialog>(root_.get());
        secondary_window::set_up(dialog_.get());
        dialog_->setWindowTitle(QStringLiteral("F1"));
        dialog_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        QTest::qWait(200);
        return dialog_.get();
    }

    static inline QProcess *wm_ = nullptr;
    static inline bool wm_running_ = false;
    std::unique_ptr<QMainWindow> root_;
    std::unique_ptr<QDialog> dialog_;
    WId id_ = 0;
};

TEST_F(WindowAroundAGame, ComesBackAsTheSameWindowWhereItWas)
{
    const QPoint place = settled_position(id_);
    ASSERT_NE(place, QPoint(-100000, -100000));
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        run_game();
        EXPECT_EQ(root_->winId(), id_) << "the same native window";
        EXPECT_TRUE(mapped(id_));
        EXPECT_EQ(settled_position(id_), place);
        EXPECT_EQ(root_->size(), QSize(700, 500));
    }
}

TEST_F(WindowAroundAGame, SmallWindowsStayAboveTheMainWindow)
{
    const QPoint place = settled_position(id_);
    QDialog *small = open_small_window();
    const WId small_id = small->winId();
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        run_game();
        EXPECT_EQ(root_->winId(), id_);
        EXPECT_EQ(settled_position(id_), place);
        const auto small_above = [&] {
            const QList<WId> order = stacking();
            return order.contains(id_) && order.contains(small_id) && order.indexOf(small_id) > order.indexOf(id_);
        };
        // The window manager restacks in its own time: the order must be
        // right once it has settled, within a moment.
        EXPECT_TRUE(QTest::qWaitFor(small_above, 2000)) << "the small window is above the main window";
    }
}

TEST_F(WindowAroundAGame, AMaximisedWindowComesBackMaximised)
{
    root_->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return maximised_on_screen(id_); }, 5000));
    run_game();
    EXPECT_EQ(root_->winId(), id_);
    EXPECT_TRUE(QTest::qWaitFor([this] { return maximised_on_screen(id_); }, 3000));
    EXPECT_TRUE(root_->isMaximized());

    // Back to normal, it returns to the place it had before.
    root_->showNormal();
    QTest::qWait(300);
    const QPoint place = settled_position(id_);
    run_game();
    EXPECT_FALSE(maximised_on_screen(id_));
    EXPECT_EQ(settled_position(id_), place);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A theme that cannot be used at start is told in a box over the main
// window. Asked for the moment the window is shown, before the window
// manager has placed it, the box would open against where the window was
// not yet: at the edge of the screen.
TEST_F(WindowAroundAGame, StartThemeProblemOpensOverTheMainWindow)
{
    global_variable().user_configure_data.set(QStringLiteral("theme"), ConfigValue::text(QStringLiteral("no such theme")));
    ui_themes::main(*qApp);
    ASSERT_FALSE(ui_themes::start_problem().isEmpty());

    QMainWindow window;
    window.setCentralWidget(new QPushButton(QStringLiteral("table")));
    window.resize(900, 600);
    window.show();
    ui_themes::report_start_problem_once_shown(&window);

    QRect box_on_screen;
    QRect window_on_screen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (!box || !box->isVisible() || !QTest::qWaitForWindowExposed(box, 1000))
                continue;
            look.stop();
            box_on_screen = QRect(settled_position(box->winId()), box->size());
            window_on_screen = QRect(settled_position(window.winId()), window.size());
            box->done(QMessageBox::Ok);
            return;
        }
    });
    look.start(50);
    for (int i = 0; i < 100 && box_on_screen.isNull(); ++i)
        QTest::qWait(50);
    look.stop();
    ASSERT_FALSE(box_on_screen.isNull()) << "no box told of the theme";
    EXPECT_TRUE(window_on_screen.contains(box_on_screen.center()))
        << "box at " << box_on_screen.x() << "," << box_on_screen.y() << ", window at " << window_on_screen.x() << ","
        << window_on_screen.y() << " " << window_on_screen.width() << "x" << window_on_screen.height();
    global_variable().user_configure_data.set(QStringLiteral("theme"), ConfigValue::text(QString()));
}
