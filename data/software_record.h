#pragma once

#include "data/string_pool.h"

namespace vexa {

// What the data set needs of one software element; texts are positions in
// the text pool, `absent` marks a value the element did not have.
struct SoftwareRecord
{
    static constexpr StrRef absent = 0xffffffffu;

    StrRef id = absent;
    StrRef xml = absent;        // the list name in id form
    StrRef name = absent;       // as written
    StrRef supported = absent;
    StrRef cloneof = absent;    // the parent's id
    StrRef description = absent;
    StrRef year = absent;
    StrRef publisher = absent;
    StrRef alt_title = absent;
};

} // namespace vexa
