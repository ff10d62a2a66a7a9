// Every run of MAME goes through MameRun / MameProcess; these tests run a
// small shell script in MAME's place.

#include "launch/mame_command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Checks how a MameRun becomes a child process. The quoting and line-splitting helpers are tested
// on plain tables, the one-call query by the lines it returns, and MameProcess by its sequence of
// start, wait or kill, and then the questions about how the child ended. Several tests repeat the
// same run with use_shell false and true, because both ways of starting must give the caller the
// same picture. The fake script takes its behaviour from FAKE_MAME_MODE, which the child inherits
// from this process.
const QString fake_mame = QStringLiteral(VEXA_FIXTURES_DIR "/fake_mame.sh");

// Must be constructed before the run starts, since a child gets its environment at the start. The
// destructor removes the variable, even when an ASSERT leaves the test early, and does not restore
// an earlier value, so two of these must not be nested.
struct FakeMode
{
    explicit FakeMode(const char *mode) { qputenv("FAKE_MAME_MODE", mode); }
    ~FakeMode() { qunsetenv("FAKE_MAME_MODE"); }
};

// The marker keeps a file that cannot be opened distinct from an empty one.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Covers word splitting, both quotes, separators, substitution, expansion, a line break and the
// empty argument. An argument that did run as a command would leave a file INJECTED behind.
const char *const hostile_arguments[] = {
    "plain",
    "two words",
    "it's",
    "\"double\"",
    "a;touch INJECTED",
    "$(touch INJECTED)",
    "`touch INJECTED`",
    "x && touch INJECTED",
    "x | touch INJECTED",
    "$HOME",
    "*",
    "line\nbreak",
    "back\\slash",
    "'; touch INJECTED; '",
    "",
};

} // namespace

// Through /bin/sh every argument must arrive exactly as given and nothing
// in it may run as a command.
TEST(MameCommandLine, ShellQuotingDeliversEveryArgumentUnchanged)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "POSIX shell only";
#endif
    QTemporaryDir dir;
    // printf receives a backslash and an n and makes the line break itself. It reuses the format
    // until its arguments run out, so every argument is printed with one line break after it, the
    // empty one as an empty line.
    QStringList arguments{QStringLiteral("%s\\n")};
    for (const char *a : hostile_arguments)
        arguments << QString::fromUtf8(a);

    MameRun run;
    run.program = QStringLiteral("printf");
    run.arguments = arguments;
    // A touch that slipped through would create its file here, where the last check looks for it.
    run.working_folder = dir.path();
    run.use_shell = true;
    const MameQueryResult result = run_mame_query(run);
    ASSERT_TRUE(result.started) << result.error_message.toStdString();

    QByteArray expected;
    for (const char *a : hostile_arguments)
        expected += QByteArray(a) + '\n';
    // The comparison is on joined bytes because "line\nbreak" comes back as two lines; adding a
    // line break to each restores the same bytes as in the expected text.
    QByteArray got;
    for (const QByteArray &line : result.lines)
        got += line + '\n';
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("INJECTED")));
}

TEST(MameCommandLine, PosixQuotingTable)
{
    // Nothing can be escaped inside single quotes, so a quote in the text closes the quoted part,
    // adds \' and opens a new part. The empty text still needs '' or the argument would vanish.
    const struct { const char *in; const char *out; } cases[] = {
        {"mame", "'mame'"},
        {"", "''"},
        {"/usr/games/my mame", "'/usr/games/my mame'"},
        {"it's", "'it'\\''s'"},
        {"$(id)", "'$(id)'"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quote_for_posix_shell(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // With exec the shell is replaced by the program, so the process that was started is MAME
    // itself and no shell stays in between.
    EXPECT_EQ(posix_shell_command("/opt/m a/mame", {"-listxml"}), "exec '/opt/m a/mame' '-listxml'");
}

// cmd.exe cannot be run here; the table pins the escaping so that no
// special character of cmd stays bare.
TEST(MameCommandLine, WindowsQuotingTable)
{
    const struct { const char *in; const char *out; } cases[] = {
        {"mame", "^\"mame^\""},
        {"C:\\Program Files\\mame.exe", "^\"C:\\Program^ Files\\mame.exe^\""},
        {"a&b|c", "^\"a^&b^|c^\""},
        {"%PATH%", "^\"^%PATH^%^\""},
        {"say \"hi\"", "^\"say^ \\^\"hi\\^\"^\""},
        {"dir\\", "^\"dir\\\\^\""},
        {"", "^\"^\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quote_for_windows_cmd(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(MameCommandLine, SplitOutputLines)
{
    EXPECT_EQ(split_output_lines("a\r\nb\n\nc"), (QList<QByteArray>{"a", "b", "", "c"}));
    // A final line break ends the last line and does not begin an empty one.
    EXPECT_EQ(split_output_lines("one\n"), (QList<QByteArray>{"one"}));
    EXPECT_TRUE(split_output_lines("").isEmpty());
}

TEST(MameCommandLine, QueryMergesErrorOutputWhenAsked)
{
    for (const bool shell : {false, true}) {
        MameRun run;
        run.program = fake_mame;
        run.arguments = {QStringLiteral("-help")};
        run.use_shell = shell;
        run.stderr_mode = OutputMode::MergedIntoStdout;
        MameQueryResult merged = run_mame_query(run);
        ASSERT_TRUE(merged.started);
        EXPECT_EQ(merged.lines, (QList<QByteArray>{"MAME v0.999 (fake)", "Copyright nobody"}));
        EXPECT_EQ(merged.exit_code, 0);

        run.stderr_mode = OutputMode::Discarded;
        EXPECT_EQ(run_mame_query(run).lines, (QList<QByteArray>{"MAME v0.999 (fake)"}));
    }
}

// A program that cannot start is reported, whichever way it is started.
TEST(MameCommandLine, MissingProgramIsReportedNotHung)
{
    const QString missing = QStringLiteral("/nonexistent/folder/mame");
    for (const bool shell : {false, true}) {
        MameRun run;
        run.program = missing;
        run.arguments = {QStringLiteral("-help")};
        run.use_shell = shell;
        run.stderr_mode = OutputMode::MergedIntoStdout;
        const MameQueryResult result = run_mame_query(run);
        EXPECT_FALSE(result.started) << shell;
        EXPECT_FALSE(result.error_message.isEmpty()) << shell;

        MameProcess process;
        run.stdout_mode = OutputMode::Discarded;
        // Started directly, a missing program makes start fail. Through the shell, start succeeds
        // because the shell itself runs, and the failure is known only after wait.
        if (!shell) {
            EXPECT_FALSE(process.start(run));
            EXPECT_FALSE(process.error_message().isEmpty());
        } else {
            ASSERT_TRUE(process.start(run));
            process.wait();
            EXPECT_TRUE(process.shell_could_not_run_program());
        }
    }
    MameRun empty;
    MameProcess process;
    EXPECT_FALSE(process.start(empty));
}

// The list goes straight into the file; several MB of error output that
// nobody reads must not block MAME.
TEST(MameCommandLine, StdoutToFileWithHugeDiscardedErrorOutput)
{
    QCoreApplication::processEvents();  // no application needed; must not crash either
    QTemporaryDir dir;
    const QString out = dir.filePath("roms.xml");
    QFile stale(out);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(100000, 'x'));  // left over: must be replaced, not appended to
    stale.close();

    FakeMode noisy("noisy");
    MameRun run;
    run.program = fake_mame;
    run.arguments = {QStringLiteral("-listxml")};
    run.stdout_mode = OutputMode::ToFile;
    run.stdout_file = out;
    run.stderr_mode = OutputMode::Discarded;
    MameProcess process;
    ASSERT_TRUE(process.start(run));
    // The limit turns a child blocked on a full pipe into a failed test instead of a hang.
    ASSERT_TRUE(process.wait(60000));
    EXPECT_EQ(process.exit_code(), 0);
    EXPECT_FALSE(process.crashed());
    EXPECT_EQ(read_file(out), read_file(QStringLiteral(VEXA_FIXTURES_DIR "/fake_listxml.xml")));
}

TEST(MameCommandLine, UnwritableOutputFileFailsToStart)
{
    MameRun run;
    run.program = fake_mame;
    run.arguments = {QStringLiteral("-listxml")};
    run.stdout_mode = OutputMode::ToFile;
    run.stdout_file = QStringLiteral("/nonexistent/folder/roms.xml");
    MameProcess process;
    EXPECT_FALSE(process.start(run));
    EXPECT_FALSE(process.error_message().isEmpty());
}

TEST(MameCommandLine, CrashIsSeenAndKillStopsAHungChild)
{
    {
        FakeMode crash("crash");
        MameRun run;
        run.program = fake_mame;
        run.arguments = {QStringLiteral("-listxml")};
        run.stdout_mode = OutputMode::Discarded;
        MameProcess process;
        ASSERT_TRUE(process.start(run));
        ASSERT_TRUE(process.wait(30000));
        EXPECT_TRUE(process.crashed());
    }
    for (const bool shell : {false, true}) {
        FakeMode sleep("sleep");
        MameRun run;
        run.program = fake_mame;
        run.arguments = {QStringLiteral("-listxml")};
        run.use_shell = shell;
        MameProcess process;
        ASSERT_TRUE(process.start(run));
        EXPECT_TRUE(process.is_running());
        // False here means the time ran out with the child still running, so the kill is what ends
        // it.
        EXPECT_FALSE(process.wait(100));
        process.kill();
        // Asked right after kill, so kill may return only once the child is gone.
        EXPECT_FALSE(process.is_running());
    }
}

TEST(MameCommandLine, WorkingFolderAndNoInput)
{
    QTemporaryDir dir;
    FakeMode pwd("pwd");
    MameRun run;
    run.program = fake_mame;
    run.working_folder = dir.path();
    const MameQueryResult result = run_mame_query(run);
    ASSERT_TRUE(result.started);
    ASSERT_EQ(result.lines.size(), 1);
    // Both sides are resolved because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(result.lines[0])).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());

    // A relative program path names a file from the current folder, not
    // from the child's working folder.
    const QString old_cwd = QDir::currentPath();
    // The run keeps its temporary working folder, where this relative path does not exist.
    QDir::setCurrent(QStringLiteral(VEXA_FIXTURES_DIR "/.."));
    run.program = QStringLiteral("fixtures/fake_mame.sh");
    const MameQueryResult relative = run_mame_query(run);
    QDir::setCurrent(old_cwd);
    EXPECT_TRUE(relative.started) << relative.error_message.toStdString();
    EXPECT_EQ(relative.lines, result.lines);

    // A program that reads its input gets end-of-file at once instead of waiting.
    MameRun cat;
    cat.program = QStringLiteral("cat");
    // A cat still waiting for input would run into this limit.
    const MameQueryResult empty = run_mame_query(cat, 30000);
    EXPECT_TRUE(empty.started);
    EXPECT_TRUE(empty.lines.isEmpty());
    EXPECT_TRUE(empty.error_message.isEmpty());
}
