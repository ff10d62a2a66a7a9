#pragma once

#include "core/list_kind.h"
#include "data/first_run_parse_job.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vexa {

class MameProcess;
class Served_Wait;
class Text_with_scrollbar;

// The window of the first run: it asks for the MAME program, has MAME
// export its list, parses it on a worker thread and saves the data cache.
// The two list kinds differ in the order of their steps and in the MAME
// option; each has its own small subclass.
class First_Run_Window : public QWidget
{
    Q_OBJECT
public:
    ~First_Run_Window() override;

    // Runs the whole build, as the OK button does.
    void new_func_build();
    bool new_var_building() const { return building_; }

protected:
    First_Run_Window(ListKind kind, const QString &list_option, const QString &version_text, QWidget *parent);

    // The steps, in the order of the list kind. Each returns false when the
    // build must stop (MAME could not run, or the window is being closed).
    virtual bool new_func_run_steps() = 0;

    QString new_func_program() const;
    bool new_func_version_line(bool detect_encoding);
    bool new_func_export(const QString &working_folder);
    bool new_func_parse();

    void closeEvent(QCloseEvent *event) override;

    ListKind kind_;
    QString list_option_;

private:
    void build_layout(const QString &version_text);
    // Wide enough for the log to show its longest lines whole.
    int log_fitting_width() const;
    void choose_program();
    void set_controls_enabled(bool enabled);
    void append(const QString &text);
    void report_start_failure(const QString &why);
    // The build ran to its end but left no cache: MAME's list was cut off,
    // not XML, empty, or the cache could not be saved. Says why, in the
    // text area and in a box the user answers before the program ends.
    void report_no_cache();
    // Serves the window's events, advancing the progress bar every 300 ms,
    // until `running` turns false or (unless `until_end`) the window is
    // asked to close.
    void poll(const std::function<bool()> &running, bool until_end = false);
    void stop_child_work();
    // Stops MAME and the parse, as a close does; the build then unwinds.
    void request_stop();
    // Starts the parse job on its worker thread. A machine list is parsed
    // while MAME still writes it (`source_complete` set once MAME ended):
    // MAME's export and the parse then overlap instead of adding up.
    void start_parse_worker(const std::atomic<bool> *source_complete);
    void stop_parse_worker();

    QLineEdit *new_ui_entry_ = nullptr;
    QPushButton *new_ui_button_choose_ = nullptr;
    QPushButton *new_ui_button_ok_ = nullptr;
    QGroupBox *new_ui_frame_ = nullptr;
    QRadioButton *new_ui_radio_ = nullptr;
    QProgressBar *new_ui_progressbar_ = nullptr;
    Text_with_scrollbar *new_ui_text_ = nullptr;

    QString new_var_version_line_;
    bool building_ = false;
    bool close_requested_ = false;
    MameProcess *process_ = nullptr;
    Served_Wait *poll_wait_ = nullptr;
    std::unique_ptr<std::thread> worker_;
    std::atomic<bool> worker_done_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> export_complete_{true};
    // What the parse job ended with (a FirstRunParseResult); -1 until then.
    std::atomic<int> parse_result_{-1};
    // How MAME's export ended when it did not end well; empty otherwise.
    QString new_var_mame_end_;
};

// Opens the first-run window of the list kind and returns once it has been
// destroyed; its events (and only those) are served meanwhile.
void open_first_run_window_and_wait(ListKind kind);

} // namespace vexa
