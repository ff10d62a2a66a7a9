#pragma once

#include "data/all_data.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace vexa::test {

inline QString fixture(const char *name)
{
    return QStringLiteral(VEXA_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

// Writes `bytes` to a file in `dir` and returns its path.
inline QString write_temp(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QSet<QString> as_set(const QStringList &ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

// The ids of a category (child empty) or of one of its children; nullopt
// when the category or child does not exist.
inline std::optional<QStringList> index_ids(const AllData &data, const QString &category, const QString &child = {})
{
    const auto it = data.internal_index.constFind(category);
    if (it == data.internal_index.constEnd())
        return std::nullopt;
    if (child.isNull())
        return it->gamelist;
    if (!it->children || !it->children->contains(child))
        return std::nullopt;
    return it->children->value(child);
}

} // namespace vexa::test
