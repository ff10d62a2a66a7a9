/*
 * Runs use_threading and use_threading_with_progress behind a real, visible main window. The
 * fixture builds that window and publishes it through global_variable().root_window, where the
 * runner finds it. Because the call blocks until the job has ended, a test that must look inside
 * arms single-shot timers first; they fire while the GUI thread waits, probe the bar and the
 * input, then release the job through an atomic flag. The expectations follow once the call has
 * returned, when the worker no longer touches the locals it captured.
 */
#include "widget_application.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "widgets/use_threading.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace vexa;

namespace {

// Counts its paints, to see that the GUI thread keeps drawing.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Waits, on the worker, until the GUI side lets it go (never for ever).
void wait_for(const std::atomic<bool> &flag)
{
    // 1000 rounds of 10 ms give up after about 10 s. A flag that is never set then shows as a
    // failed expectation, not as a suite that hangs.
    for (int i = 0; i < 1000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class UseThreading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vexa_test::ensure_widget_application());
        root_ = std::make_unique<QMainWindow>();
        auto *central = new QWidget(root_.get());
        auto *layout = new QVBoxLayout(central);
        button_ = new QPushButton(QStringLiteral("start"), central);
        entry_ = new QLineEdit(central);
        painter_ = new PaintCounter(central);
        // A plain QWidget has no size hint of its own; the minimum height keeps an area that needs
        // painting.
        painter_->setMinimumHeight(40);
        layout->addWidget(button_);
        layout->addWidget(entry_);
        layout->addWidget(painter_);
        root_->setCentralWidget(central);
        root_->resize(600, 400);
        root_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root_.get()));
        QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
        // Published last, once the window is on screen, since the geometry checks depend on a
        // window that has its size.
        global_variable().root_window = root_.get();
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed, so the global pointer never refers to a dead
        // window.
        global_variable().root_window = nullptr;
        root_.reset();
    }

    // Looked up by object name on each call, because the bar exists only around a job. The result
    // is null when there is none, so the timers test it before use.
    QProgressBar *bar() const { return root_->findChild<QProgressBar *>(QStringLiteral("busy_bar")); }

    std::unique_ptr<QMainWindow> root_;
    QPushButton *button_ = nullptr;
    QLineEdit *entry_ = nullptr;
    PaintCounter *painter_ = nullptr;
    int clicks_ = 0;
};

TEST_F(UseThreading, JobRunsOnAWorkerBehindABarThatCoversTheBottomAndTakesAllInput)
{
    QWidget other_window;  // a secondary window of the program
    auto *other_button = new QPushButton(QStringLiteral("other"), &other_window);
    int other_clicks = 0;
    QObject::connect(other_button, &QPushButton::clicked, [&] { ++other_clicks; });
    other_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other_window));

    // Atomic because the GUI thread writes it while the worker polls it. job_thread can be a plain
    // variable: the worker writes it, and it is read only after use_threading has returned.
    std::atomic<bool> release{false};
    std::thread::id job_thread;
    QRect bar_geometry;
    bool indeterminate = false, grabs_mouse = false, grabs_keyboard = false;
    int paints_before = 0, paints_during = 0, ticks = 0;

    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);

    // Armed before use_threading is called, as nothing after that call runs until the job is over.
    QTimer::singleShot(100, [&] {
        if (QProgressBar *b = bar()) {
            // A hidden bar is recorded as an empty rectangle, which then fails the height check
            // below.
            bar_geometry = b->isVisible() ? b->geometry() : QRect();
            // Minimum and maximum both 0 is how a QProgressBar is told to show a busy indicator
            // without a percentage.
            indeterminate = b->minimum() == 0 && b->maximum() == 0;
            grabs_mouse = QWidget::mouseGrabber() == b;
            grabs_keyboard = QWidget::keyboardGrabber() == b;
        }
        // Input for the main window, for a second window and for the text field: none of it may
        // arrive while the job runs.
        QTest::mouseClick(button_, Qt::LeftButton);
        QTest::mouseClick(other_button, Qt::LeftButton);
        QTest::keyClicks(entry_, QStringLiteral("abc"));
        paints_before = painter_->paints;
        // update() only queues a paint, so the count can rise only if the event loop handles it
        // before the second timer reads it.
        painter_->update();
    });
    QTimer::singleShot(400, [&] {
        // Read before the release, so the paints counted here happened while the job was still
        // held.
        paints_during = painter_->paints;
        release = true;
    });

    use_threading([&] {
        job_thread = std::this_thread::get_id();
        wait_for(release);
    });
    ticker.stop();

    EXPECT_NE(job_thread, std::this_thread::get_id());
    EXPECT_TRUE(release) << "the call returned before the job ended";
    // Full width and flush with the bottom, whatever height the bar chose: at 600x400 a bar 20
    // high must be at (0, 380, 600, 20).
    EXPECT_EQ(bar_geometry, QRect(0, root_->height() - bar_geometry.height(), root_->width(), bar_geometry.height()));
    EXPECT_GT(bar_geometry.height(), 0);
    EXPECT_TRUE(indeterminate);
    EXPECT_TRUE(grabs_mouse);
    EXPECT_TRUE(grabs_keyboard);
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(other_clicks, 0);
    EXPECT_TRUE(entry_->text().isEmpty());
    EXPECT_GT(paints_during, paints_before) << "the window stopped repainting";
    // 400 ms of 20 ms ticks make about 20; asking for more than 10 leaves room for a slow machine.
    EXPECT_GT(ticks, 10) << "timers stopped while the job ran";

    // Afterwards the bar is gone, nothing holds the input and it works again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletions were flushed just above, as a widget given to deleteLater() would
    // still be found until then.
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    QTest::mouseClick(button_, Qt::LeftButton);
    QTest::keyClicks(entry_, QStringLiteral("ok"));
    // Exactly one click, and "ok" without "abc": the input swallowed earlier must not be replayed
    // either.
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(entry_->text(), QStringLiteral("ok"));
}

// A job that counts its work shows the count and its text on the bar;
// Escape reaches the job as its cancel and nothing else: the keys a job
// without a cancel gets stay swallowed.
TEST_F(UseThreading, ProgressShowsTheCountAndEscapeCancels)
{
    // JobProgress holds pointers to these, so they have to outlive the call. They are atomic
    // because the worker and the GUI thread use them at the same time.
    std::atomic<int> done{0}, total{0};
    std::atomic<bool> cancel{false};
    JobProgress progress;
    progress.text = QStringLiteral("counting");
    progress.done = &done;
    progress.total = &total;
    progress.cancel = &cancel;
    QString counted, waiting, cancelling;
    QTimer::singleShot(50, [&] {
        if (QProgressBar *b = bar())
            waiting = b->text();
    });
    QTimer::singleShot(300, [&] {
        if (QProgressBar *b = bar()) {
            counted = b->text();
            // The text is read straight after the key press, so the bar must change it while
            // handling the key, not at some later refresh.
            QTest::keyClick(b, Qt::Key_Escape);
            cancelling = b->text();
        }
    });
    use_threading_with_progress(
        [&] {
            total = 10;
            done = 4;
            // The job ends early only if Escape sets the flag behind progress.cancel.
            wait_for(cancel);
        },
        progress);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(waiting.startsWith(QStringLiteral("counting"))) << qPrintable(waiting);
    EXPECT_TRUE(counted.startsWith(QStringLiteral("counting"))) << qPrintable(counted);
    EXPECT_TRUE(counted.endsWith(QStringLiteral("4 / 10"))) << qPrintable(counted);
    EXPECT_TRUE(cancelling.startsWith(QStringLiteral("正在取消"))) << qPrintable(cancelling);

    // Second half: a job without a cancel. Escape and a letter are both sent, and only the timer
    // at 300 ms lets the job go.
    std::atomic<bool> release{false};
    QTimer::singleShot(100, [&] {
        if (QProgressBar *b = bar())
            QTest::keyClick(b, Qt::Key_Escape);
        QTest::keyClicks(entry_, QStringLiteral("x"));
    });
    QTimer::singleShot(300, [&] { release = true; });
    use_threading([&] { wait_for(release); });
    EXPECT_TRUE(entry_->text().isEmpty());
}

TEST_F(UseThreading, BarFollowsTheWindowWidth)
{
    std::atomic<bool> release{false};
    QRect geometry;
    // Resized while the job runs and measured 300 ms later, which gives the bar time to follow.
    QTimer::singleShot(50, [&] { root_->resize(800, 500); });
    QTimer::singleShot(350, [&] {
        if (QProgressBar *b = bar())
            geometry = b->geometry();
        release = true;
    });
    use_threading([&] { wait_for(release); });
    EXPECT_EQ(geometry.width(), root_->width());
    // QRect::bottom() is top + height - 1, so a bar touching the lower edge of a window 500 high
    // reports 499.
    EXPECT_EQ(geometry.bottom(), root_->height() - 1);
}

TEST_F(UseThreading, JobThatThrowsEndsTheWaitAndTheNextJobStillRuns)
{
    // An exception leaving a thread's function would end the program. The int thrown next shows
    // that catching std::exception alone is not enough.
    use_threading([] { throw std::runtime_error("disk full"); });
    use_threading([] { throw 42; });
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    bool ran = false;
    use_threading([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(UseThreading, WithoutMainWindowTheJobStillRunsOnAWorkerAndIsWaitedFor)
{
    global_variable().root_window = nullptr;
    std::thread::id job_thread;
    std::atomic<bool> finished{false};
    use_threading([&] {
        job_thread = std::this_thread::get_id();
        // The pause makes finished true at the check only if the call really waited for the job.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_NE(job_thread, std::this_thread::get_id());
}

TEST_F(UseThreading, SharedOperationsRunTheInstalledRunnerOrTheJobItself)
{
    Misc_functions &misc = misc_funcs();
    // Kept and put back at the end, so that other users of misc_funcs() find their runner again.
    const auto saved = misc.background_job_runner;
    misc.background_job_runner = nullptr;
    std::thread::id where;
    // A default thread id matches no running thread, so equality also proves that the job ran,
    // here directly on the caller.
    misc.use_threading([&] { where = std::this_thread::get_id(); });
    EXPECT_EQ(where, std::this_thread::get_id());

    misc.background_job_runner = use_threading;
    misc.use_threading([&] { where = std::this_thread::get_id(); });
    EXPECT_NE(where, std::this_thread::get_id());
    misc.background_job_runner = saved;
}

} // namespace
