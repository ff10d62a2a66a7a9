#pragma once

#include "data/all_data.h"

#include <QString>
#include <QStringList>

// The list exports of the table menu: the ids of the shown list or of the
// selection, alone or with the shown columns' cells, one line per id.
namespace vexa::list_export {

// The ids in code-point order, one line each. With cells, a line holds,
// for each shown column, the id for "#id" or the id's value for a column
// of the data set, each followed by a tab (the last one too); other
// columns are skipped.
QStringList lines(QStringList ids, bool with_cells, const QStringList &shown_columns, const AllData &data);

// Writes the lines in UTF-8, each ended by the platform's line end, with
// or without a byte-order mark, through a temporary file so that a failed
// write leaves the earlier export whole. False when it could not be written.
bool write(const QString &path, const QStringList &lines, bool byte_order_mark);

// Deletes an earlier export; a missing file is no error.
bool remove(const QString &path);

} // namespace vexa::list_export
