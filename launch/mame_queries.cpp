/*
 * Asks MAME questions and turns its output into BIOS set lists, information lines or a ROM path.
 * The settings and arguments become a MameRun, query() runs it to its end under one shared time
 * limit, and the caller then parses the captured lines. The three BIOS functions are layered, each
 * narrowing the answer of the one before, and they hand `why` down so that the lowest one writes
 * the reason. Failures come back as an empty result with a text for the user.
 */
#include "launch/mame_queries.h"

#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "data/misc.h"
#include "launch/bios_sets.h"
#include "launch/launch_host.h"
#include "launch/mame_command_line.h"
#include "launch/mame_path.h"
#include "launch/rom_scan.h"

namespace vexa {

namespace {

// Returned by reference, so the setter changes the same number that query() waits for and
// no_answer() prints.
int &query_time_limit()
{
    static int limit = mame_query_timeout_ms;
    return limit;
}


MameQueryResult query(MameRun run)
{
    // Lives until run_mame_query has returned, so it covers the whole wait.
    Launch_Busy busy;
    return run_mame_query(std::move(run), query_time_limit());
}

} // namespace

MameRun mame_run(const QStringList &arguments)
{
    // Leaves the error output at its default, discarded; a caller that wants it sets stderr_mode
    // on the returned run.
    const MamePath mame = get_mame_path_and_working_directory();
    MameRun run;
    run.program = mame.program;
    run.arguments = arguments;
    run.working_folder = mame.working_folder;
    run.use_shell = global_variable().user_configure_data.flag(QStringLiteral("use_shell"));
    return run;
}

namespace {

// The last lines MAME wrote: where it says why it gave up.
QString last_lines(const QList<QByteArray> &lines)
{
    constexpr qsizetype shown = 10;
    // With 25 lines the cut starts at 15; with 4 it starts at 0 and keeps them all. Blank lines at
    // the end are dropped after the cut, so fewer than ten may remain.
    QStringList text = decode_binary_string_list(lines.mid(qMax<qsizetype>(0, lines.size() - shown)));
    while (!text.isEmpty() && text.last().trimmed().isEmpty())
        text.removeLast();
    return text.join(QLatin1Char('\n'));
}

// Why a query gave no usable answer, for the user: the program, and whether
// it could not run, took too long, or answered with something else
// (`unusable` says what was missing), with its status and its last words.
QString no_answer(const MameRun &run, const MameQueryResult &result, const QString &unusable,
                  const QList<QByteArray> &said)
{
    // Must come before the test of `started`, which is false after a timeout too. A limit of 1500
    // ms is shown as 1.5 seconds.
    if (result.timed_out)
        return translation(QStringLiteral("MAME 没有在 %1 秒内回答，已被停止：")).arg(query_time_limit() / 1000.0)
               + QLatin1Char('\n') + run.program;
    if (!result.started)
        return translation(QStringLiteral("无法运行 MAME：")) + QLatin1Char('\n') + run.program + QLatin1Char('\n')
               + result.error_message;
    QString text = unusable + QLatin1Char('\n') + run.program + QLatin1Char('\n');
    // The number belongs to the second branch only: after a crash no exit status is printed.
    text += result.crashed ? translation(QStringLiteral("MAME 异常结束"))
                           : translation(QStringLiteral("MAME 的退出状态：")) + QString::number(result.exit_code);
    const QString words = last_lines(said);
    if (!words.isEmpty())
        text += QLatin1Char('\n') + words;
    return text;
}

void set_why(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

} // namespace

void set_mame_query_time_limit(int msecs)
{
    // Counts from the next query on; -1 makes queries wait without limit.
    query_time_limit() = msecs;
}

std::optional<QStringList> get_bios_list(const QString &machine, const QString &working_folder,
                                         const QString &program, QString *why)
{
    MameRun run = mame_run({machine, QStringLiteral("-listxml")});
    if (!program.isEmpty()) {
        // Both are replaced together, so an empty folder here means the current one, not MAME's.
        // `use_shell` still follows the settings.
        run.program = program;
        run.working_folder = working_folder;
    }
    // Kept apart from the list: it says why there is none ("no matching
    // machines", a missing library).
    run.stderr_mode = OutputMode::Captured;
    run.stderr_keep_bytes = 1 << 16;
    // Passes a copy: `run` is needed again below to name the program.
    const MameQueryResult result = query(run);
    std::optional<QStringList> sets;
    if (result.started) {
        QByteArray xml;
        // The lines come without their ends, which are put back so that the XML text keeps its
        // line breaks.
        for (const QByteArray &line : result.lines)
            xml += line + '\n';
        sets = bios_sets_from_listxml(xml, machine);
    }
    // Tests for a missing value, not for an empty list: a machine without BIOS sets is an answer
    // and leaves `why` untouched.
    if (!sets)
        set_why(why, no_answer(run, result, translation(QStringLiteral("MAME 的输出不是 XML 列表")),
                               split_output_lines(result.error_output)));
    return sets;
}

std::optional<QStringList> get_uni_bios_list(const QString &machine, const QString &working_folder,
                                             const QString &program, QString *why)
{
    const std::optional<QStringList> all = get_bios_list(machine, working_folder, program, why);
    if (!all)
        return std::nullopt;
    // May be an empty list, which differs from no value: MAME answered but has no such set.
    return uni_bios_sets(*all);
}

std::optional<QString> get_uni_bios_last(const QString &machine, const QString &working_folder,
                                         const QString &program, QString *why)
{
    const std::optional<QStringList> uni = get_uni_bios_list(machine, working_folder, program, why);
    if (!uni)
        return std::nullopt;
    return choose_uni_bios(*uni);
}

MameInfo mame_info(const QString &id, const QStringList &options)
{
    MameRun run = mame_run(QStringList{id} + options);
    run.stderr_mode = OutputMode::MergedIntoStdout;
    const MameQueryResult result = query(run);
    MameInfo info;
    // Covers a timeout as well. A bad exit status is no error here: what MAME printed is the
    // answer.
    if (!result.started) {
        info.error = run.program + QLatin1Char('\n') + result.error_message;
        return info;
    }
    info.lines = decode_binary_string_list(result.lines);
    return info;
}

QString get_rompath_from_command_line(QString *why)
{
    MameRun run = mame_run({QStringLiteral("-showconfig")});
    run.stderr_mode = OutputMode::MergedIntoStdout;
    const MameQueryResult result = query(run);
    const QString rompath =
        result.started ? rompath_from_showconfig(decode_binary_string_list(result.lines)) : QString();
    // An unstarted MAME and a missing line both end here, and no_answer() tells them apart. Its
    // last words are in `lines` because the error output was merged.
    if (rompath.isEmpty())
        set_why(why, no_answer(run, result, translation(QStringLiteral("MAME 的 -showconfig 输出中没有 rompath 行")),
                               result.lines));
    return rompath;
}

} // namespace vexa
