#include "launch/mame_queries.h"

#include "core/global_variable.h"
#include "data/misc.h"
#include "launch/bios_sets.h"
#include "launch/launch_host.h"
#include "launch/mame_command_line.h"
#include "launch/mame_path.h"
#include "launch/rom_scan.h"


namespace vexa {

namespace {

int &query_time_limit()
{
    static int limit = mame_query_timeout_ms;
    return limit;
}


MameQueryResult query(MameRun run)
{
    Launch_Busy busy;
    return run_mame_query(std::move(run), query_time_limit());
}

} // namespace

MameRun mame_run(const QStringList &arguments)
{
    const MamePath mame = get_mame_path_and_working_directory();
    MameRun run;
    run.program = mame.program;
    run.arguments = arguments;
    run.working_folder = mame.working_folder;
    run.use_shell = global_variable().user_configure_data.flag(QStringLiteral("use_shell"));
    return run;
}

void set_mame_query_time_limit(int msecs)
{
    query_time_limit() = msecs;
}

std::optional<QStringList> get_bios_list(const QString &machine, const QString &working_folder,
                                         const QString &program)
{
    MameRun run = mame_run({machine, QStringLiteral("-listxml")});
    if (!program.isEmpty()) {
        run.program = program;
        run.working_folder = working_folder;
    }
    run.stderr_mode = OutputMode::Discarded;
    const MameQueryResult result = query(run);
    if (!result.started)
        return std::nullopt;
    QByteArray xml;
    for (const QByteArray &line : result.lines)
        xml += line + '\n';
    return bios_sets_from_listxml(xml, machine);
}

std::optional<QStringList> get_uni_bios_list(const QString &machine, const QString &working_folder,
                                             const QString &program)
{
    const std::optional<QStringList> all = get_bios_list(machine, working_folder, program);
    if (!all)
        return std::nullopt;
    return uni_bios_sets(*all);
}

std::optional<QString> get_uni_bios_last(const QString &machine, const QString &working_folder,
                                         const QString &program)
{
    const std::optional<QStringList> uni = get_uni_bios_list(machine, working_folder, program);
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
    if (!result.started) {
        info.error = run.program + QLatin1Char('\n') + result.error_message;
        return info;
    }
    info.lines = decode_binary_string_list(result.lines);
    return info;
}

QString get_rompath_from_command_line()
{
    MameRun run = mame_run({QStringLiteral("-showconfig")});
    run.stderr_mode = OutputMode::MergedIntoStdout;
    const MameQueryResult result = query(run);
    if (!result.started)
        return {};
    return rompath_from_showconfig(decode_binary_string_list(result.lines));
}

} // namespace vexa
