#pragma once

#include <QString>

namespace vexa {

// The form in which the configuration stores a chosen file: relative to
// `folder` when it can be expressed that way, else absolute (a file on
// another drive than the program). Native separators, so the stored value
// reads like the defaults written on the same system.
QString relative_to_folder_or_absolute(const QString &path, const QString &folder);

} // namespace vexa
