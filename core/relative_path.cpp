#include "core/relative_path.h"

#include <QDir>
#include <QFileInfo>

namespace vexa {

QString relative_to_folder_or_absolute(const QString &path, const QString &folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(QDir(folder), path).absoluteFilePath());
    const QString relative = QDir(folder).relativeFilePath(absolute);
    // Qt hands back the absolute path when no relative one exists (another
    // drive or share on Windows).
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return QDir::toNativeSeparators(absolute);
    return QDir::toNativeSeparators(relative);
}

} // namespace vexa
