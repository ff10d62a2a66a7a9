#pragma once

#include "core/list_kind.h"

#include <QString>

#include <optional>

namespace vexa {

// The two programs of the pair may share one working folder, each with its
// own configuration. The MAME program that the other one uses, when its
// configuration there names one other than the default (so that the first
// run of the second program can offer it); nothing otherwise.
std::optional<QString> mame_path_of_other_program(ListKind kind);

// The default MAME program of the configuration of a list kind.
QString default_mame_path(ListKind kind);

} // namespace vexa
