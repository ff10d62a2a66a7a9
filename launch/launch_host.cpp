/*
 * Holds the one LaunchHost, made on first use, and calls its functions only where they are set.
 */
#include "launch/launch_host.h"

#include <cstdio>

namespace vexa {

LaunchHost &launch_host()
{
    static LaunchHost host;
    return host;
}

void tell_user(const QString &title, const QString &text)
{
    if (launch_host().tell_user)
        launch_host().tell_user(title, text);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
}

Launch_Busy::Launch_Busy()
{
    if (launch_host().busy_begin) {
        launch_host().busy_begin();
        // Remembered so that busy_end answers only a busy_begin that really ran.
        active_ = true;
    }
}

Launch_Busy::~Launch_Busy()
{
    if (active_ && launch_host().busy_end)
        launch_host().busy_end();
}

} // namespace vexa
