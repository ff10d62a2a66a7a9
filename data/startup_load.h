#pragma once

#include "core/global_variable.h"

namespace vexa {

// Installs a loaded data set into the shared state: the data set's members,
// the column look-ups, the searched columns and the ids whose pictures keep
// their aspect ratio.
void install_data_set(GlobalVariable &gv, std::unique_ptr<AllData> data);

// Loads the availability cache and both hide lists for the installed data
// set, and fills the availability sets from them.
void load_availability_and_hide_lists(GlobalVariable &gv);

// The ids of `all_ids` that `taken` lacks.
QSet<QString> ids_not_in(const QSet<QString> &all_ids, const QSet<QString> &taken);

// The ids of the level-1 lists of the named internal categories.
QSet<QString> ids_of_internal_categories(const InternalIndex &index, const QStringList &keys);

} // namespace vexa
