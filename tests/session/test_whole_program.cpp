// Both programs from an empty folder under a real X server, against the
// real MAME: the first-run window, the full list, a search, a chosen row,
// closing the window (which saves the configuration), and a second start
// that reads the cache and restores the chosen row.
//
// The test re-runs its own executable for each start ("--child"): the child
// enters the programs' own start-up (run_program, as main does) and a
// timer plays the user on the real windows. Each start is a process of its
// own, so nothing of the first start's shared state reaches the second.

#include "core/global_variable.h"
#include "core/read_user_config.h"
#include "core/startup_probe.h"
#include "gamelist/ui_game_list_table_1_level_0.h"
#include "shell/ui_first_run_window.h"
#include "shell/ui_main.h"
#include "shell/ui_toolbar.h"

#include "../child_report.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vexa;

namespace {

const QString real_mame = QStringLiteral("/usr/games/mame");

// ---- the child: one start of a program, played by a timer ----------------

using vexa_test::give_up;
using vexa_test::say;

First_Run_Window *visible_first_run_window()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<First_Run_Window *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

GameList_0 *showing_table()
{
    GameListTable *table = global_variable().the_showing_table;
    return table ? dynamic_cast<GameList_0 *>(table->widget()) : nullptr;
}

// Plays one start. `first`: the first run (the path of MAME typed into the
// first-run window, OK), then a search and a click on the first result;
// otherwise: the state the first start left. Both end by closing the main
// window as its close button does.
class Player : public QObject
{
public:
    Player(bool first, QString search) : first_(first), search_(std::move(search))
    {
        clock_.start();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Player::tick);
        timer->start(200);
    }

private:
    enum class Stage { FirstRun, FullList, Search, Choose, Close, Done };

    void tick()
    {
        // Ample for MAME's lists on a loaded machine; a hang still ends.
        if (clock_.elapsed() > 15 * 60 * 1000)
            give_up(QStringLiteral("no progress at stage %1").arg(int(stage_)));
        if (!first_ && visible_first_run_window())
            give_up(QStringLiteral("the first-run window came back although the cache exists"));
        GlobalVariable &gv = global_variable();
        switch (stage_) {
        case Stage::FirstRun:
            if (First_Run_Window *window = visible_first_run_window()) {
                say(QStringLiteral("first-run window"));
                auto *entry = window->findChild<QLineEdit *>(QStringLiteral("new_ui_entry"));
                auto *ok = window->findChild<QPushButton *>(QStringLiteral("new_ui_button_ok"));
                if (!entry || !ok)
                    give_up(QStringLiteral("the first-run window lacks its entry or OK"));
                entry->selectAll();
                QTest::keyClicks(entry, real_mame);
                stage_ = Stage::FullList;
                // The build runs in OK's own event loop; leave the timer's
                // call first.
                QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            } else if (!first_) {
                stage_ = Stage::FullList;
            }
            return;
        case Stage::FullList: {
            GameList_0 *table = showing_table();
            if (!table || !gv.root_window || !gv.root_window->isVisible() || !table->isVisible()
                || table->new_var_data_for_CurrentGameListNumber() == 0)
                return;
            say(QStringLiteral("rows: %1").arg(table->new_var_data_for_CurrentGameListNumber()));
            if (!first_) {
                say(QStringLiteral("remembered: ")
                    + table->new_var_remember_select_row_id().value_or(QStringLiteral("(none)")));
                stage_ = Stage::Close;
                return;
            }
            auto *toolbar = gv.root_window->findChild<ToolBar *>();
            if (!toolbar)
                give_up(QStringLiteral("no toolbar"));
            QLineEdit *box = toolbar->search_box();
            box->setFocus();
            QTest::keyClicks(box, search_);
            QTest::keyClick(box, Qt::Key_Return);
            stage_ = Stage::Search;
            return;
        }
        case Stage::Search: {
            GameList_0 *table = showing_table();
            say(QStringLiteral("search rows: %1").arg(table->new_var_data_for_CurrentGameListNumber()));
            QTest::mouseClick(table->new_ui_table(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(40, table->new_var_row_height / 2));
            stage_ = Stage::Choose;
            return;
        }
        case Stage::Choose:
            say(QStringLiteral("chosen: ") + gv.current_item.value_or(QStringLiteral("(none)")));
            stage_ = Stage::Close;
            return;
        case Stage::Close:
            stage_ = Stage::Done;
            gv.root_window->close();  // as the window's close button
            return;
        case Stage::Done:
            return;
        }
    }

    bool first_;
    QString search_;
    Stage stage_ = Stage::FirstRun;
    QElapsedTimer clock_;
};

int child_main(int argc, char **argv)
{
    // --child KIND FOLDER first|again SEARCH
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const bool first = std::strcmp(argv[4], "first") == 0;
    const QString search = QString::fromLocal8Bit(argv[5]);
    Player *player = nullptr;
    startup_probe::set_listener([&](const char *step) {
        if (!player && std::strcmp(step, "application") == 0)
            player = new Player(first, search);
    });
    const int status = run_program(kind, argc, argv, folder);
    say(QStringLiteral("ended: %1").arg(status));
    delete player;
    return status;
}

// ---- the test: starts the children and reads what they leave --------------

struct Outcome
{
    bool finished = false;
    int status = -1;
    QString output;
    QString line(const QString &name) const
    {
        const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(name)
                                             + QStringLiteral(": (.*)$"),
                                         QRegularExpression::MultilineOption);
        return pattern.match(output).captured(1);
    }
};

Outcome start(const QString &kind, const QString &folder, const char *step, const QString &search)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), kind, folder, QString::fromLatin1(step), search});
    Outcome run;
    // Read as it comes, and give up after the child's own limit plus a margin.
    QDeadlineTimer deadline(20 * 60 * 1000);
    while (child.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        child.waitForReadyRead(1000);
        run.output += QString::fromLocal8Bit(child.readAll());
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(5000);
        return run;
    }
    run.output += QString::fromLocal8Bit(child.readAll());
    run.finished = child.exitStatus() == QProcess::NormalExit;
    run.status = child.exitCode();
    return run;
}

QString empty_program_folder(const QTemporaryDir &dir)
{
    // What a user unpacks: the resources beside the program, nothing else.
    const QString folder = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(folder);
    QFile::link(QStringLiteral(VEXA_BIN_DIR "/vexa_source"), folder + QStringLiteral("/vexa_source"));
    return folder;
}

class WholeProgram : public testing::TestWithParam<const char *>
{
};

TEST_P(WholeProgram, FirstRunSearchCloseAndStartAgain)
{
    if (!QFileInfo(real_mame).isExecutable())
        GTEST_SKIP() << "no MAME at " << real_mame.toStdString();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (ctest runs this under xvfb-run)";
    const QString kind = QString::fromLatin1(GetParam());
    const bool mame = kind == QLatin1String("mame");
    const QString search = mame ? QStringLiteral("pacman") : QStringLiteral("sonic");
    QTemporaryDir dir;
    const QString folder = empty_program_folder(dir);

    const Outcome first = start(kind, folder, "first", search);
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    EXPECT_EQ(first.status, 0) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("first-run window\n"))) << first.output.toStdString();
    const int rows = first.line(QStringLiteral("rows")).toInt();
    EXPECT_GT(rows, mame ? 20000 : 100000) << first.output.toStdString();
    const int found = first.line(QStringLiteral("search rows")).toInt();
    EXPECT_GT(found, 0);
    EXPECT_LT(found, rows);
    const QString chosen = first.line(QStringLiteral("chosen"));
    ASSERT_FALSE(chosen.isEmpty()) << first.output.toStdString();
    EXPECT_NE(chosen, QStringLiteral("(none)"));

    // Closing the window saved what the user changed.
    const QString ini = folder + (mame ? QStringLiteral("/.vexa/vexa.ini") : QStringLiteral("/.vexa/vexa_sl.ini"));
    const ListKind list_kind = mame ? ListKind::Mame : ListKind::SoftwareList;
    const ConfigRecord saved =
        get_configure_file_value(ini, get_configure_file_default_value(list_kind), list_kind);
    EXPECT_EQ(saved.text(QStringLiteral("mame_path")), real_mame);
    EXPECT_EQ(saved.text(QStringLiteral("game_be_chosen")), chosen);
    EXPECT_TRUE(QFileInfo::exists(folder + (mame ? QStringLiteral("/.vexa/cache_data.bin")
                                                 : QStringLiteral("/.vexa/cache_data_sl.bin"))));

    const Outcome again = start(kind, folder, "again", search);
    ASSERT_TRUE(again.finished) << again.output.toStdString();
    EXPECT_EQ(again.status, 0) << again.output.toStdString();
    EXPECT_FALSE(again.output.contains(QStringLiteral("first-run window\n")));
    EXPECT_EQ(again.line(QStringLiteral("rows")).toInt(), rows) << again.output.toStdString();
    EXPECT_EQ(again.line(QStringLiteral("remembered")), chosen) << again.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WholeProgram, testing::Values("mame", "softwarelist"));

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 6 && std::strcmp(argv[1], "--child") == 0)
        return child_main(argc, argv);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
