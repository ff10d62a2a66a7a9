#pragma once

#include <QApplication>

namespace vexa_test {

// Widget tests share one QApplication for the whole test program. False when
// a non-widget application object already exists (widgets cannot be made).
inline bool ensure_widget_application()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    if (QCoreApplication::instance())
        return false;
    static int argc = 1;
    static char name[] = "vexa_tests";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}

} // namespace vexa_test
