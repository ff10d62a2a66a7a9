#pragma once

#include <QString>

namespace vexa {

// The one constant that tells the two programs apart. Everything that
// differs between them (file names, columns, categories) is chosen from it.
enum class ListKind { Mame, SoftwareList };

inline QString list_kind_name(ListKind kind)
{
    return kind == ListKind::Mame ? QStringLiteral("mame") : QStringLiteral("softwarelist");
}

} // namespace vexa
