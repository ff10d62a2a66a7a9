#pragma once

#include "data/all_data.h"
#include "data/audit_records.h"

#include <QString>

#include <atomic>
#include <optional>

namespace vexa::xml_parse_mame {

// Reads MAME's machine list (the output of -listxml) into the data set, with
// the translation column equal to the description. Returns nothing, after a
// console line saying why, when the file is missing, empty or not
// well-formed XML, or when `cancel` becomes true while reading.
// With `source_complete`, the file may still be growing while MAME writes
// it; it is read to its end once the flag is set. With `audit`, the audit
// records are collected in the same pass and stored there when the list
// was read.
std::optional<AllData> main(const QString &path, const std::atomic<bool> *cancel = nullptr,
                            const std::atomic<bool> *source_complete = nullptr, AuditRecords *audit = nullptr);

// Removes empty entries from an index: children without ids, children maps
// left empty, and then categories with neither children nor ids.
void clean_internal_index(InternalIndex &index);

} // namespace vexa::xml_parse_mame
