/*
 * Starts MAME or another emulator for a chosen entry and reports what went wrong. A start request
 * goes either straight to MAME or through a numbered command file, which is read and interpreted
 * into a plan; both ways meet in one function that runs the program. That function either detaches
 * the emulator and returns, or hides the main window, waits for the end and then deals with the
 * error output. Window and message work goes through hooks of the launch host, several of which
 * are tested before use because they may be unset.
 */
#include "launch/emulator_start.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "launch/command_file.h"
#include "launch/emu_files.h"
#include "launch/launch_host.h"
#include "launch/mame_command_line.h"
#include "launch/mame_path.h"
#include "launch/mame_queries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

namespace vexa {

namespace {

// The error output of an emulator is kept up to this size, its last part:
// enough for every missing file MAME lists, and a box that still opens
// when an emulator writes without end.
constexpr qsizetype kept_error_output_bytes = 1 << 20;

// The probe lives inside the function, so it is constructed at the first call, whichever caller
// comes first.
std::function<void()> &started_probe()
{
    static std::function<void()> probe;
    return probe;
}

// Called after a successful start only; for a hidden run that is before the wait, while the
// emulator may still be running.
void emulator_started()
{
    if (started_probe())
        started_probe()();
}

void show_error_output(const QString &text)
{
    if (launch_host().show_error_output)
        launch_host().show_error_output(text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

const ConfigRecord &config()
{
    return global_variable().user_configure_data;
}

bool use_shell()
{
    return config().flag(QStringLiteral("use_shell"));
}

void console_line(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// `no_bios` receives why a BIOS question of the file found no answer.
CommandFileContext command_file_context(QString &no_bios)
{
    const MamePath mame = get_mame_path_and_working_directory();
    CommandFileContext context;
    context.mame_program = mame.program;
    context.mame_working_folder = mame.working_folder;
    context.program_folder = QDir::currentPath();
    // The lambda keeps a reference to the caller's string, so that string must outlive the
    // context. It is written only when the question gets no usable answer.
    context.uni_bios_last = [&no_bios](const QString &machine, const QString &folder, const QString &program) {
        QString why;
        std::optional<QString> chosen = get_uni_bios_last(machine, folder, program, &why);
        // The reason is appended after the machine id has been filled in, so a "%1" inside it
        // would not be replaced.
        if (!chosen)
            no_bios = translation(QStringLiteral("命令文件要选择 %1 的 uni BIOS（%unibios_last%），但是没有得到它的 BIOS 列表："))
                          .arg(machine)
                      + QLatin1Char('\n') + why;
        return chosen;
    };
    return context;
}

void run_command_file(const QString &path, const CommandFileEntry &entry, bool hide)
{
    QFile file(path);
    // The isFile test also turns away a folder that happens to bear the name of a command file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        console_line(QStringLiteral("file not exist : ") + path);
        // In the software-list program every start goes through a command
        // file: without one, nothing could ever start.
        if (entry.software && launch_host().tell_missing_software_file)
            launch_host().tell_missing_software_file(path);
        return;
    }
    QString no_bios;
    const CommandFilePlan plan = interpret_command_file(file.readAll(), entry, command_file_context(no_bios));
    if (plan.aborted) {
        tell_user(translation(QStringLiteral("命令文件没有运行")),
                  QDir::toNativeSeparators(path) + QLatin1Char('\n') + no_bios);
        return;
    }
    // A file with nothing but comments, or with keywords that added no argument, ends here without
    // a message.
    if (plan.arguments.isEmpty())
        return;
    start_emu_by_subprocess(plan.arguments, use_shell(), plan.working_folder, hide);
}

} // namespace

void set_emulator_started_probe(std::function<void()> probe)
{
    started_probe() = std::move(probe);
}

// Tries the configured encoding (UTF-8 when none is set), then on Windows possibly the system's,
// and takes the first that decodes without an error. When none does, the text is decoded once more
// with errors tolerated, so the user still gets something to read.
QString decode_error_output(const QByteArray &bytes, const QString &encoding)
{
    QStringList candidates;
    candidates << (encoding.isEmpty() ? QStringLiteral("utf-8") : encoding);
#ifdef Q_OS_WIN
    if (encoding.isEmpty() || QStringDecoder(encoding).name() != QStringDecoder(QStringDecoder::System).name())
        candidates << QString();   // the system's ANSI code page
#endif
    for (const QString &name : candidates) {
        QStringDecoder decoder = name.isEmpty() ? QStringDecoder(QStringDecoder::System)
                                                : QStringDecoder(name.toLatin1().constData());
        if (!decoder.isValid())
            continue;
        const QString text = decoder(bytes);
        // The decoder knows of invalid bytes only after it has converted them, so this test must
        // follow the decoding.
        if (!decoder.hasError())
            return text;
    }
    QStringDecoder fallback(encoding.isEmpty() ? "utf-8" : encoding.toLatin1().constData());
    // An encoding name that Qt does not know ends up as UTF-8.
    if (!fallback.isValid())
        fallback = QStringDecoder(QStringDecoder::Utf8);
    return fallback(bytes);
}

// The first argument is the program and the others are passed on in order. With `hide` the call
// blocks until the emulator ends; without it the emulator is detached and the call returns at
// once.
void start_emu_by_subprocess(const QStringList &arguments, bool shell, const QString &working_folder, bool hide)
{
    if (arguments.isEmpty())
        return;
    MameRun run;
    run.program = arguments.first();
    run.arguments = arguments.mid(1);
    run.working_folder = working_folder;
    run.use_shell = shell;
    run.stdout_mode = OutputMode::Inherited;

    // Nobody waits for a detached emulator, so its error output is not captured and
    // "show_error_info" has no effect here; only a failed start is reported.
    if (!hide) {
        run.stderr_mode = OutputMode::Inherited;
        QString error;
        if (!start_detached(run, &error)) {
            show_error_output(run.program + QLatin1Char('\n') + error);
            return;
        }
        emulator_started();
        return;
    }

    const bool capture = config().flag(QStringLiteral("show_error_info"));
    run.stderr_mode = capture ? OutputMode::Captured : OutputMode::Inherited;
    run.stderr_keep_bytes = kept_error_output_bytes;
    if (launch_host().withdraw_main_window)
        launch_host().withdraw_main_window();
    MameProcess process;
    const bool started = process.start(run);
    if (started) {
        emulator_started();
        process.wait(-1);
    }
    // Runs before any of the returns below, so the main window comes back after a failed start as
    // well.
    if (launch_host().bring_back_main_window)
        launch_host().bring_back_main_window();
    if (!started) {
        show_error_output(run.program + QLatin1Char('\n') + process.error_message());
        return;
    }
    if (!capture)
        return;
    const QByteArray error_output = process.read_stderr();
    // Without error output nothing is shown, even when the exit code is not 0.
    if (error_output.isEmpty())
        return;
    const QString text = decode_error_output(error_output, config().text(QStringLiteral("encoding")));
    // Output of a failed or crashed run goes to the user; after a normal end it is mere console
    // text, so warnings do not interrupt.
    if (process.exit_code() != 0 || process.crashed())
        show_error_output(text);
    else
        console_line(text);
}

void call_mame(const QString &id, const QStringList &other_option, bool hide)
{
    const MamePath mame = get_mame_path_and_working_directory();
    // The id comes directly after the program and the extra options follow it: program, "pacman",
    // "-window".
    start_emu_by_subprocess(QStringList{mame.program, id} + other_option, use_shell(), mame.working_folder, hide);
}

void run_by_file(const QString &path, const QString &id, bool hide)
{
    // The software flag keeps its default of false, which makes the interpreter treat this as a
    // machine file.
    CommandFileEntry entry;
    entry.machine = id;
    run_command_file(path, entry, hide);
}

void run_by_file_sl(const QString &path, const QString &id, bool hide)
{
    run_command_file(path, software_entry(id), hide);
}

// Number 3 means "3.txt" in the common folder or, with `per_source`, in the folder of the
// machine's source file: "capcom/cps1.cpp" leads to "capcom/cps1/3.txt" below the source base
// folder.
void get_other_emu_configure(const QString &id, int number, bool hide, bool per_source)
{
    QString folder = emu_files::common_folder();
    if (per_source) {
        const GlobalVariable &gv = global_variable();
        const auto column = gv.columns_index.constFind(QStringLiteral("sourcefile"));
        // Missing data, a missing column and, below, an unknown id end the request silently; a
        // source file name that is refused leaves a console line.
        if (!gv.all_data || column == gv.columns_index.constEnd())
            return;
        const int row = gv.machine_dict().row_of(id);
        if (row == MachineDict::npos)
            return;
        const QString sourcefile = gv.machine_dict().value(row, *column);
        const std::optional<QString> source_folder = emu_files::source_folder(sourcefile);
        if (!source_folder) {
            console_line(QStringLiteral("source file name names no folder : ") + sourcefile);
            return;
        }
        folder = *source_folder;
    }
    run_by_file(emu_files::numbered_file(folder, number), id, hide);
}

void get_other_emu_configure_sl(const QString &id, int number, bool hide)
{
    // Split here just to find the folder; the full id is passed on and split again when the file
    // is run.
    const CommandFileEntry entry = software_entry(id);
    const std::optional<QString> folder = emu_files::software_list_folder(entry.list_name);
    if (!folder) {
        console_line(QStringLiteral("software list name names no folder : ") + entry.list_name);
        return;
    }
    run_by_file_sl(emu_files::numbered_file(*folder, number), id, hide);
}

// Number -1 stands for the default start: MAME itself for a machine, "1.txt" for a software item.
// 0 to 9 pick a command file, and other numbers or types do nothing. The extra options reach only
// the direct MAME start, and `alt` selects the per-source folder for machine files.
void start_game(const QString &type, int emu_number, const QString &id, const QStringList &other_option,
                bool hide, bool alt)
{
    if (type == QLatin1String("mame")) {
        if (emu_number == -1)
            call_mame(id, other_option, hide);
        else if (emu_number >= 0 && emu_number <= 9)
            get_other_emu_configure(id, emu_number, hide, alt);
    } else if (type == QLatin1String("softwarelist")) {
        const int number = emu_number == -1 ? 1 : emu_number;
        if (number >= 0 && number <= 9)
            get_other_emu_configure_sl(id, number, hide);
    }
}

} // namespace vexa
