#pragma once

#include "data/all_data.h"

namespace vexa::bench {

// A data set shaped like MAME's machine list (columns, clone ratio,
// category sizes), for measuring before a real list is at hand.
AllData make_synthetic_mame(int machines);

} // namespace vexa::bench
