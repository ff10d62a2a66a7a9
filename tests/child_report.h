#pragma once

// The lines a process that plays a user tells the test that started it:
// each at once (the test reads them as they come), and the end when the
// play cannot go on.

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace vexa_test {

inline void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] inline void give_up(const QString &why)
{
    say(QStringLiteral("failed: ") + why);
    std::_Exit(3);
}

} // namespace vexa_test
