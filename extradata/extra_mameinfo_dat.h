#pragma once

#include "core/global_variable.h"

#include <QString>
#include <QStringList>

#include <optional>

// mameinfo.dat and messinfo.dat: a machine entry's text is its "$mame"
// block, a source file's entry ("$info=cps1.cpp") its "$drv" block. Keys
// are machine names or source file names.
namespace vexa::extra_mameinfo_dat {

std::optional<QStringList> get_content_by_file_name(const QString &path, const QString &key);
std::optional<QStringList> get_content_by_file_name_by_index(const QString &path, const QString &key,
                                                            qint64 position);
std::optional<DocumentIndex> get_index(const QString &path);

} // namespace vexa::extra_mameinfo_dat
