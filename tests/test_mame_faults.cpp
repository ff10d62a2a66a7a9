// MAME misbehaving on purpose: killed while it writes its list, writing a
// list that is cut off or no XML at all, never ending, flooding its error
// output, or living in a folder whose name is full of characters a command
// interpreter treats specially. Small shell scripts play MAME. Whatever it
// does, the program must say what went wrong, leave no cache built from a
// broken list, keep its window, and start exactly the program named.

#include "first_run_test_support.h"
#include "launch_test_support.h"

#include "core/global_variable.h"
#include "launch/emulator_start.h"
#include "launch/mame_command_line.h"
#include "launch/mame_queries.h"

#include <csignal>

using namespace vexa;
using namespace launch_test;

namespace {

// A MAME that answers "-help" and then does `body` for its list option;
// "$list" names the list it would print whole.
QByteArray broken_mame(const QByteArray &body)
{
    return "here=$(dirname \"$0\")\n"
           "case \"$1\" in\n"
           "-help) echo 'MAME v0.251 (broken)' ;;\n"
           "*) list=\"$here/fake_listxml.xml\"\n"
           "   [ \"$1\" = -getsoftlist ] && list=\"$here/fake_getsoftlist.xml\"\n"
           "   " + body + "\n"
           "   ;;\n"
           "esac\n";
}

class FirstRunFaults : public first_run_test::FirstRunWindow
{
};

TEST_F(FirstRunFaults, BrokenListsAreReportedAndLeaveNoCache)
{
    struct Case
    {
        const char *what;
        QByteArray body;
        QStringList reasons;
    };
    const QString incomplete = QStringLiteral("MAME's list is incomplete or not XML");
    const Case cases[] = {
        {"killed in the middle of its list", "head -c 300 \"$list\"; kill -KILL $$",
         {QStringLiteral("MAME ended abnormally"), incomplete}},
        {"list cut off, status 0", "head -c 300 \"$list\"", {incomplete}},
        {"no XML", "echo \"Unknown system '$1'\"", {incomplete}},
        {"fails without a word", "exit 3", {QStringLiteral("MAME's exit status: 3"), incomplete}},
        {"list without entries", "case \"$1\" in -listxml) echo '<mame build=\"0.251\"></mame>' ;; "
                                 "*) echo '<softwarelists></softwarelists>' ;; esac",
         {QStringLiteral("MAME's list has no entries")}},
    };
    for (const Case &c : cases) {
        const QString program = write_script(QStringLiteral("my mame/broken_mame.sh"), broken_mame(c.body));
        for (const bool software : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (software ? ", software lists" : ", machines"));
            failure_reports_.clear();
            First_Run_Window *window = software ? static_cast<First_Run_Window *>(new ui_toplevel_window_sl_initial::Toplevel_Window)
                                                : new ui_toplevel_window_mame_initial::Toplevel_Window;
            EXPECT_TRUE(build(window, program));
            const ListKind kind = software ? ListKind::SoftwareList : ListKind::Mame;
            EXPECT_FALSE(QFileInfo::exists(filepath::cache_data(kind)));
            EXPECT_FALSE(QFileInfo::exists(filepath::list_xml(kind)));
            ASSERT_EQ(failure_reports_.size(), 1);
            for (const QString &reason : c.reasons)
                EXPECT_TRUE(failure_reports_.first().contains(reason)) << qPrintable(failure_reports_.first());
        }
    }
}

// The same MAME, whole, in a folder whose name a command interpreter would
// split, expand or end a command at; with and without the interpreter.
const QString odd_folder = QStringLiteral("odd 'q' \"dq\" $HOME ;x `id` \u00e9\u4e2d");

TEST_F(FirstRunFaults, MameInAFolderWithAnOddNameBuildsTheCache)
{
    QDir().mkpath(odd_folder);
    for (const char *file : {"fake_mame.sh", "fake_listxml.xml", "fake_getsoftlist.xml"})
        ASSERT_TRUE(QFile::copy(first_run_test::fixtures + "/" + file, odd_folder + "/" + file));
    for (const bool shell : {false, true}) {
        SCOPED_TRACE(shell ? "through the shell" : "directly");
        global_variable().user_configure_data.set(QStringLiteral("use_shell"), ConfigValue::boolean(shell));
        QFile::remove(filepath::cache_data(ListKind::Mame));
        ASSERT_TRUE(build(new ui_toplevel_window_mame_initial::Toplevel_Window,
                          QDir::current().absoluteFilePath(odd_folder + "/fake_mame.sh")));
        const auto data = cache(ListKind::Mame);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->mame_version, QStringLiteral("0.999 (fake)"));
        EXPECT_TRUE(failure_reports_.isEmpty());
    }
}

class LaunchFaults : public LaunchFixture
{
protected:
    void TearDown() override
    {
        set_mame_query_time_limit(mame_query_timeout_ms);
        LaunchFixture::TearDown();
    }
    // A MAME that records its working folder and arguments, in `folder`.
    QString recording_mame(const QString &folder)
    {
        QDir().mkpath(folder);
        return write_script(QDir(folder).filePath(QStringLiteral("mame")),
                            "pwd > '" + dir_.filePath("cwd.txt").toUtf8() + "'\n"
                            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record_.toUtf8() + "'\n"
                            "[ \"$1\" = -showconfig ] && printf 'rompath                   roms;/srv/roms\\n'\n"
                            "exit 0\n");
    }
};

TEST_F(LaunchFaults, MameInAFolderWithAnOddNameGetsExactlyItsArguments)
{
    const QString folder = dir_.filePath(odd_folder);
    const QString mame = recording_mame(folder);
    config().set(QStringLiteral("mame_path"), ConfigValue::text(mame));
    // A command file may name such a program as its first argument.
    write_file(QStringLiteral(".vexa/emu/1.txt"),
               "command " + mame.toUtf8() + "\n%machine%\ncommand -bios unibios40\n");
    for (const bool shell : {false, true}) {
        SCOPED_TRACE(shell ? "through the shell" : "directly");
        config().set(QStringLiteral("use_shell"), ConfigValue::boolean(shell));

        QFile::remove(record_);
        call_mame(QStringLiteral("pacman"), {QStringLiteral("-bios"), QStringLiteral("a b;$x")}, true);
        EXPECT_EQ(recorded_arguments(), (QStringList{"pacman", "-bios", "a b;$x"}));
        EXPECT_EQ(recorded_folder(), folder);

        QFile::remove(record_);
        get_other_emu_configure(QStringLiteral("pacman"), 1, true, false);
        EXPECT_EQ(recorded_arguments(), (QStringList{"pacman", "-bios unibios40"}));

        EXPECT_EQ(get_rompath_from_command_line(), QStringLiteral("roms;/srv/roms"));
        EXPECT_TRUE(stderr_boxes().isEmpty());
        close_stderr_boxes();
    }
}

// An emulator that writes 100 MB to its error output while it runs and
// then fails: nothing stalls, the window comes back, and the box shows the
// last lines with a bounded text behind its details button.
TEST_F(LaunchFaults, HundredMegabytesOfErrorOutputDoNotStallTheLaunch)
{
    const QString flood = write_script(dir_.filePath("flood.sh"),
                                       "yes 'rom.bin NOT FOUND (tried in roms)' | head -c 100000000 >&2\n"
                                       "echo 'Fatal error: Required files are missing' >&2\nexit 2\n");
    start_emu_by_subprocess({flood}, false, QString(), true);
    EXPECT_TRUE(root_->isVisible());
    const QList<QMessageBox *> boxes = stderr_boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->text().trimmed().endsWith(QStringLiteral("Required files are missing")));
    EXPECT_LE(boxes[0]->detailedText().size(), 2 << 20);
    EXPECT_TRUE(boxes[0]->detailedText().startsWith(QStringLiteral("rom.bin NOT FOUND")));
}

bool process_alive(const QString &pid_file)
{
    const qint64 pid = QString::fromUtf8(read_all(pid_file)).trimmed().toLongLong();
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// A MAME that never answers a question is stopped at the time limit, and
// each question gives the answer of a MAME that cannot answer.
TEST_F(LaunchFaults, MameThatNeverEndsIsStoppedAndEveryQuestionGoesOn)
{
    const QString pid_file = dir_.filePath("pid");
    const QString never = write_script(dir_.filePath("bin/never_mame"),
                                       "echo $$ > '" + pid_file.toUtf8() + "'\nexec sleep 600\n");
    config().set(QStringLiteral("mame_path"), ConfigValue::text(never));
    set_mame_query_time_limit(300);
    for (const bool shell : {false, true}) {
        SCOPED_TRACE(shell ? "through the shell" : "directly");
        config().set(QStringLiteral("use_shell"), ConfigValue::boolean(shell));

        EXPECT_FALSE(get_bios_list(QStringLiteral("neogeo")).has_value());
        EXPECT_FALSE(process_alive(pid_file));
        EXPECT_EQ(get_rompath_from_command_line(), QString());
        EXPECT_FALSE(process_alive(pid_file));
        const MameInfo info = mame_info(QStringLiteral("pacman"), {QStringLiteral("-verifyroms")});
        EXPECT_TRUE(info.error.contains(QStringLiteral("timed out"))) << qPrintable(info.error);
        EXPECT_FALSE(process_alive(pid_file));

        // A command file whose BIOS question finds no answer starts nothing.
        write_file(QStringLiteral(".vexa/emu/2.txt"), "%mame%\n%machine%\n%unibios_last%\n");
        QFile::remove(record_);
        get_other_emu_configure(QStringLiteral("neogeo"), 2, true, false);
        EXPECT_TRUE(root_->isVisible());
        EXPECT_FALSE(process_alive(pid_file));
        const QList<QMessageBox *> told = open_boxes("notice_box");
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0]->text().contains(QStringLiteral("MAME 没有在 0.3 秒内回答"))) << qPrintable(told[0]->text());
        close_boxes("notice_box");
        close_stderr_boxes();
    }
}

} // namespace
