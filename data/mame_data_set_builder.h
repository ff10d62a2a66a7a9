#pragma once

#include "data/all_data.h"
#include "data/mame_machine_record.h"
#include "data/utf8_text_pool.h"

#include <vector>

namespace vexa {

class MameIndexCollector;

// Builds the machine-list data set from the machine records: the clone
// relations, the 25 categories (cleaned of empty entries), and the rows. The
// texts of `pool` move into the data set, so the pool is spent. `fed`, when
// given, has been fed every record in order already, as they were read;
// without it the records are fed here.
AllData build_mame_data_set(const QString &version, const std::vector<MachineRecord> &records,
                            const std::vector<MachineFactEntry> &facts, Utf8TextPool &pool,
                            MameIndexCollector *fed = nullptr);

} // namespace vexa
