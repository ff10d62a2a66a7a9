// Plays the user of an installed program, from inside it: loaded with
// LD_PRELOAD, it starts a timer as soon as the program makes its
// application object. When the first-run window shows, it types the MAME
// program named by VEXA_PLAYER_MAME and presses OK (without that variable a
// first-run window is a failure: the cache should have been found). When the
// main window shows its list, it prints the window title and closes the
// window as its close button does, which saves the configuration.
//
// It sees the program only through Qt: the windows and the object names of
// the first-run window's entry and button. Lines on standard output:
// "first-run window", "main window: TITLE", or "failed: WHY" (status 3).

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void give_up(const QString &why)
{
    say(QStringLiteral("failed: ") + why);
    std::_Exit(3);
}

class Player : public QObject
{
public:
    explicit Player(QObject *parent) : QObject(parent), mame_(qEnvironmentVariable("VEXA_PLAYER_MAME"))
    {
        clock_.start();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Player::tick);
        timer->start(200);
    }

private:
    void tick()
    {
        // Generous for a font cache made from nothing on a busy machine.
        if (clock_.elapsed() > 180 * 1000)
            give_up(QStringLiteral("no main window with a list after 180 s"));
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            auto *entry = window->findChild<QLineEdit *>(QStringLiteral("new_ui_entry"));
            auto *ok = window->findChild<QPushButton *>(QStringLiteral("new_ui_button_ok"));
            if (entry && ok) {
                play_first_run(entry, ok);
                return;
            }
            auto *main = qobject_cast<QMainWindow *>(window);
            // The title gets the data set's MAME version once the list is in.
            if (main && !main->windowTitle().endsWith(QLatin1String(" - ")) && !closing_) {
                closing_ = true;
                say(QStringLiteral("main window: ") + main->windowTitle());
                QTimer::singleShot(500, main, [main] { main->close(); });
                return;
            }
        }
    }

    void play_first_run(QLineEdit *entry, QPushButton *ok)
    {
        if (typed_)
            return;
        if (mame_.isEmpty())
            give_up(QStringLiteral("the first-run window came although the cache should exist"));
        typed_ = true;
        say(QStringLiteral("first-run window"));
        entry->setText(mame_);
        // The list is built in OK's own event loop: leave the timer's call first.
        QTimer::singleShot(0, ok, [ok] { ok->click(); });
    }

    QString mame_;
    QElapsedTimer clock_;
    bool typed_ = false;
    bool closing_ = false;
};

void start_player()
{
    new Player(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start_player)
