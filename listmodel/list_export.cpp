/*
 * Turns ids into sorted text lines, with cells looked up in the data set if wanted, and writes or
 * deletes the export file.
 */
#include "listmodel/list_export.h"

#include "core/text_compare.h"
#include "core/text_decode.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vexa::list_export {

namespace {

QByteArray platform_line_end()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

} // namespace

QStringList lines(QStringList ids, bool with_cells, const QStringList &shown_columns, const AllData &data)
{
    std::sort(ids.begin(), ids.end(), code_point_less);
    if (!with_cells)
        return ids;
    // Position of each shown column: -1 for the id, -2 for a column to skip.
    const MachineDict &dict = data.machine_dict;
    QList<int> positions;
    for (const QString &column : shown_columns) {
        const int position = column == QLatin1String("#id") ? -1 : static_cast<int>(data.columns.indexOf(column));
        // indexOf gives -1 for an unknown column, which would read as the id, so it becomes -2:
        // "#id", a column at index 3 and an unknown one give -1, 3, -2.
        positions.append(position == -1 && column != QLatin1String("#id") ? -2 : position);
    }
    QStringList out;
    out.reserve(ids.size());
    for (const QString &id : std::as_const(ids)) {
        const int row = dict.row_of(id);
        QString line;
        // A skipped column adds no tab, but a known column whose id has no row still adds one, so
        // the cells after it stay in their places.
        for (const int position : std::as_const(positions)) {
            if (position == -1)
                line += id;
            else if (position >= 0 && row != MachineDict::npos && position < dict.columns_count())
                line += dict.value(row, position);
            else if (position == -2)
                continue;
            line += QLatin1Char('\t');
        }
        out.append(line);
    }
    return out;
}

bool write(const QString &path, const QStringList &lines, bool byte_order_mark)
{
    const QByteArray end = platform_line_end();
    QByteArray bytes;
    if (byte_order_mark)
        bytes += QByteArrayLiteral("\xEF\xBB\xBF");
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += end;
    }
    return write_file_atomically(path, bytes);
}

bool remove(const QString &path)
{
    // exists() follows links and is false for a link whose target is gone; the second test lets
    // such a link be deleted too.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    return QFile::remove(path);
}

} // namespace vexa::list_export
