// Plays the user of an installed program, from inside it: loaded with
// LD_PRELOAD, it starts a timer as soon as the program makes its
// application object.
// - When the first-run window shows, it types the MAME program named by
//   VEXA_PLAYER_MAME and presses OK (without that variable a first-run
//   window is a failure: the cache should have been found).
// - When the main window shows its list, it prints the window title and
//   the "打开本地 使用说明" entry (which names the manual found), opens
//   "关于 Vexa" from the menu and prints the line that names the settings
//   folder; with VEXA_PLAYER_SHOT it saves a picture of that window there,
//   and VEXA_PLAYER_LINGER_MS keeps it open that long (for a screenshot
//   from outside).
// - Without a main window after VEXA_PLAYER_TIMEOUT_S seconds (default 180;
//   the real MAME's list takes longer) it gives up.
// - Then it closes both windows as their close buttons do; closing the main
//   window saves the configuration.
//
// It sees the program only through Qt: its windows, menu texts and the
// object names of the first-run window's entry and button. Lines on
// standard output: "first-run window", "main window: TITLE",
// "manual: ENTRY", "about: LINE", or "failed: WHY" (status 3).

#include "../child_report.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

using vexa_test::give_up;
using vexa_test::say;

template <typename T>
T *visible_window_with(const char *name = nullptr)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (!name) {
            if (auto *found = qobject_cast<T *>(window))
                return found;
        } else if (auto *found = window->findChild<T *>(QString::fromLatin1(name))) {
            return found;
        }
    }
    return nullptr;
}

QAction *menu_action(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *found = menu_action(action->menu()->actions(), text))
                return found;
    }
    return nullptr;
}

class Player : public QObject
{
public:
    explicit Player(QObject *parent)
        : QObject(parent), mame_(qEnvironmentVariable("VEXA_PLAYER_MAME")),
          shot_(qEnvironmentVariable("VEXA_PLAYER_SHOT")),
          linger_ms_(qEnvironmentVariableIntValue("VEXA_PLAYER_LINGER_MS")),
          timeout_s_(qEnvironmentVariableIsSet("VEXA_PLAYER_TIMEOUT_S") ? qEnvironmentVariableIntValue("VEXA_PLAYER_TIMEOUT_S") : 180)
    {
        clock_.start();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Player::tick);
        timer->start(200);
    }

private:
    enum class Stage { Start, About, Closing };

    void tick()
    {
        // The default is generous for a font cache made from nothing on a busy machine.
        if (clock_.elapsed() > qint64(timeout_s_) * 1000 + linger_ms_)
            give_up(QStringLiteral("no end after %1 s").arg(timeout_s_));
        if (auto *entry = visible_window_with<QLineEdit>("new_ui_entry")) {
            play_first_run(entry);
            return;
        }
        auto *main = visible_window_with<QMainWindow>();
        // The title gets the data set's MAME version once the list is in.
        if (!main || main->windowTitle().endsWith(QLatin1String(" - ")))
            return;
        switch (stage_) {
        case Stage::Start: {
            say(QStringLiteral("main window: ") + main->windowTitle());
            // The manual entry names the manual the program found.
            for (const QMenuBar *bar : main->findChildren<QMenuBar *>())
                for (QAction *entry : bar->findChildren<QAction *>())
                    if (entry->text().startsWith(QStringLiteral("打开本地 使用说明：")))
                        say(QStringLiteral("manual: ") + entry->text());
            QAction *about = nullptr;
            for (const QMenuBar *bar : main->findChildren<QMenuBar *>())
                if (!about)
                    about = menu_action(bar->actions(), QStringLiteral("关于 Vexa"));
            if (!about)
                give_up(QStringLiteral("no menu entry 关于 Vexa"));
            stage_ = Stage::About;
            // The window waits in its own event loop: leave the timer's call first.
            QTimer::singleShot(0, about, [about] { about->trigger(); });
            return;
        }
        case Stage::About:
            if (auto *text = visible_window_with<QTextEdit>("about_text"))
                read_about(text);
            return;
        case Stage::Closing:
            return;
        }
    }

    void play_first_run(QLineEdit *entry)
    {
        if (typed_)
            return;
        if (mame_.isEmpty())
            give_up(QStringLiteral("the first-run window came although the cache should exist"));
        auto *ok = entry->window()->findChild<QPushButton *>(QStringLiteral("new_ui_button_ok"));
        if (!ok)
            give_up(QStringLiteral("the first-run window has no OK"));
        typed_ = true;
        say(QStringLiteral("first-run window"));
        entry->setText(mame_);
        // The list is built in OK's own event loop: leave the timer's call first.
        QTimer::singleShot(0, ok, [ok] { ok->click(); });
    }

    void read_about(QTextEdit *text)
    {
        stage_ = Stage::Closing;
        const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
        for (const QString &line : lines)
            if (line.startsWith(QStringLiteral("设置与缓存所在文件夹：")))
                say(QStringLiteral("about: ") + line);
        QWidget *about = text->window();
        if (!shot_.isEmpty() && !about->grab().save(shot_))
            give_up(QStringLiteral("cannot save ") + shot_);
        QTimer::singleShot(linger_ms_, about, [about] {
            about->close();
            QTimer::singleShot(300, [] {
                if (auto *main = visible_window_with<QMainWindow>())
                    main->close();
            });
        });
    }

    QString mame_;
    QString shot_;
    int linger_ms_ = 0;
    int timeout_s_ = 180;
    QElapsedTimer clock_;
    Stage stage_ = Stage::Start;
    bool typed_ = false;
};

void start_player()
{
    new Player(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start_player)
