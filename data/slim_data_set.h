#pragma once

#include "data/all_data.h"

#include <QStringList>

namespace vexa {

// Permanent slimming of the data set: internal categories or columns the
// user does not want. Each builds the smaller data set aside; the caller
// saves it to the data cache and, once that worked, ends the program so
// that the next start reads it.

// Every internal category except the three every list relies on
// ("all_set", "clone_set", "parent_set"), in ascending order.
QStringList deletable_internal_categories(const AllData &data);
AllData data_set_without_categories(const AllData &data, const QStringList &categories);

// Every column of the data set, in ascending order.
QStringList deletable_columns(const AllData &data);
// The data set keeping the other columns in their order; without any
// column left, every row is empty.
AllData data_set_without_columns(const AllData &data, const QStringList &columns);

} // namespace vexa
