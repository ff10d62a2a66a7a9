/*
 * Makes the first game list cache by running MAME and parsing the list it writes, with a log and
 * an activity bar meanwhile. The OK button enters new_func_build, which locks the controls, runs
 * the steps and then either closes the window or offers another try. Export and parse wait in
 * poll, so the window stays responsive; the parse itself runs on a worker thread that reports
 * through shared flags. A close during a build merely requests a stop, and the build closes the
 * window after its waits have unwound.
 */
#include "shell/ui_first_run_window.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/other_program_config.h"
#include "core/served_wait.h"
#include "core/translation_ui.h"
#include "data/first_run_parse_job.h"
#include "data/misc.h"
#include "launch/mame_command_line.h"
#include "shell/ui_root_window.h"
#include "shell/ui_toplevel_window_mame_initial.h"
#include "shell/ui_toplevel_window_sl_initial.h"
#include "widgets/ui__text_with_scrollbar.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace vexa {

namespace {

// At 2 per tick the bar needs 50 ticks of 300 ms, about 15 seconds, to run from 0 to 100.
constexpr int poll_interval_ms = 300;
constexpr int progress_step = 2;

// The longest lines the window writes in its log; it is made wide enough to
// show them whole, in whatever language they are.
const char *const longest_log_lines[] = {
    translation_noop("错误：无法运行模拟器 / error: cannot run the emulator"),
    translation_noop("命令解释器找不到该程序 / the command interpreter cannot find the program"),
    translation_noop("没有生成游戏列表缓存，程序将结束 / no list cache was made, the program will end"),
    translation_noop("MAME 的列表不完整或不是 XML / MAME's list is incomplete or not XML"),
};

// The configured MAME program; while that is still the default, the one the
// other program of the pair already uses in this working folder.
QString offered_program(ListKind kind)
{
    const QString configured = global_variable().user_configure_data.text(QStringLiteral("mame_path"));
    // A path the user has configured wins outright; the other program is asked just while the
    // default still stands, and without an answer from it the default is offered.
    if (configured == default_mame_path(kind))
        if (const std::optional<QString> other = mame_path_of_other_program(kind))
            return *other;
    return configured;
}

} // namespace

First_Run_Window::First_Run_Window(ListKind kind, const QString &list_option, const QString &version_text,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), kind_(kind), list_option_(list_option)
{
    // An accepted close deletes the window. open_first_run_window_and_wait depends on this,
    // because its loop ends on the destroyed signal.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(translation(QStringLiteral("初始化 / initialization")));
    build_layout(version_text);

    // Alt alone must not move focus into a window menu here either.
    auto *alt_filter = new AltKeyFilter(this);
    // Comes after build_layout because findChildren returns the widgets that exist now; one
    // created later would need the filter installed separately.
    installEventFilter(alt_filter);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(alt_filter);
}

First_Run_Window::~First_Run_Window()
{
    // The worker writes to members of this object, and destroying a std::thread that is still
    // joinable ends the program, so it has to be joined before the members go.
    stop_child_work();
}

void First_Run_Window::build_layout(const QString &version_text)
{
    auto *layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(translation(QStringLiteral("初始化，从模拟器读取游戏列表数据 / initialization,get info from emulator")), this));

    new_ui_button_choose_ = new QPushButton(translation(QStringLiteral("选择 MAME 程序 / choose MAME executable program")), this);
    new_ui_button_choose_->setObjectName(QStringLiteral("new_ui_button_choose"));
    connect(new_ui_button_choose_, &QPushButton::clicked, this, &First_Run_Window::choose_program);
    layout->addWidget(new_ui_button_choose_, 0, Qt::AlignLeft);

    new_ui_entry_ = new QLineEdit(this);
    new_ui_entry_->setObjectName(QStringLiteral("new_ui_entry"));
    new_ui_entry_->setText(offered_program(kind_));
    // Room for about 40 average characters, plus the text margins and 8 pixels.
    new_ui_entry_->setMinimumWidth(new_ui_entry_->fontMetrics().averageCharWidth() * 40
                                   + new_ui_entry_->textMargins().left() + new_ui_entry_->textMargins().right()
                                   + 8);
    layout->addWidget(new_ui_entry_);

    // The frame's title is the very option that new_func_export passes to MAME.
    new_ui_frame_ = new QGroupBox(list_option_, this);
    auto *frame_layout = new QVBoxLayout(new_ui_frame_);
    new_ui_radio_ = new QRadioButton(version_text, new_ui_frame_);
    new_ui_radio_->setChecked(true);
    frame_layout->addWidget(new_ui_radio_);
    layout->addWidget(new_ui_frame_);

    new_ui_button_ok_ = new QPushButton(translation(QStringLiteral("确定 / OK")), this);
    new_ui_button_ok_->setObjectName(QStringLiteral("new_ui_button_ok"));
    connect(new_ui_button_ok_, &QPushButton::clicked, this, &First_Run_Window::new_func_build);
    layout->addWidget(new_ui_button_ok_, 0, Qt::AlignRight);

    new_ui_progressbar_ = new QProgressBar(this);
    new_ui_progressbar_->setObjectName(QStringLiteral("new_ui_progressbar"));
    new_ui_progressbar_->setRange(0, 100);
    new_ui_progressbar_->setValue(0);
    new_ui_progressbar_->setTextVisible(false);
    layout->addWidget(new_ui_progressbar_);

    Text_with_scrollbar::Options options;
    options.horizontal_scrollbar = true;
    options.size_grip = true;
    new_ui_text_ = new Text_with_scrollbar(options, this);
    new_ui_text_->setObjectName(QStringLiteral("new_ui_text"));
    layout->addWidget(new_ui_text_, 1);

    new_ui_button_ok_->setDefault(true);
    // Must stay at the end: log_fitting_width reads the log widget and the layout, and sizeHint
    // has to see all the rows.
    resize(std::max(sizeHint().width(), log_fitting_width()), 480);
}

// Takes the widest of the known log lines, adds the space around the text and limits the sum to
// the screen. With a widest line of 900 and 60 around it the result is 960, or 800 on a screen
// with 800 available.
int First_Run_Window::log_fitting_width() const
{
    const QPlainTextEdit *log = new_ui_text_->new_ui_text();
    const QFontMetrics metrics(log->font());
    int widest = metrics.horizontalAdvance(translation(QStringLiteral("提取 roms 信息 到文件："))
                                           + filepath::list_xml(kind_));
    for (const char *line : longest_log_lines)
        widest = std::max(widest, metrics.horizontalAdvance(translation(QString::fromUtf8(line))));
    // Around the text: the document's margins, the frame, the vertical
    // scrollbar, and the window's own margins.
    const QMargins margins = layout()->contentsMargins();
    const int around = 2 * static_cast<int>(log->document()->documentMargin()) + 2 * log->frameWidth()
                       + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() + margins.right() + 8;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the limit equals the wanted width, so the minimum below cuts nothing.
    const int room = screen ? screen->availableGeometry().width() : widest + around;
    return std::min(widest + around, room);
}

void First_Run_Window::choose_program()
{
    QString filter;
#ifdef Q_OS_WIN
    filter = translation(QStringLiteral(".exe 文件")) + QStringLiteral(" (*.exe);;") + translation(QStringLiteral("所有文件")) + QStringLiteral(" (*)");
#endif
    const QString chosen =
        QFileDialog::getOpenFileName(this, translation(QStringLiteral("选择 MAME 程序 / choose MAME executable program")),
                                     QDir::currentPath(), filter);
    // An empty name means the dialog was cancelled; the path in the entry is then kept.
    if (!chosen.isEmpty())
        new_ui_entry_->setText(QFileInfo(chosen).absoluteFilePath());
    // Brings the window to the front again after the dialog, whether or not a file was chosen.
    raise();
    activateWindow();
}

void First_Run_Window::set_controls_enabled(bool enabled)
{
    new_ui_entry_->setEnabled(enabled);
    new_ui_button_choose_->setEnabled(enabled);
    new_ui_button_ok_->setEnabled(enabled);
    new_ui_radio_->setEnabled(enabled);
}

void First_Run_Window::append(const QString &text)
{
    new_ui_text_->new_func_append(text);
}

// Serves both a process that did not start and a shell that could not find the program. The text
// goes to stderr as well as to the log.
void First_Run_Window::report_start_failure(const QString &why)
{
    const QString program = new_ui_entry_->text();
    std::fprintf(stderr, "cannot start:\t%s\n%s\n", qPrintable(program), qPrintable(why));
    std::fflush(stderr);
    append(translation(QStringLiteral("错误：无法运行模拟器 / error: cannot run the emulator")) + QLatin1Char('\n') + program
           + QLatin1Char('\n') + why + QLatin1Char('\n'));
}

void First_Run_Window::report_no_cache()
{
    // Collects reasons in order, first how MAME ended, then how the parse ended. Exit status 1
    // with a failed reader gives three lines: the headline, the status and the incomplete list.
    QStringList why;
    if (!new_var_mame_end_.isEmpty())
        why << new_var_mame_end_;
    switch (static_cast<FirstRunParseResult>(parse_result_.load())) {
    case FirstRunParseResult::ReaderFailed:
        why << translation(QStringLiteral("MAME 的列表不完整或不是 XML / MAME's list is incomplete or not XML"));
        break;
    case FirstRunParseResult::NoRows:
        why << translation(QStringLiteral("MAME 的列表中没有条目 / MAME's list has no entries"));
        break;
    case FirstRunParseResult::SaveFailed:
        why << translation(QStringLiteral("无法保存缓存文件 / cannot save the cache file")) + QStringLiteral(": ")
                   + filepath::cache_data(kind_);
        break;
    // These two results add no reason of their own; the message then has the headline and, if
    // noted, MAME's ending.
    case FirstRunParseResult::Saved:
    case FirstRunParseResult::Cancelled:
        break;
    }
    const QString text = translation(QStringLiteral("没有生成游戏列表缓存，程序将结束 / no list cache was made, the program will end"))
                         + QLatin1Char('\n') + why.join(QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    append(text + QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("first_run_failure_box"));
    box.exec();
}

// Waits while running() holds. A close request also ends the wait, unless until_end is set for
// work that must finish before the window may go.
void First_Run_Window::poll(const std::function<bool()> &running, bool until_end)
{
    const auto stop = [&] { return !running() || (close_requested_ && !until_end); };
    // Once the program exits no event loop runs again: the build is then
    // stopped as by a close, and the wait sleeps until MAME or the parse
    // has ended.
    const auto exiting = [this](int slice) {
        // Here no events arrive to trigger a stop, so it is requested directly on each slice; the
        // sleep keeps the loop from spinning.
        request_stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
    };
    Served_Wait wait(stop, exiting, -1);
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        // The bar shows activity, not progress: it runs to the end and starts again.
        const int next = new_ui_progressbar_->value() + progress_step;
        // The step after 100 would be 102, which wraps to 0.
        new_ui_progressbar_->setValue(next > 100 ? 0 : next);
        wait.wake();
    });
    timer.start(poll_interval_ms);
    // Lets closeEvent wake this wait. With until_end a close cannot end the wait, so it is not
    // published.
    if (!until_end)
        poll_wait_ = &wait;
    wait.run(QDeadlineTimer(QDeadlineTimer::Forever));
    // The pointer refers to a local object; left set, a later closeEvent would use it after its
    // lifetime.
    poll_wait_ = nullptr;
}

QString First_Run_Window::new_func_program() const
{
    return new_ui_entry_->text();
}

// Runs the program with "-help" and keeps the first output line as the version. It returns false
// when the program did not start or a close was requested; empty output counts as success and
// leaves new_var_version_line_ unchanged.
bool First_Run_Window::new_func_version_line(bool detect_encoding)
{
    MameRun run;
    run.program = new_ui_entry_->text();
    run.arguments = {QStringLiteral("-help")};
    run.use_shell = global_variable().user_configure_data.flag(QStringLiteral("use_shell"));
    run.stderr_mode = OutputMode::MergedIntoStdout;
    const MameQueryResult result = run_mame_query(run, mame_query_timeout_ms);
    if (!result.started) {
        report_start_failure(result.error_message);
        return false;
    }
    if (!result.lines.isEmpty()) {
        // Detection looks at all the lines, although just the first is decoded, as one line may
        // hold too few telling bytes.
        const QString encoding = detect_encoding ? check_binary_string_list_encoding(result.lines)
                                                 : QStringLiteral("utf-8");
        new_var_version_line_ = decode_binary_string(result.lines.first(), encoding).trimmed();
    }
    return !close_requested_;
}

bool First_Run_Window::new_func_export(const QString &working_folder)
{
    const QString program = new_ui_entry_->text();
    const QString xml_path = filepath::list_xml(kind_);
    append(translation(QStringLiteral("导出 xml")) + QLatin1Char('\n') + translation(QStringLiteral("请耐心等待......")) + QStringLiteral("\n\n") + translation(QStringLiteral("模拟器："))
           + program + QLatin1Char('\n') + translation(QStringLiteral("提取 roms 信息 到文件：")) + xml_path + QStringLiteral("\n\n"));

    // A list left over from an interrupted run is replaced, never parsed.
    QFile::remove(xml_path);

    MameRun run;
    run.program = program;
    run.arguments = {list_option_};
    run.working_folder = working_folder;
    run.use_shell = global_variable().user_configure_data.flag(QStringLiteral("use_shell"));
    // The list goes straight into the file that the parse job reads, so it does not pass through
    // this object.
    run.stdout_mode = OutputMode::ToFile;
    run.stdout_file = xml_path;
    run.stderr_mode = OutputMode::Discarded;

    // Held in a member so that request_stop can kill MAME while poll below is waiting. It is reset
    // to null after each delete, since request_stop and stop_child_work test it.
    process_ = new MameProcess(this);
    if (!process_->start(run)) {
        report_start_failure(process_->error_message());
        delete process_;
        process_ = nullptr;
        return false;
    }
    // For this kind the parse starts while MAME is still writing and is handed a flag that turns
    // true once MAME has ended. The flag must be cleared before the thread starts, or a value left
    // from an earlier try would announce the end too soon. For the other kind new_func_parse
    // starts the worker later.
    if (kind_ == ListKind::Mame) {
        export_complete_ = false;
        start_parse_worker(&export_complete_);
    }
    poll([this] { return process_->is_running(); });
    process_->kill();  // nothing to do unless the window is being closed
    // The process object is asked for its outcome here and just below, before it is deleted.
    const bool not_found = process_->shell_could_not_run_program();
    new_var_mame_end_.clear();
    // An abnormal end or a nonzero status is noted but does not fail the export. Whether a cache
    // came out of it decides later, and report_no_cache then quotes this note.
    if (process_->crashed())
        new_var_mame_end_ = translation(QStringLiteral("MAME 异常结束 / MAME ended abnormally"));
    else if (process_->exit_code() != 0)
        new_var_mame_end_ = translation(QStringLiteral("MAME 的退出状态 / MAME's exit status")) + QStringLiteral(": ")
                            + QString::number(process_->exit_code());
    delete process_;
    process_ = nullptr;
    // Raised after MAME has ended, when it can add nothing more to the file.
    export_complete_ = true;
    // Both cases leave without reaching new_func_parse, which would join the worker. A retry would
    // otherwise replace a thread that is still joinable, and that ends the program.
    if (close_requested_ || not_found)
        stop_parse_worker();
    if (close_requested_)
        return false;
    if (not_found) {
        report_start_failure(translation(QStringLiteral("命令解释器找不到该程序 / the command interpreter cannot find the program")));
        return false;
    }
    append(translation(QStringLiteral("导出结束")) + QLatin1Char('\n'));
    return true;
}

// source_complete may be null, which is what new_func_parse passes when the export has already
// finished.
void First_Run_Window::start_parse_worker(const std::atomic<bool> *source_complete)
{
    FirstRunParseJob job;
    job.kind = kind_;
    job.xml_path = filepath::list_xml(kind_);
    job.version_line = new_var_version_line_;
    job.translation_path = filepath::translation_file(kind_);
    job.cache_path = filepath::cache_data(kind_);
    job.audit_path = filepath::cache_audit(kind_);
    job.source_complete = source_complete;

    // Removing the old cache lets new_func_build tell success by the file's presence; a leftover
    // would hide a failed parse.
    QFile::remove(job.cache_path);
    // Reset before the thread exists. A true left over from an earlier try would make poll return
    // at once, and a reset after the start could erase the new result.
    worker_done_ = false;
    parse_result_ = -1;
    // The job is captured by copy because the thread outlives this function.
    worker_ = std::make_unique<std::thread>([this, job] {
        parse_result_ = static_cast<int>(run_first_run_parse_job(job, cancel_));
        // Set last, so whoever sees it true also finds the final parse_result_.
        worker_done_ = true;
    });
}

// Leaves cancel_ set; new_func_build clears it before the next try. Without a worker nothing is
// joined.
void First_Run_Window::stop_parse_worker()
{
    cancel_ = true;
    if (worker_ && worker_->joinable())
        worker_->join();
    worker_.reset();
}

bool First_Run_Window::new_func_parse()
{
    append(QStringLiteral("\n") + translation(QStringLiteral("解析 xml")) + QLatin1Char('\n') + translation(QStringLiteral("导入翻译文件")) + QLatin1Char('\n')
           + translation(QStringLiteral("请耐心等待......")) + QStringLiteral("\n\n"));
    // A worker already exists if the export started one; starting a second would replace a running
    // thread.
    if (!worker_)
        start_parse_worker(nullptr);
    const auto running = [this] { return !worker_done_.load(); };
    poll(running);
    if (close_requested_)
        poll(running, true);  // the reader stops soon after the cancel flag; keep the window alive meanwhile
    // The worker has set its done flag by now, so the join returns almost at once and does not
    // freeze the window.
    worker_->join();
    worker_.reset();
    if (close_requested_)
        return false;
    append(translation(QStringLiteral("完成")) + QLatin1Char('\n'));
    return true;
}

void First_Run_Window::new_func_build()
{
    // The waits inside the steps serve events, so this slot could be entered again while a build
    // is under way.
    if (building_)
        return;
    building_ = true;
    cancel_ = false;  // a failed try before this one may have stopped its parse
    set_controls_enabled(false);
    const bool completed = new_func_run_steps();
    // The path is stored after completed steps alone; a program that could not run does not
    // replace the configured one.
    if (completed) {
        // Start-up writes the configuration file once a cache exists.
        global_variable().user_configure_data.set(QStringLiteral("mame_path"),
                                                  ConfigValue::text(new_ui_entry_->text()));
    }
    // Must precede close() below, because closeEvent refuses to close while this is set.
    building_ = false;
    // Completed steps do not imply a cache: MAME may have written an unusable list, or saving may
    // have failed.
    if (completed && !QFileInfo(filepath::cache_data(kind_)).isFile())
        report_no_cache();
    // Whatever MAME wrote before it failed is no list to keep.
    QFile::remove(filepath::list_xml(kind_));
    // After completed steps the window closes even without a cache. Failed steps keep it open for
    // another try, unless the user asked to close it.
    if (completed || close_requested_) {
        close();
        return;
    }
    // MAME could not run: the user corrects the program and tries again.
    new_ui_progressbar_->setValue(0);
    append(translation(QStringLiteral("请改正 MAME 程序的路径，再按 确定 / correct the MAME program and press OK again"))
           + QLatin1Char('\n'));
    set_controls_enabled(true);
    new_ui_entry_->setFocus(Qt::OtherFocusReason);
    new_ui_entry_->selectAll();
}

// Used by the destructor: unlike request_stop it also joins the worker, and so blocks until the
// parse has returned. MAME is killed first.
void First_Run_Window::stop_child_work()
{
    cancel_ = true;
    if (process_)
        process_->kill();
    if (worker_ && worker_->joinable()) {
        worker_->join();
        worker_.reset();
    }
}

// Sets the flags and kills MAME but joins nothing, because the build may be waiting further up the
// same call stack and does its own clean-up.
void First_Run_Window::request_stop()
{
    close_requested_ = true;
    cancel_ = true;
    if (process_)
        process_->kill();
}

void First_Run_Window::closeEvent(QCloseEvent *event)
{
    if (!building_) {
        event->accept();
        return;
    }
    // The build is unwinding through its own waits; stop MAME and the
    // parse, and let the build close the window once both have ended.
    request_stop();
    // Null outside a wait that a close may end; otherwise the wake makes poll look at the request
    // now rather than at the next timer tick.
    if (poll_wait_)
        poll_wait_->wake();
    // new_func_build is still on the stack and uses this object, so deleting it now would pull the
    // members away from under it.
    event->ignore();
}

// Shows the window that matches the kind and returns once it has been destroyed. It gives no
// result back, so a caller has to find out for itself whether a cache exists.
void open_first_run_window_and_wait(ListKind kind)
{
    // Without a display nobody can ever answer the window; waiting for it
    // would hang the start for good, so the start ends as if it was closed.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        std::fprintf(stderr, "no display for the first-run window (%s)\n", qPrintable(platform));
        std::fflush(stderr);
        return;
    }
    QPointer<First_Run_Window> window;
    if (kind == ListKind::Mame)
        window = new ui_toplevel_window_mame_initial::Toplevel_Window;
    else
        window = new ui_toplevel_window_sl_initial::Toplevel_Window;
    QEventLoop loop;
    // Connected before the window is shown, so its end cannot be missed. Waiting for destruction
    // rather than for hiding means that the destructor has already joined the worker when the loop
    // ends.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec();
}

} // namespace vexa
