#pragma once

#include "core/read_user_config.h"

#include <QString>

namespace vexa {

// MAME's program and working folder, resolved afresh at every use so that a
// changed setting counts at once. Double quotes are removed from both
// settings unless the setting names an existing file or folder as written.
struct MamePath
{
    // The absolute path when `mame_path` names an existing file; otherwise
    // the setting as it is (a bare name is looked up by the system).
    QString program;
    // Absolute; empty when there is none (the child then inherits the
    // program folder). From `mame_working_directory` when it names an
    // existing folder, else the folder holding an existing `mame_path`.
    QString working_folder;
};

MamePath get_mame_path_and_working_directory(const ConfigRecord &config);
// The same from the live configuration.
MamePath get_mame_path_and_working_directory();

} // namespace vexa
