// Starting emulators: the waits with the main window withdrawn, the
// "stderr" box, command files chosen by number, and the MAME queries' time
// limit. Emulators and MAME are small shell scripts here.

#include "launch_test_support.h"

#include "launch/emulator_start.h"
#include "launch/mame_command_line.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace vexa;
using namespace launch_test;

namespace {

// The window root_, the folder dir_, the record of the started program and focus_calls_ come from
// the shared launch test support.
class EmulatorStart : public LaunchFixture
{
};

// Remembers that a watched object was hidden, even if it is shown again before anyone looks. The
// flag is never reset, so each case needs a new object.
class HideWatch : public QObject
{
public:
    bool hidden = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            hidden = true;
        // Returning false passes the event on, so the window still hides as usual.
        return false;
    }
};

TEST_F(EmulatorStart, StderrBoxOnlyWhenTheEmulatorFailsWithErrorText)
{
    struct Case
    {
        const char *what;
        int status;
        QByteArray error_text;
        bool show_error_info;
        bool hide;
        // Expected only when the four conditions meet: a nonzero status, some error text,
        // show_error_info on, and a start that is waited for.
        bool box;
    };
    const Case cases[] = {
        {"failure with text", 2, "Fatal error: Required files are missing", true, true, true},
        {"success with text goes to the console", 0, "warning: something", true, true, false},
        {"failure without text", 3, "", true, true, false},
        {"error text not asked for", 2, "Fatal error", false, true, false},
        {"not waited for", 2, "Fatal error", true, false, false},
    };
    for (const Case &c : cases) {
        // The grep drops an empty line, so a case without text writes nothing at all to stderr
        // instead of a lone newline. The marker file is made after the output and just before the
        // exit with the wanted status.
        const QString script = write_script(dir_.filePath("fails.sh"), "printf '%s\\n' '" + c.error_text
                                                                           + "' | grep . >&2\ntouch '" + dir_.filePath("ran").toUtf8()
                                                                           + "'\nexit " + QByteArray::number(c.status) + "\n");
        // A marker left by the previous case would make this one look as if its script had run.
        QFile::remove(dir_.filePath("ran"));
        config().set("show_error_info", ConfigValue::boolean(c.show_error_info));
        // The hide itself is watched: the script may end before a polling
        // timer would ever see the window gone.
        HideWatch watch;
        root_->installEventFilter(&watch);
        start_emu_by_subprocess({script}, false, QString(), c.hide);
        root_->removeEventFilter(&watch);
        const bool hidden_while_running = watch.hidden;
        // Without waiting, the call may return before the script has got as far as its marker, so
        // the test polls for it.
        if (!c.hide)
            QTRY_VERIFY(QFile::exists(dir_.filePath("ran")));
        EXPECT_TRUE(QFile::exists(dir_.filePath("ran"))) << c.what;
        EXPECT_TRUE(root_->isVisible()) << c.what;
        EXPECT_EQ(hidden_while_running, c.hide) << c.what;
        const QList<QMessageBox *> boxes = stderr_boxes();
        // Stops the test on a wrong count, since boxes[0] is used next.
        ASSERT_EQ(boxes.size(), c.box ? 1 : 0) << c.what;
        if (c.box) {
            EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("stderr"));
            EXPECT_EQ(boxes[0]->text().trimmed(), QString::fromUtf8(c.error_text)) << c.what;
            EXPECT_FALSE(boxes[0]->isModal());
            EXPECT_EQ(boxes[0]->parentWidget(), root_.get()) << "kept above the main window";
        }
        // Boxes are not modal and stay open, so they are closed here to let the next case count
        // from zero.
        close_stderr_boxes();
    }
}

TEST_F(EmulatorStart, WindowComesBackWithTheTableFocusedAndInputWasRefusedMeanwhile)
{
    const QString script = write_script(dir_.filePath("slow.sh"), "sleep 0.5\n");
    QWidget other;  // another window of the program, still on screen
    auto *button = new QPushButton(QStringLiteral("x"), &other);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    // The window must be on screen before the timed click, or a missing click would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // The click at 150 ms falls inside the script's 500 ms sleep. It can fire only if events are
    // processed during the wait, and it must then be refused.
    QTimer::singleShot(150, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    start_emu_by_subprocess({script}, false, QString(), true);
    ticker.stop();
    EXPECT_EQ(clicks, 0);
    // At 20 ms a tick, half a second gives about 25; asking for more than 5 leaves room for a slow
    // machine.
    EXPECT_GT(ticks, 5) << "the GUI thread stopped while it waited";
    EXPECT_TRUE(root_->isVisible());
    // Another window of the program is open: the main window is only shown.
    EXPECT_EQ(focus_calls_, 0);
    other.close();
    // With the other window closed, the same start is expected to hand the focus back once.
    start_emu_by_subprocess({script}, false, QString(), true);
    EXPECT_EQ(focus_calls_, 1);
}

TEST_F(EmulatorStart, LongErrorOutputIsReadAsItComes)
{
    // Far more than a pipe holds: a child whose pipe is not read would stall.
    const QString script = write_script(dir_.filePath("chatty.sh"),
                                        "i=0\nwhile [ $i -lt 20000 ]; do echo \"rom$i NOT FOUND (tried in x)\" >&2; "
                                        "i=$((i+1)); done\necho 'Fatal error: Required files are missing' >&2\nexit 2\n");
    start_emu_by_subprocess({script}, false, QString(), true);
    const QList<QMessageBox *> boxes = stderr_boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->text().trimmed().endsWith(QStringLiteral("Required files are missing")));
    // The box text is cut to the end of the output, where the fatal line stands, while the
    // detailed text keeps it from rom0 on.
    EXPECT_LE(boxes[0]->text().count(QLatin1Char('\n')), 40) << "the box must fit on a screen";
    EXPECT_TRUE(boxes[0]->detailedText().startsWith(QStringLiteral("rom0 NOT FOUND")));
    // 20000 rom lines and the final error line, each ended by a newline, give 20001.
    EXPECT_EQ(boxes[0]->detailedText().count(QLatin1Char('\n')), 20001);
}

TEST_F(EmulatorStart, ProgramThatCannotStartBringsTheWindowBackAndSaysWhy)
{
    // Of the four combinations, three expect a box; the window must be visible after each of them.
    for (bool shell : {false, true}) {
        for (bool hide : {true, false}) {
            start_emu_by_subprocess({dir_.filePath("no_such_emulator")}, shell, QString(), hide);
            EXPECT_TRUE(root_->isVisible());
            const QList<QMessageBox *> boxes = stderr_boxes();
            // Through the shell and not waited for, the shell itself started.
            const bool expected = !(shell && !hide);
            ASSERT_EQ(boxes.size(), expected ? 1 : 0) << shell << hide;
            if (expected)
                EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("no_such_emulator"))) << qPrintable(boxes[0]->text());
            close_stderr_boxes();
        }
    }
    // This file exists but is written as plain text, not as a script, so starting it directly
    // fails too.
    const QString not_executable = dir_.filePath("plain.txt");
    write_file(not_executable, "echo hi\n");
    start_emu_by_subprocess({not_executable}, false, QString(), true);
    EXPECT_EQ(stderr_boxes().size(), 1);
}

TEST_F(EmulatorStart, ErrorOutputDecoding)
{
    // The first three bytes are the UTF-8 byte order mark, which must not appear in the text. The
    // literal is split because c, a and f are hex digits and would otherwise be read as part of
    // the \xBF escape.
    EXPECT_EQ(decode_error_output("\xEF\xBB\xBF" "caf\xC3\xA9", QString()), QStringLiteral("café"));
    // GBK when configured; invalid UTF-8 without a setting keeps what it can.
    EXPECT_EQ(decode_error_output("\xD6\xD0\xCE\xC4", QStringLiteral("gbk")), QStringLiteral("中文"));
    // The byte FF never occurs in valid UTF-8. The test fixes only that the text on both sides
    // survives, not what stands in its place.
    const QString replaced = decode_error_output("ok \xFF end", QString());
    EXPECT_TRUE(replaced.startsWith(QStringLiteral("ok ")) && replaced.endsWith(QStringLiteral(" end")));
}

TEST_F(EmulatorStart, StartRequestsPickMameOrTheNumberedCommandFile)
{
    auto &gv = global_variable();
    gv.all_data->columns << QStringLiteral("sourcefile");
    gv.all_data->machine_dict.append_column(QStringLiteral("capcom/cps1.cpp"));
    // The index is taken after the name was appended, so it points at the new last column, where
    // start_game can find the source file of a machine.
    gv.columns_index.insert(QStringLiteral("sourcefile"), gv.all_data->columns.size() - 1);
    config().set("mame_path", ConfigValue::text(emulator_));
    // The first command line names the program; the later one adds a single argument, so "two
    // words" arrives unsplit after the machine id.
    write_file(".vexa/emu/2.txt", "command " + emulator_.toUtf8() + "\n%machine%\ncommand two words\n");
    // The folder is the source file name without its extension: capcom/cps1.cpp leads to
    // capcom/cps1.
    write_file(".vexa/emu_source/capcom/cps1/4.txt", "command " + emulator_.toUtf8() + "\ncommand per source\n");
    write_file(".vexa/emu_sl/nes/1.txt", "%mame%\n%xml:software%\n%machine%\n");
    // The folder is relative to the program folder, and it is created below so that the start can
    // enter it.
    write_file(".vexa/emu/5.txt", "%cwd% sub\ncommand " + emulator_.toUtf8() + "\n");
    QDir().mkpath("sub");

    struct Case
    {
        const char *what;
        QString type;
        int number;
        QString id;
        QStringList options;
        bool alt;
        QStringList arguments;   // empty: nothing starts
        // Empty means that no start is expected. The working folder case passes no arguments and
        // still starts, so this field decides, not the arguments.
        QString folder;
    };
    const QString program_folder = QDir::currentPath();
    const QString mame_folder = dir_.filePath("bin");
    // Options reach the program only when MAME is run directly for a machine with -1; command
    // files take their arguments from their own lines. For a software item -1 means file 1, and
    // its id "nes smb" becomes nes:smb.
    const Case cases[] = {
        {"MAME with options", "mame", -1, "sf2", {"-bios", "euro"}, false, {"sf2", "-bios", "euro"}, mame_folder},
        {"numbered file", "mame", 2, "sf2", {"ignored"}, false, {"sf2", "two words"}, program_folder},
        {"per-source file", "mame", 4, "sf2", {}, true, {"per source"}, program_folder},
        {"missing numbered file", "mame", 3, "sf2", {}, false, {}, {}},
        {"missing per-source file", "mame", 2, "sf2", {}, true, {}, {}},
        {"number out of range", "mame", 10, "sf2", {}, false, {}, {}},
        {"working folder line", "mame", 5, "sf2", {}, false, {}, program_folder + "/sub"},
        {"software item: -1 runs file 1", "softwarelist", -1, "nes smb", {"ignored"}, true, {"nes:smb"}, mame_folder},
        {"software list without files", "softwarelist", 1, "snes smw", {}, false, {}, {}},
    };
    for (const Case &c : cases) {
        // Both records are removed first, or a case that starts nothing would find those of the
        // case before it.
        QFile::remove(record_);
        QFile::remove(dir_.filePath("cwd.txt"));
        start_game(c.type, c.number, c.id, c.options, true, c.alt);
        const bool started = QFile::exists(dir_.filePath("cwd.txt"));
        EXPECT_EQ(started, !c.folder.isEmpty()) << c.what;
        EXPECT_EQ(recorded_arguments(), c.arguments) << c.what;
        if (started)
            EXPECT_EQ(recorded_folder(), c.folder) << c.what;
    }
}

TEST_F(EmulatorStart, UnsafeSourceFileNamesReadNoFileOutsideTheFolder)
{
    auto &gv = global_variable();
    gv.all_data->columns << QStringLiteral("sourcefile");
    gv.all_data->machine_dict.append_column(QStringLiteral("../../x.cpp"));
    gv.columns_index.insert(QStringLiteral("sourcefile"), gv.all_data->columns.size() - 1);
    // The file the name would reach if it were followed.
    write_file("x/1.txt", "command " + emulator_.toUtf8() + "\n");
    write_file(".vexa/x/1.txt", "command " + emulator_.toUtf8() + "\n");
    start_game("mame", 1, "sf2", {}, true, true);
    EXPECT_FALSE(QFile::exists(record_));
}

TEST_F(EmulatorStart, MameQueryThatNeverEndsIsStoppedAtItsLimit)
{
    // The marker proves that the script ran. With exec the sleep takes the place of the shell, so
    // stopping that one process leaves no child behind.
    const QString never = write_script(dir_.filePath("never.sh"),
                                       "echo started > '" + dir_.filePath("pid").toUtf8() + "'\nexec sleep 600\n");
    MameRun run;
    run.program = never;
    run.stderr_mode = OutputMode::MergedIntoStdout;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // The limit of 400 ms is far below the 600 s sleep and still leaves time for about 20 ticks.
    const MameQueryResult result = run_mame_query(run, 400);
    ticker.stop();
    // A query that runs out of time is reported as not started, although the marker shows that the
    // program did run; the message tells the difference.
    EXPECT_FALSE(result.started);
    EXPECT_TRUE(result.error_message.contains(QStringLiteral("timed out")));
    EXPECT_TRUE(QFile::exists(dir_.filePath("pid")));
    EXPECT_GT(ticks, 5) << "the GUI thread stopped while it waited";
}

} // namespace
