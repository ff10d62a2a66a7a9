#pragma once

// Some settings are read once, when the application object starts (the
// screen's scale factors): a test that needs them runs this test program
// again, with only itself and those settings, and passes when the child does.

#include "widget_application.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace vexa_test {

inline void rerun_in_child(const QString &test_name, std::initializer_list<std::pair<const char *, const char *>> settings)
{
    ASSERT_TRUE(ensure_widget_application());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto &[name, value] : settings)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test_name});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

} // namespace vexa_test
