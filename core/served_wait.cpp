#include "core/served_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace vexa {

namespace {

// While blocking, the wait looks at its deadline at least this often.
constexpr int block_slice_ms = 100;

} // namespace

bool on_gui_thread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

Served_Wait::Served_Wait(std::function<bool()> finished, std::function<void(int)> block, int exit_limit_ms)
    : finished_(std::move(finished)), block_(std::move(block)), exit_limit_ms_(exit_limit_ms)
{
}

void Served_Wait::wake()
{
    woken_ = true;
    if (loop_)
        loop_->quit();
}

bool Served_Wait::run(QDeadlineTimer deadline)
{
    if (finished_())
        return true;
    if (on_gui_thread()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        QObject::connect(&limit, &QTimer::timeout, &loop, [this] { wake(); });
        loop_ = &loop;
        while (!finished_() && !deadline.hasExpired()) {
            // Set again at each turn: a timer may fire a little early.
            if (!deadline.isForever())
                limit.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            woken_ = false;
            loop.exec();
            // Only an exit of the application ends the loop without a wake,
            // and after it exec() returns at once for good.
            if (!woken_) {
                exiting_ = true;
                break;
            }
        }
        loop_ = nullptr;
        if (!exiting_)
            return finished_();
    }
    if (exiting_ && deadline.isForever() && exit_limit_ms_ >= 0)
        deadline = QDeadlineTimer(exit_limit_ms_);
    return block_until(deadline);
}

bool Served_Wait::block_until(QDeadlineTimer deadline)
{
    while (!finished_()) {
        if (deadline.hasExpired())
            return false;
        const qint64 left = deadline.isForever() ? block_slice_ms : deadline.remainingTime();
        block_(static_cast<int>(std::clamp<qint64>(left, 1, block_slice_ms)));
    }
    return true;
}

} // namespace vexa
