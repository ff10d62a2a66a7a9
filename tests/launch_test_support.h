#pragma once

// Helpers for the launching tests: a scratch program folder with a main
// window, and small shell scripts that stand in for MAME or an emulator.

#include "shell/launch_window_host.h"
#include "shell_test_support.h"

#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace launch_test {

// Writes an executable /bin/sh script.
inline QString write_script(const QString &path, const QByteArray &body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

inline QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

// The message boxes of one kind open now: "stderr" boxes, "notice_box"
// for what a request could not do, "scan_outcome" for the scan's result.
inline QList<QMessageBox *> open_boxes(const char *name)
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->objectName() == QLatin1String(name)
                                                         && box->isVisible())
            boxes << box;
    return boxes;
}

inline QList<QMessageBox *> stderr_boxes()
{
    return open_boxes("stderr_box");
}

inline void close_boxes(const char *name)
{
    for (QMessageBox *box : open_boxes(name))
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void close_stderr_boxes()
{
    close_boxes("stderr_box");
}

// A program folder of its own with a shown main window whose one widget
// stands for the showing table.
class LaunchFixture : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        shell_test::MainWindowFixture::SetUp();
        root_ = std::make_unique<QMainWindow>();
        table_ = new QPushButton(QStringLiteral("table"), root_.get());
        root_->setCentralWidget(table_);
        root_->resize(400, 300);
        root_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root_.get()));
        vexa::global_variable().root_window = root_.get();
        vexa::launch_window_host::install();
        vexa::misc_funcs().focus_showing_table = [this] { ++focus_calls_; };
        record_ = dir_.filePath(QStringLiteral("args.txt"));
        // Records its working folder and arguments, one per line.
        QDir(dir_.path()).mkpath(QStringLiteral("bin"));
        emulator_ = write_script(dir_.filePath(QStringLiteral("bin/emu.sh")),
                                 "pwd > '" + dir_.filePath("cwd.txt").toUtf8() + "'\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record_.toUtf8() + "'\n");
    }
    void TearDown() override
    {
        close_stderr_boxes();
        close_boxes("notice_box");
        vexa::misc_funcs().focus_showing_table = nullptr;
        vexa::global_variable().root_window = nullptr;
        shell_test::MainWindowFixture::TearDown();
    }
    vexa::ConfigRecord &config() { return vexa::global_variable().user_configure_data; }
    QStringList recorded_arguments() const
    {
        const QString text = QString::fromUtf8(read_all(record_));
        return text.isEmpty() ? QStringList() : text.chopped(1).split(QLatin1Char('\n'));
    }
    QString recorded_folder() const { return QString::fromUtf8(read_all(dir_.filePath("cwd.txt"))).trimmed(); }

    QPushButton *table_ = nullptr;
    int focus_calls_ = 0;
    QString record_;
    QString emulator_;
};

} // namespace launch_test
