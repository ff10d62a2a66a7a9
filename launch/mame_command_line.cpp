#include "launch/mame_command_line.h"

#include "core/served_wait.h"
#include "launch/input_blocker.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace vexa {

QString quote_for_posix_shell(const QString &argument)
{
    // Inside single quotes the shell expands nothing; a single quote itself
    // ends the quoted part, is given escaped, and a new quoted part begins.
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString quote_for_windows_cmd(const QString &argument)
{
    // Quote for the program's own argument parser: backslashes are literal
    // except before a double quote, where they are doubled; the quote is
    // escaped with one more backslash.
    QString quoted;
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
            quoted += c;
        } else {
            quoted += QString(backslashes, QLatin1Char('\\'));
            quoted += c;
        }
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Then hide every character cmd itself interprets behind its escape
    // character, so no "&", "|", "%VAR%" or quote can end the command.
    static const QRegularExpression special(QStringLiteral(R"(([()\][%!^"`<>&|;, *?]))"));
    quoted.replace(special, QStringLiteral("^\\1"));
    return quoted;
}

QString posix_shell_command(const QString &program, const QStringList &arguments)
{
    // "exec" lets MAME replace the shell, so stopping the child stops MAME.
    QStringList words{QStringLiteral("exec"), quote_for_posix_shell(program)};
    for (const QString &argument : arguments)
        words << quote_for_posix_shell(argument);
    return words.join(QLatin1Char(' '));
}

QString windows_cmd_command(const QString &program, const QStringList &arguments)
{
    QStringList words{quote_for_windows_cmd(program)};
    for (const QString &argument : arguments)
        words << quote_for_windows_cmd(argument);
    return words.join(QLatin1Char(' '));
}

QList<QByteArray> split_output_lines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

MameProcess::MameProcess(QObject *parent) : QObject(parent) {}

MameProcess::~MameProcess()
{
    if (is_running())
        kill();
}

namespace {

// Sets up a QProcess for a run: streams, working folder, program and
// arguments (through the interpreter when asked). False when the run names
// no program.
bool prepare_process(QProcess &process, const MameRun &run)
{
    process.setStandardInputFile(QProcess::nullDevice());
    if (!run.working_folder.isEmpty())
        process.setWorkingDirectory(run.working_folder);

    const bool out_inherited = run.stdout_mode == OutputMode::Inherited;
    const bool err_inherited = run.stderr_mode == OutputMode::Inherited;
    if (out_inherited && err_inherited)
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    else if (out_inherited)
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    else if (err_inherited)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    switch (run.stdout_mode) {
    case OutputMode::ToFile:
        process.setStandardOutputFile(run.stdout_file, QIODevice::Truncate);
        break;
    case OutputMode::Discarded:
        process.setStandardOutputFile(QProcess::nullDevice());
        break;
    case OutputMode::Captured:
    case OutputMode::MergedIntoStdout:
    case OutputMode::Inherited:
        break;
    }
    switch (run.stderr_mode) {
    case OutputMode::MergedIntoStdout:
        process.setProcessChannelMode(QProcess::MergedChannels);
        break;
    case OutputMode::ToFile:
        process.setStandardErrorFile(run.stderr_file, QIODevice::Truncate);
        break;
    case OutputMode::Discarded:
        process.setStandardErrorFile(QProcess::nullDevice());
        break;
    case OutputMode::Captured:
    case OutputMode::Inherited:
        break;
    }

    QString program = run.program;
    // A relative path with a folder in it means "from the current folder";
    // the child would look for it from its own working folder instead.
    if (!run.working_folder.isEmpty() && QFileInfo(program).isRelative()
        && (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))))
        program = QFileInfo(program).absoluteFilePath();

    if (!run.use_shell) {
        process.setProgram(program);
        process.setArguments(run.arguments);
    } else {
#ifdef Q_OS_WIN
        process.setProgram(QStringLiteral("cmd.exe"));
        process.setNativeArguments(QStringLiteral("/d /s /c \"") + windows_cmd_command(program, run.arguments)
                                    + QLatin1Char('"'));
#else
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments({QStringLiteral("-c"), posix_shell_command(program, run.arguments)});
#endif
    }

    return !run.program.isEmpty();
}

} // namespace

bool MameProcess::start(const MameRun &run)
{
    run_ = run;
    error_.clear();
    if (!prepare_process(process_, run)) {
        error_ = QStringLiteral("no program given");
        return false;
    }
    stderr_tail_.clear();
    if (run.stderr_mode == OutputMode::Captured && run.stderr_keep_bytes > 0)
        connect(&process_, &QProcess::readyReadStandardError, this, &MameProcess::keep_stderr_tail,
                Qt::UniqueConnection);
    process_.start();
    // Starting normally takes milliseconds; a program on a drive that does
    // not answer must not hold the window for good.
    if (!process_.waitForStarted(start_limit_ms)) {
        error_ = is_running() ? QStringLiteral("the program did not start within %1 s").arg(start_limit_ms / 1000)
                              : process_.errorString();
        kill();
        return false;
    }
    return true;
}

bool MameProcess::is_running() const
{
    return process_.state() != QProcess::NotRunning;
}

bool MameProcess::wait(int msecs)
{
    if (!is_running())
        return true;
    std::optional<Input_Blocker> blocker;
    if (on_gui_thread())
        blocker.emplace();
    // Without an event loop (off the GUI thread, or once the program exits)
    // the wait blocks on the child itself, reading its output meanwhile.
    Served_Wait wait([this] { return !is_running(); }, [this](int slice) { process_.waitForFinished(slice); },
                     exit_wait_limit_ms);
    const QMetaObject::Connection ended = connect(&process_, &QProcess::finished, this, [&wait] { wait.wake(); });
    const QMetaObject::Connection failed =
        connect(&process_, &QProcess::errorOccurred, this, [&wait] { wait.wake(); });
    const bool finished = wait.run(msecs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(msecs));
    disconnect(ended);
    disconnect(failed);
    return finished;
}

void MameProcess::kill()
{
    if (!is_running())
        return;
    process_.kill();
    // SIGKILL normally ends a process at once, but one stuck in the kernel
    // (a hung network drive, say) can stay for minutes: never freeze the
    // window on it. The exit is still collected later if it comes.
    process_.waitForFinished(5000);
}

int MameProcess::exit_code() const
{
    return process_.exitCode();
}

bool MameProcess::crashed() const
{
    return process_.exitStatus() == QProcess::CrashExit;
}

bool MameProcess::shell_could_not_run_program() const
{
#ifdef Q_OS_WIN
    return false;
#else
    return run_.use_shell && !is_running() && !crashed() && (exit_code() == 127 || exit_code() == 126);
#endif
}

QByteArray MameProcess::read_stdout()
{
    return process_.readAllStandardOutput();
}

void MameProcess::keep_stderr_tail()
{
    stderr_tail_ += process_.readAllStandardError();
    const qsizetype keep = run_.stderr_keep_bytes;
    // Trimmed only once twice the limit is held, so the copying stays rare.
    if (keep <= 0 || stderr_tail_.size() <= 2 * keep)
        return;
    qsizetype from = stderr_tail_.size() - keep;
    const qsizetype line_start = stderr_tail_.indexOf('\n', from);
    from = line_start < 0 ? from : line_start + 1;
    stderr_tail_.remove(0, from);
}

QByteArray MameProcess::read_stderr()
{
    if (run_.stderr_mode != OutputMode::Captured || run_.stderr_keep_bytes <= 0)
        return process_.readAllStandardError();
    keep_stderr_tail();
    const qsizetype keep = run_.stderr_keep_bytes;
    if (stderr_tail_.size() > keep) {
        const qsizetype line_start = stderr_tail_.indexOf('\n', stderr_tail_.size() - keep);
        stderr_tail_.remove(0, line_start < 0 ? stderr_tail_.size() - keep : line_start + 1);
    }
    return std::exchange(stderr_tail_, QByteArray());
}

bool start_detached(const MameRun &run, QString *error, qint64 *pid)
{
    QProcess process;
    MameRun detached = run;
    // Nobody reads a detached child's pipes; its output goes to the console.
    if (detached.stdout_mode == OutputMode::Captured || detached.stdout_mode == OutputMode::MergedIntoStdout)
        detached.stdout_mode = OutputMode::Inherited;
    if (detached.stderr_mode == OutputMode::Captured || detached.stderr_mode == OutputMode::MergedIntoStdout)
        detached.stderr_mode = OutputMode::Inherited;
    if (!prepare_process(process, detached)) {
        if (error)
            *error = QStringLiteral("no program given");
        return false;
    }
    if (!process.startDetached(pid)) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}

MameQueryResult run_mame_query(MameRun run, int timeout_ms)
{
    run.stdout_mode = OutputMode::Captured;
    MameQueryResult result;
    MameProcess process;
    if (!process.start(run)) {
        result.error_message = process.error_message();
        return result;
    }
    if (!process.wait(timeout_ms)) {
        process.kill();
        result.timed_out = true;
        result.error_message = QStringLiteral("timed out");
        return result;
    }
    const QByteArray out = process.read_stdout();
    result.exit_code = process.exit_code();
    result.crashed = process.crashed();
    if (process.shell_could_not_run_program()) {
        // The interpreter's own complaint explains why.
        QByteArray why = out;
        if (run.stderr_mode == OutputMode::Captured)
            why += process.read_stderr();
        result.error_message = QString::fromLocal8Bit(why.trimmed());
        if (result.error_message.isEmpty())
            result.error_message = QStringLiteral("command not found");
        return result;
    }
    result.started = true;
    result.lines = split_output_lines(out);
    if (run.stderr_mode == OutputMode::Captured)
        result.error_output = process.read_stderr();
    return result;
}

} // namespace vexa
