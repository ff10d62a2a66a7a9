#pragma once

#include <QString>

namespace vexa {

// The folder that holds the running executable. Works before any Qt
// application object exists, because start-up must move there first.
QString program_folder(const char *argv0);

} // namespace vexa
