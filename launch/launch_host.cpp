#include "launch/launch_host.h"

namespace vexa {

LaunchHost &launch_host()
{
    static LaunchHost host;
    return host;
}

Launch_Busy::Launch_Busy()
{
    if (launch_host().busy_begin) {
        launch_host().busy_begin();
        active_ = true;
    }
}

Launch_Busy::~Launch_Busy()
{
    if (active_ && launch_host().busy_end)
        launch_host().busy_end();
}

} // namespace vexa
