/*
 * Runs MAME to write its list to a file, reads the audit records from that file and saves them.
 * The calling thread watches MAME for a cancel or the time limit, while a second thread does the
 * reading. The two share the atomic flags stop and written, and the results are looked at only
 * after the join.
 */
#include "launch/audit_list_job.h"

#include "core/translation_ui.h"
#include "data/audit_cache.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <thread>

namespace vexa {

AuditListOutcome make_audit_file(const AuditListJob &job)
{
    AuditListOutcome out;
    // A null cancel pointer means the job cannot be cancelled.
    const auto cancelled = [&job] { return job.cancel && job.cancel->load(); };
    MameRun run = job.mame;
    const bool software = job.kind == ListKind::SoftwareList;
    run.arguments = {software ? QStringLiteral("-getsoftlist") : QStringLiteral("-listxml")};
    // By default MAME looks for its hash folder, which holds the software lists, relative to the
    // working folder. A program given as a bare command that is no file here keeps the folder
    // empty.
    if (software && run.working_folder.isEmpty() && QFileInfo(run.program).isFile())
        run.working_folder = QFileInfo(run.program).absolutePath();
    run.stdout_mode = OutputMode::ToFile;
    run.stdout_file = job.xml_path;
    run.stderr_mode = OutputMode::Discarded;
    // A list left from an earlier run must not be there for the reader to take as the new one.
    QFile::remove(job.xml_path);

    // The list is read while MAME writes it (machines); a software list,
    // whose reader cannot follow a growing file, once MAME is done.
    std::atomic<bool> written{false};
    // The reader thread holds references to these locals, so once it has started, no path may
    // return before the join.
    std::atomic<bool> stop{false};
    AuditRecords records;
    bool read = false;
    std::thread reader;
    const auto start_reader = [&] {
        reader = std::thread([&] {
            read = software ? xml_parse_sl::main(job.xml_path, &stop, &records).has_value()
                            : xml_parse_mame::main(job.xml_path, &stop, &written, &records).has_value();
        });
    };
    // Set when MAME did not deliver its list whole.
    std::optional<AuditListOutcome::Status> failed;
    {
        MameProcess mame;
        if (!mame.start(run)) {
            out.status = AuditListOutcome::Status::NotStarted;
            out.message = translation(QStringLiteral("无法启动 MAME：")) + mame.error_message();
            return out;
        }
        if (!software)
            start_reader();
        QElapsedTimer timer;
        timer.start();
        // Waited for in short steps, so a cancel or the time limit is seen
        // while MAME writes.
        while (!mame.wait(200)) {
            if (cancelled() || timer.elapsed() > job.time_limit_ms) {
                mame.kill();
                // Cancel is asked again here, so it wins when the time limit has passed as well.
                failed = cancelled() ? AuditListOutcome::Status::Cancelled : AuditListOutcome::Status::TimedOut;
                break;
            }
        }
        // Skipped after a kill, since the exit state would then hide the real reason.
        if (!failed && (mame.crashed() || mame.exit_code() != 0)) {
            failed = AuditListOutcome::Status::MameFailed;
            out.message = translation(QStringLiteral("MAME 未能导出列表，退出代码：")) + QString::number(mame.exit_code());
        }
    }
    // Set before written, so a reader that sees the file finished after a failure can also see
    // that the list is not wanted.
    if (failed)
        stop = true;
    written = true;
    if (software && !failed)
        start_reader();
    if (reader.joinable())
        reader.join();
    QFile::remove(job.xml_path);

    // Also catches a cancel that came after MAME ended. The message is cleared because a failed
    // exit may have set one.
    if (cancelled() || failed == AuditListOutcome::Status::Cancelled) {
        out.status = AuditListOutcome::Status::Cancelled;
        out.message.clear();
        return out;
    }
    if (failed) {
        out.status = *failed;
        if (out.status == AuditListOutcome::Status::TimedOut)
            out.message = translation(QStringLiteral("MAME 导出列表超时，已停止"));
        return out;
    }
    // A list without entries counts as unread, so no empty audit file is saved.
    if (!read || records.entries.empty()) {
        out.status = AuditListOutcome::Status::ReaderFailed;
        out.message = translation(QStringLiteral("无法读取 MAME 导出的列表"));
        return out;
    }
    if (!save_audit_cache(records, job.audit_path)) {
        out.status = AuditListOutcome::Status::SaveFailed;
        out.message = translation(QStringLiteral("无法保存文件：")) + job.audit_path;
        return out;
    }
    out.status = AuditListOutcome::Status::Saved;
    // Handed over only after the save, so a caller finds records only with the status Saved.
    out.records = std::move(records);
    return out;
}

} // namespace vexa
