#pragma once

#include "data/all_data.h"
#include "data/audit_records.h"

#include <QString>

#include <atomic>
#include <optional>

namespace vexa::xml_parse_sl {

// Reads MAME's software lists (the output of -getsoftlist) into the data set,
// one row per software item, with the translation column equal to the
// description. Returns nothing, after a console line saying why, when the
// file is missing, empty or not well-formed XML, when a software element has
// no name, or when `cancel` becomes true while reading. With `audit`, the
// items' roms and disks are collected in the same pass and stored there
// when the lists were read.
std::optional<AllData> main(const QString &path, const std::atomic<bool> *cancel = nullptr,
                            AuditRecords *audit = nullptr);

} // namespace vexa::xml_parse_sl
