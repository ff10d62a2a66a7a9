/*
 * Runs ROM audits, shows the report of a single item and brings back the results kept from an
 * earlier session. Audits and the reading at start-up both put their results into the shared audit
 * state and then post AuditResultsChanged; the report reads that state and loads the records when
 * they are absent. File reading and auditing run as background jobs, while the state and the
 * windows are handled outside them. An audit that does not reach Done leaves the results in the
 * state as they were.
 */
#include "shell/rom_audit_link.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "data/audit_cache.h"
#include "launch/audit_list_job.h"
#include "launch/availability.h"
#include "launch/mame_path.h"
#include "launch/mame_queries.h"
#include "launch/rom_audit_job.h"
#include "launch/rom_audit_state.h"
#include "launch/rom_scan.h"
#include "widgets/event_bus.h"
#include "widgets/notice_box.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_text_window.h"
#include "widgets/use_threading.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <future>

namespace vexa::rom_audit_link {

namespace {

QWidget *main_window()
{
    return global_variable().root_window.data();
}

QString audit_title()
{
    return translation(QStringLiteral("ROM 校验"));
}

void tell(const QString &text)
{
    message_box::information(main_window(), audit_title(), text);
}

void warn(const QString &text)
{
    message_box::warning(main_window(), audit_title(), text);
}

// Asks MAME for its list again and keeps the audit records; nothing when
// the user stopped it or it failed (a message then says why).
std::shared_ptr<const AuditRecords> make_records(ListKind kind)
{
    // The job and the progress display point to the same flag, which is how a stop by the user
    // reaches the job. It lives on this stack frame, so the threading call must not return before
    // the job has ended.
    std::atomic<bool> cancel{false};
    AuditListJob job;
    job.kind = kind;
    job.mame = mame_run({});
    job.xml_path = QDir(filepath::working_folder()).filePath(QStringLiteral("audit_list_temp.xml"));
    job.audit_path = filepath::cache_audit(kind);
    job.cancel = &cancel;
    AuditListOutcome made;
    JobProgress progress;
    progress.text = translation(QStringLiteral("ROM 校验：缺少校验数据，正在向 MAME 重新读取列表"));
    progress.cancel = &cancel;
    use_threading_with_progress([&] { made = make_audit_file(job); }, progress);
    // A saved file without records in the outcome is treated like a failure and ends in the
    // warning below.
    if (made.status == AuditListOutcome::Status::Saved && made.records)
        return std::make_shared<const AuditRecords>(std::move(*made.records));
    if (made.status == AuditListOutcome::Status::Cancelled)
        tell(translation(QStringLiteral("ROM 校验已取消，之前的校验结果保持不变")));
    else
        warn(made.message);
    return nullptr;
}

// One existing folder is enough; an empty list gives false.
bool any_folder_exists(const QStringList &folders)
{
    for (const QString &folder : folders)
        if (QFileInfo(folder).isDir())
            return true;
    return false;
}

} // namespace

void install()
{
    misc_funcs().show_audit_report = [] { show_audit_report(); };
}

void audit_roms(bool changes_only, QObject *sender)
{
    const GlobalVariable &gv = global_variable();
    RomAuditState &state = rom_audit_state();
    std::atomic<bool> cancel{false};
    // Atomic, because the job counts up while the progress display reads.
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    RomAuditRun run;
    // The kind is read once, and both cache paths follow from it, so records and results belong to
    // the same list.
    run.kind = gv.gamelist_type;
    // Without MAME's ROM folders an audit could only say that nothing is
    // there, and would overwrite what the last one found: it does not run.
    QString why;
    const QString rompath = get_rompath_from_command_line(&why);
    run.rom_folders =
        roms_folder_list(rompath, get_mame_path_and_working_directory().working_folder, QDir::currentPath());
    if (!any_folder_exists(run.rom_folders)) {
        // With an empty rompath, the reason filled in by the query is kept. With a rompath whose
        // folders are all absent, the searched path is named instead.
        if (!rompath.isEmpty())
            why = translation(QStringLiteral("MAME 的 rompath 中没有一个存在的目录：")) + QLatin1Char('\n') + rompath;
        warn(translation(QStringLiteral("ROM 校验没有运行，之前的校验结果保持不变：")) + QLatin1Char('\n') + why);
        return;
    }
    run.changes_only = changes_only;
    run.audit_path = filepath::cache_audit(run.kind);
    run.results_path = filepath::cache_audit_results(run.kind);
    run.cancel = &cancel;
    run.done = &done;
    run.total = &total;
    JobProgress progress;
    progress.text = changes_only ? translation(QStringLiteral("ROM 校验：只校验有变动的文件"))
                                 : translation(QStringLiteral("ROM 校验：全部重新校验"));
    progress.done = &done;
    progress.total = &total;
    progress.cancel = &cancel;

    // Null after a start that read back kept results, because those are installed without records.
    std::shared_ptr<const AuditRecords> records = state.records();
    RomAuditRunOutcome out;
    use_threading_with_progress([&] { out = run_rom_audit_job(run, records); }, progress);
    // The records file is made only when the job reports it absent. The second run gets the new
    // records from memory, and its outcome passes through the same checks below.
    if (out.status == RomAuditRunOutcome::Status::NoAuditFile) {
        records = make_records(run.kind);
        if (!records)
            return;
        // Cleared, or the second progress display would begin with counts left by the first run.
        done = 0;
        total = 0;
        use_threading_with_progress([&] { out = run_rom_audit_job(run, records); }, progress);
    }
    if (out.status == RomAuditRunOutcome::Status::Cancelled) {
        tell(translation(QStringLiteral("ROM 校验已取消，之前的校验结果保持不变")));
        return;
    }
    // Possible in spite of the check above, since a folder can disappear before the job gets to
    // it.
    if (out.status == RomAuditRunOutcome::Status::NoRomFolder) {
        warn(translation(QStringLiteral("ROM 校验没有运行，之前的校验结果保持不变：")) + QLatin1Char('\n')
             + translation(QStringLiteral("MAME 的 rompath 中没有一个存在的目录：")) + QLatin1Char('\n') + rompath);
        return;
    }
    if (out.status != RomAuditRunOutcome::Status::Done)
        return;
    // Installed before the event is posted, so receivers already read the new results.
    state.install(std::move(out.kept), std::move(out.records));
    event_bus().post(QString::fromLatin1(events::AuditResultsChanged), sender);
    // Results that could not be written still count for this session; the user is only warned that
    // saving failed.
    if (!out.saved)
        warn(out.message);
}

void show_audit_report()
{
    const GlobalVariable &gv = global_variable();
    RomAuditState &state = rom_audit_state();
    if (!gv.current_item)
        return;
    // Copied, so the verdict, the report and its title are about one item even if the selection
    // changes while the records are read.
    const QString id = *gv.current_item;
    if (!state.has_results()) {
        tell(translation(QStringLiteral("还没有 ROM 校验结果，请先在“游戏列表”菜单中运行 ROM 校验")));
        return;
    }
    if (!state.verdict(id)) {
        tell(translation(QStringLiteral("这一项不在 ROM 校验结果中：")) + id);
        return;
    }
    if (!state.records()) {
        // Results read back at start-up come without the records, which
        // only a report needs.
        std::optional<AuditRecords> read;
        const QString path = filepath::cache_audit(gv.gamelist_type);
        use_threading([&] { read = read_audit_cache(path, gv.gamelist_type); });
        // set_records can refuse records that do not fit the results. The user is then told to
        // audit again, as when the file cannot be read, and gets no report from mismatched data.
        if (!read || !state.set_records(std::make_shared<const AuditRecords>(std::move(*read)))) {
            warn(translation(QStringLiteral("ROM 校验数据与校验结果不符，请重新校验：")) + path);
            return;
        }
    }
    show_text_window(id, state.report(id));
}

namespace {

// Results of other records than those in ".vexa" (the list was made anew
// since, by another MAME) would show verdicts of sets that may have
// changed: they are not shown, and the user is offered an audit.
void offer_audit_of_a_changed_list(QObject *owner)
{
    QMessageBox *box = make_notice_box(
        QMessageBox::Information, audit_title(),
        translation(QStringLiteral("MAME 的列表已经更新，上次 ROM 校验的结果属于以前的列表，没有显示。")),
        QStringLiteral("audit_list_changed"));
    QPushButton *audit = box->addButton(translation(QStringLiteral("ROM 校验：全部重新校验")), QMessageBox::AcceptRole);
    box->addButton(QMessageBox::Close);
    // The owner is the context of both the connection and the timer; once it is destroyed, a click
    // or a pending timer starts no audit.
    QObject::connect(audit, &QPushButton::clicked, owner, [owner] {
        // After the box has gone, so the audit's bar and messages come
        // from the main window alone.
        QTimer::singleShot(0, owner, [owner] { audit_roms(false, owner); });
    });
    present_notice_box(box);
}

// What the reading thread hands back; `kept` has no value when the results could not be read.
struct KeptAtStart
{
    std::optional<KeptAudit> kept;
    // Stays false when the records cannot be read either, so such results are treated as those of
    // an older list.
    bool of_these_records = false;
};

} // namespace

void read_kept_results_later(QObject *owner)
{
    // Kind and paths are taken here and copied into the thread, which therefore does not touch the
    // shared variables.
    const ListKind kind = global_variable().gamelist_type;
    const QString path = filepath::cache_audit_results(kind);
    const QString records_path = filepath::cache_audit(kind);
    if (!QFileInfo::exists(path))
        return;
    // Shared, because a future cannot be copied and the timer's lambda holds its captures as
    // const. Dropping the last reference waits for the thread, as futures from std::async do, so
    // destroying the owner early may block until the reading ends.
    auto pending = std::make_shared<std::future<KeptAtStart>>(std::async(std::launch::async, [path, records_path, kind] {
        KeptAtStart read;
        read.kept = read_kept_audit(path, kind);
        if (read.kept) {
            const std::optional<AuditRecords> records = read_audit_cache(records_path, kind);
            read.of_these_records =
                records && audit_records_fingerprint(*records) == read.kept->records_fingerprint;
        }
        return read;
    }));
    auto *poll = new QTimer(owner);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, owner, [pending, poll, owner] {
        // A wait of zero only asks for the status, so the GUI thread is not held up.
        if (pending->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // Stopped before the result is fetched, because get may be called only once and another
        // tick would call it again.
        poll->stop();
        poll->deleteLater();
        KeptAtStart read = pending->get();
        // An audit that finished during the reading has newer results, which must not be
        // overwritten by the kept ones.
        if (!read.kept || rom_audit_state().has_results())
            return;
        if (!read.of_these_records) {
            offer_audit_of_a_changed_list(owner);
            return;
        }
        rom_audit_state().install(std::move(*read.kept), nullptr);
        event_bus().post(QString::fromLatin1(events::AuditResultsChanged), owner);
    });
    poll->start();
}

} // namespace vexa::rom_audit_link
