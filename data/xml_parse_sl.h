#pragma once

#include "data/all_data.h"

#include <QString>

#include <atomic>
#include <optional>

namespace vexa::xml_parse_sl {

// Reads MAME's software lists (the output of -getsoftlist) into the data set,
// one row per software item, with the translation column equal to the
// description. Returns nothing, after a console line saying why, when the
// file is missing, empty or not well-formed XML, when a software element has
// no name, or when `cancel` becomes true while reading.
std::optional<AllData> main(const QString &path, const std::atomic<bool> *cancel = nullptr);

} // namespace vexa::xml_parse_sl
