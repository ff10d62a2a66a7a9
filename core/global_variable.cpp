/*
 * Creates the shared state on first use; its column list is empty until a data set exists.
 */
#include "core/global_variable.h"

namespace vexa {

const QStringList &GlobalVariable::columns() const
{
    // Static because a reference to it is returned.
    static const QStringList none;
    return all_data ? all_data->columns : none;
}

GlobalVariable &global_variable()
{
    static GlobalVariable state;
    return state;
}

} // namespace vexa
