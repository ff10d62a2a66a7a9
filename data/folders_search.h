#pragma once

#include <QMap>
#include <QString>

namespace vexa::folders_search {

// Every file directly in `folder` whose name ends in `extension`, as path →
// file name. The path is the folder joined with the name, as the folder was
// written; an empty folder means the program folder and gives bare names.
// Names match by the platform's rule (letter case counts except on Windows).
QMap<QString, QString> search(const QString &folder, const QString &extension = QStringLiteral(".ini"));

} // namespace vexa::folders_search
