#include "widgets/busy_bar.h"

#include "core/translation_ui.h"
#include "launch/input_blocker.h"

#include <QCoreApplication>

#include <algorithm>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace vexa {

Busy_Bar::Busy_Bar(QWidget *window) : QProgressBar(window), window_(window)
{
    setObjectName(QStringLiteral("busy_bar"));
    // Minimum and maximum both 0: the bar shows activity, not progress.
    setRange(0, 0);
    setTextVisible(false);
    place();
    window->installEventFilter(this);
    show();
    raise();
    grabMouse();
    grabKeyboard();
}

Busy_Bar::~Busy_Bar()
{
    if (question_) {
        question_->disconnect(this);
        Input_Blocker::stop_letting_through(question_);
        delete question_;
    }
    if (watching_keys_)
        QCoreApplication::instance()->removeEventFilter(this);
    releaseKeyboard();
    releaseMouse();
    if (window_)
        window_->removeEventFilter(this);
}

void Busy_Bar::place()
{
    if (!window_)
        return;
    const int height = sizeHint().height();
    setGeometry(0, window_->height() - height, window_->width(), height);
}

void Busy_Bar::follow(const JobProgress &progress)
{
    progress_ = progress;
    started_.start();
    if (!progress_.text.isEmpty() || progress_.total) {
        setTextVisible(true);
        progress_timer_ = new QTimer(this);
        progress_timer_->setInterval(100);
        connect(progress_timer_, &QTimer::timeout, this, &Busy_Bar::show_progress);
        progress_timer_->start();
        show_progress();
    }
    if (progress_.cancel && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        watching_keys_ = true;
    }
}

void Busy_Bar::show_progress()
{
    const int total = progress_.total ? progress_.total->load() : 0;
    const int done = progress_.done ? progress_.done->load() : 0;
    QString text = progress_.text;
    if (progress_.cancel && progress_.cancel->load())
        text = translation(QStringLiteral("正在取消……"));
    else if (progress_.cancel)
        text += QLatin1Char(' ') + translation(QStringLiteral("（按 Esc 键取消）"));
    if (total > 0) {
        setRange(0, total);
        setValue(std::min(done, total));
        text += QStringLiteral("  %1 / %2").arg(std::min(done, total)).arg(total);
    } else {
        // A bar without a range shows no text; the seconds passed show that
        // the job goes on.
        setRange(0, 1);
        setValue(0);
        text += QStringLiteral("  %1 s").arg(started_.elapsed() / 1000);
    }
    // The text goes through the format, where % is special.
    setFormat(QString(text).replace(QLatin1Char('%'), QStringLiteral("%%")));
}

bool Busy_Bar::in_question(QObject *watched) const
{
    for (QObject *o = watched; o && question_; o = o->parent())
        if (o == question_ || o == question_->windowHandle())
            return true;
    return false;
}

// The question takes the input the bar holds while it is open, and the
// program's wait lets it through; the job goes on meanwhile.
void Busy_Bar::ask_whether_to_stop()
{
    if (question_ && question_->isVisible()) {
        question_->raise();
        question_->activateWindow();
        return;
    }
    if (question_) {
        // Answered, and going.
        question_->disconnect(this);
        Input_Blocker::stop_letting_through(question_);
        question_->deleteLater();
    }
    QString text = translation(QStringLiteral("正在进行：")) + progress_.text + QLatin1Char('\n')
                   + translation(QStringLiteral("要等它结束或停止后才能关闭窗口。要停止它吗？"));
    auto *box = new QMessageBox(QMessageBox::Question, translation(QStringLiteral("正在进行的工作")), text,
                                QMessageBox::NoButton, window_);
    box->setObjectName(QStringLiteral("job_running_box"));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *stop = box->addButton(translation(QStringLiteral("停止")), QMessageBox::AcceptRole);
    QPushButton *go_on = box->addButton(translation(QStringLiteral("继续")), QMessageBox::RejectRole);
    box->setDefaultButton(go_on);
    box->setEscapeButton(go_on);
    connect(stop, &QPushButton::clicked, this, [this] {
        progress_.cancel->store(true);
        show_progress();
    });
    // An answer closes the box for good.
    connect(box, &QDialog::finished, box, &QObject::deleteLater);
    connect(box, &QObject::destroyed, this, [this, box] {
        Input_Blocker::stop_letting_through(box);
        grabMouse();
        grabKeyboard();
    });
    question_ = box;
    releaseKeyboard();
    releaseMouse();
    box->winId();  // its window in the window system, to let input through to
    Input_Blocker::let_through(box, box->windowHandle());
    box->show();
    box->raise();
    box->activateWindow();
}

bool Busy_Bar::eventFilter(QObject *watched, QEvent *event)
{
    if (in_question(watched))
        return QProgressBar::eventFilter(watched, event);
    // The window system's close request comes to the main window's window
    // in the system first (a program's own close() too, since Qt 6).
    if (watching_keys_ && event->type() == QEvent::Close && window_
        && (watched == window_ || watched == window_->windowHandle())) {
        event->ignore();
        if (!progress_.cancel->load())
            ask_whether_to_stop();
        return true;
    }
    if (watching_keys_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        progress_.cancel->store(true);
        show_progress();
        return true;
    }
    if (watched == window_ && event->type() == QEvent::Resize)
        place();
    return QProgressBar::eventFilter(watched, event);
}

} // namespace vexa
