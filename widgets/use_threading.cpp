#include "widgets/use_threading.h"

#include "core/background_job.h"
#include "core/global_variable.h"
#include "launch/input_blocker.h"
#include "widgets/busy_bar.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace vexa {

void use_threading(std::function<void()> job)
{
    use_threading_with_progress(std::move(job), JobProgress());
}

void use_threading_with_progress(std::function<void()> job, const JobProgress &progress)
{
    std::unique_ptr<Busy_Bar> bar;
    std::unique_ptr<Input_Blocker> blocker;
    if (QCoreApplication::instance()) {
        QWidget *window = global_variable().root_window.data();
        if (window && qobject_cast<QApplication *>(QCoreApplication::instance()) && window->isVisible())
            bar = std::make_unique<Busy_Bar>(window);
        blocker = std::make_unique<Input_Blocker>();
    }
    // After the blocker, so that the bar sees Escape before the blocker
    // swallows it (the filter installed last runs first).
    if (bar)
        bar->follow(progress);
    run_job_and_wait(job);
}

} // namespace vexa
