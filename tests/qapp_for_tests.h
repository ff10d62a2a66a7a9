#pragma once

#include <QApplication>

// Widget tests need an application object; the first test that asks makes
// one, and it lives until the test program ends.
inline void ensure_qapplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vexa_tests";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
