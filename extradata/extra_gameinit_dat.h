#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// gameinit.dat: a machine entry's text is every "$mame" block of it. A scan
// stops at the first "$end" and so yields one block; reading from the
// index reads the entry up to the next header and yields them all.
namespace vexa::extra_gameinit_dat {

std::optional<QStringList> get_content_by_file_name(const QString &path, const QString &id);
std::optional<QStringList> get_content_by_file_name_use_index(const QString &path, const QString &id,
                                                             qint64 position);

} // namespace vexa::extra_gameinit_dat
