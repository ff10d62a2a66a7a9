#pragma once

// A scratch program folder for the first-run window, with a script in a
// folder of its own standing in for MAME, and the window driven as a user
// would: type the program, press OK, wait for the window to go.

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "data/data_cache.h"
#include "shell/ui_toplevel_window_mame_initial.h"
#include "shell/ui_toplevel_window_sl_initial.h"
#include "qapp_for_tests.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace first_run_test {

using namespace vexa;

inline const QString fixtures = QStringLiteral(VEXA_FIXTURES_DIR);

class FirstRunWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_qapplication();
        ASSERT_TRUE(dir_.isValid());
        old_cwd_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        QDir().mkpath(QStringLiteral(".vexa"));
        // MAME lives in a folder with a blank in its name, as on many systems.
        QDir().mkpath(QStringLiteral("my mame"));
        for (const char *file : {"fake_mame.sh", "fake_listxml.xml", "fake_getsoftlist.xml"})
            QFile::copy(fixtures + "/" + file, QStringLiteral("my mame/") + file);
        saved_ = global_variable().user_configure_data;
        ConfigRecord &config = global_variable().user_configure_data;
        config.set(QStringLiteral("mame_path"), ConfigValue::text(QStringLiteral("mame")));
        config.set(QStringLiteral("use_shell"), ConfigValue::boolean(false));
        config.set(QStringLiteral("encoding"), ConfigValue::text(QString()));
    }

    void TearDown() override
    {
        qunsetenv("FAKE_MAME_MODE");
        global_variable().user_configure_data = saved_;
        QDir::setCurrent(old_cwd_);
    }

    // Types the program, presses OK and waits for the build to end. True
    // when the window went away by itself. The box that says why no cache
    // was made is answered, and its text kept in failure_reports_.
    bool build(First_Run_Window *window, const QString &program)
    {
        QPointer<First_Run_Window> alive(window);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->objectName() == QLatin1String("first_run_failure_box")) {
                failure_reports_ << box->text();
                box->accept();
            }
        });
        answer.start(20);
        window->show();
        auto *entry = window->findChild<QLineEdit *>(QStringLiteral("new_ui_entry"));
        auto *ok = window->findChild<QPushButton *>(QStringLiteral("new_ui_button_ok"));
        EXPECT_TRUE(entry && ok);
        if (!entry || !ok)
            return false;
        entry->setText(program);
        ok->click();  // returns when the build has ended
        if (alive && alive->isVisible())
            return false;  // it stays open
        return QTest::qWaitFor([&] { return alive.isNull(); }, 5000);
    }

    static std::optional<AllData> cache(ListKind kind)
    {
        if (!QFileInfo(filepath::cache_data(kind)).isFile())
            return std::nullopt;
        return read_data_cache(filepath::cache_data(kind));
    }

    QTemporaryDir dir_;
    QString old_cwd_;
    ConfigRecord saved_;
    QStringList failure_reports_;
};

} // namespace first_run_test
