#pragma once

#include "data/all_data.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <optional>

namespace vexa {

// The data cache: the whole data set in a private binary file. A damaged,
// truncated or foreign file reads as no cache.
QByteArray encode_data_set(const AllData &data);
std::optional<AllData> decode_data_set(const QByteArray &file);

// Reading and saving name the file on the console when they fail.
std::optional<AllData> read_data_cache(const QString &path);
// About how much memory the data set read from the cache at `path` takes
// (three to three and a half times the file), for readying a heap for it.
std::size_t data_set_bytes_estimate(const QString &path);
bool save_data_cache(const AllData &data, const QString &path);

// The availability cache: the set of ids the user has.
QByteArray encode_id_set(const QSet<QString> &ids);
std::optional<QSet<QString>> decode_id_set(const QByteArray &file);
std::optional<QSet<QString>> read_available_cache(const QString &path);
bool save_available_cache(const QSet<QString> &ids, const QString &path);

} // namespace vexa
