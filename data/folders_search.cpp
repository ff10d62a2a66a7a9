#include "data/folders_search.h"

#include <QDir>

namespace vexa::folders_search {

QMap<QString, QString> search(const QString &folder, const QString &extension)
{
    QMap<QString, QString> found;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!dir.exists())
        return found;
    QDir::Filters filters = QDir::Files;
#ifndef Q_OS_WIN
    filters |= QDir::CaseSensitive;
#endif
    QString prefix = folder;
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');
    const QStringList names = dir.entryList({QStringLiteral("*") + extension}, filters, QDir::Name);
    for (const QString &name : names) {
        // A wildcard character inside the extension would widen the match;
        // the extensions used are plain, so check the end exactly as well.
#ifdef Q_OS_WIN
        if (!name.endsWith(extension, Qt::CaseInsensitive))
            continue;
#else
        if (!name.endsWith(extension))
            continue;
#endif
        found.insert(prefix + name, name);
    }
    return found;
}

} // namespace vexa::folders_search
