#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vexa {

// Where one output stream of a run goes. MergedIntoStdout is meaningful
// for the error output only.
// Inherited: the stream goes where the program's own console output goes.
enum class OutputMode { Captured, MergedIntoStdout, ToFile, Discarded, Inherited };

// One run of MAME (or of another emulator): every child process of the
// program is described this way and started through MameProcess.
struct MameRun
{
    QString program;
    QStringList arguments;
    QString working_folder;   // empty: the program's current folder
    bool use_shell = false;   // through the system's command interpreter
    OutputMode stdout_mode = OutputMode::Captured;
    QString stdout_file;      // for OutputMode::ToFile (created or truncated)
    // Error output nobody reads must never fill its pipe and block MAME,
    // so it is discarded unless the caller asks for it.
    OutputMode stderr_mode = OutputMode::Discarded;
    QString stderr_file;
    // Captured error output keeps only its last this-many bytes (from a
    // line start) when above 0: an emulator may write without end while it
    // runs, and only the last lines say why it stopped.
    qsizetype stderr_keep_bytes = 0;
};

// Quotes one argument for /bin/sh: the result is always a single word
// whose text is the argument, whatever quotes, blanks, ";" or "$(...)" it holds.
QString quote_for_posix_shell(const QString &argument);

// Quotes one argument for a cmd.exe command line: the usual backslash and
// double-quote rules of Windows programs, then every character cmd treats
// specially is escaped with "^".
QString quote_for_windows_cmd(const QString &argument);

// The command line handed to the interpreter: program and arguments, each quoted.
QString posix_shell_command(const QString &program, const QStringList &arguments);
QString windows_cmd_command(const QString &program, const QStringList &arguments);

// Splits captured output into byte lines at "\n"; a "\r" before it is
// dropped and a final line end does not make an extra empty line.
QList<QByteArray> split_output_lines(const QByteArray &bytes);

// A child process started from a MameRun. Nothing is written to its input:
// it reads end-of-file at once. The object kills a child still running when
// it is destroyed.
class MameProcess : public QObject
{
    Q_OBJECT
public:
    explicit MameProcess(QObject *parent = nullptr);
    ~MameProcess() override;

    // False, with error_message() set, when the program could not be started.
    bool start(const MameRun &run);
    bool is_running() const;
    // Waits up to `msecs` (-1: without limit); true when the child has ended.
    // On the GUI thread the wait runs a local event loop: the program keeps
    // repainting and reading the child's output as it comes, while no user
    // input reaches it (see Input_Blocker). Elsewhere, and once the program
    // is exiting, it blocks on the child, still reading its output; an
    // unlimited wait then ends after exit_wait_limit_ms at most.
    bool wait(int msecs = -1);
    // Kills the child and waits for it to end.
    void kill();

    int exit_code() const;
    bool crashed() const;
    // True when the command interpreter ran but could not find or execute
    // the program (status 127 or 126 of /bin/sh).
    bool shell_could_not_run_program() const;
    QString error_message() const { return error_; }

    QByteArray read_stdout();
    QByteArray read_stderr();

private:
    void keep_stderr_tail();

    QProcess process_;
    MameRun run_;
    QString error_;
    QByteArray stderr_tail_;
};

struct MameQueryResult
{
    bool started = false;     // false also when the interpreter found no program
    bool timed_out = false;   // stopped at the time limit (started is false)
    QString error_message;    // why it did not start (or timed out)
    int exit_code = -1;
    bool crashed = false;
    QList<QByteArray> lines;  // the captured output
    QByteArray error_output;  // the error output, when the run captures it apart
};

// Runs a short query ("-help", "-showconfig", ...) to its end and returns
// its output as byte lines. The run's stdout is captured whatever its mode
// says; its error output follows the run (usually merged). `timeout_ms`
// -1 waits without limit; a child that runs longer is killed.
MameQueryResult run_mame_query(MameRun run, int timeout_ms = -1);

// How long the program waits for a MAME query (version, BIOS sets,
// information, "-showconfig") before it stops MAME and goes on without an
// answer. MAME answers these in about a second.
inline constexpr int mame_query_timeout_ms = 60000;

// How long a start may take before the program gives up on it: starting
// takes milliseconds, unless the program lies on a drive that does not answer.
inline constexpr int start_limit_ms = 30000;

// How long a wait without limit (an emulator the window is withdrawn for)
// goes on once the program is exiting: no window can come back then, and
// the child is stopped when the wait gives up.
inline constexpr int exit_wait_limit_ms = 3000;

// Starts a run that the program does not wait for: it is not tracked after
// it has started, and its output goes to the program's console. False, with
// `error` set, when it could not be started.
bool start_detached(const MameRun &run, QString *error = nullptr, qint64 *pid = nullptr);

} // namespace vexa
