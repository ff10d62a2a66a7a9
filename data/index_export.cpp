/*
 * Writes the internal and external indexes out as folder files, one for each category or loaded
 * file. Both exports first make sure the folder exists, then build a file's bytes in memory and
 * write them atomically. The first failure ends the export and its path is returned, while files
 * written earlier stay in place. The external export also splits sections into ids the data set
 * knows and ids it does not, and the unknown ones go to a companion file.
 */
#include "data/index_export.h"

#include "core/text_compare.h"
#include "core/text_decode.h"
#include "data/folders_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vexa {

namespace {

QStringList sorted_unique(const QStringList &ids)
{
    // The set removes repeats but has no fixed order, so the sort is what makes the output
    // repeatable.
    QStringList out = QSet<QString>(ids.begin(), ids.end()).values();
    std::sort(out.begin(), out.end(), code_point_less);
    return out;
}

QByteArray internal_category_file(const IndexEntry &entry)
{
    const QByteArray end = folders_save::line_end();
    QByteArray out;
    out += "[FOLDER_SETTINGS]" + end + "RootFolderIcon golden" + end + "SubFolderIcon golden" + end + end;
    out += "[ROOT_FOLDER]" + end;
    for (const QString &id : sorted_unique(entry.gamelist))
        out += id.toUtf8() + end;
    out += end;
    if (!entry.children)
        return out;
    QStringList keys = entry.children->keys();
    std::sort(keys.begin(), keys.end(), code_point_less);
    for (const QString &key : keys) {
        const QStringList ids = entry.children->value(key);
        if (ids.isEmpty())
            continue;
        out += '[' + key.toUtf8() + ']' + end;
        for (const QString &id : sorted_unique(ids))
            out += id.toUtf8() + end;
        out += end;
    }
    return out;
}

QString in_folder(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace

bool make_export_folder(const QString &folder)
{
    const QFileInfo info(folder);
    // mkpath() cannot create a folder where a regular file has the same name.
    if (info.exists() && !info.isDir())
        QFile::remove(folder);
    QDir().mkpath(folder);
    // Checking the disk covers both a folder just made and one that was already there.
    return QFileInfo(folder).isDir();
}

ExportResult export_all_internal_index(const GlobalVariable &gv, const QString &folder)
{
    if (!make_export_folder(folder))
        return {false, folder};
    // With no data set there is nothing to write, which counts as success; the folder has been
    // made by now.
    if (!gv.all_data)
        return {};
    const InternalIndex &index = gv.all_data->internal_index;
    for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
        const QString path = in_folder(folder, it.key() + QStringLiteral(".ini"));
        if (!write_file_atomically(path, internal_category_file(it.value())))
            return {false, path};
    }
    return {};
}

ExportResult export_all_external_index_and_clean(const GlobalVariable &gv, const QString &folder)
{
    if (!make_export_folder(folder))
        return {false, folder};
    static const QSet<QString> none;
    // Without a data set every id counts as unknown, so the ids all end up in the companion files.
    const QSet<QString> &all = gv.all_data ? gv.all_data->set_data.all_set : none;
    for (auto file = gv.external_index.constBegin(); file != gv.external_index.constEnd(); ++file) {
        FolderFile cleaned;
        FolderFile lost;
        for (auto section = file->constBegin(); section != file->constEnd(); ++section) {
            // Settings lines are not ids, so they are copied without the filter.
            if (section.key() == folder_settings_section) {
                cleaned.insert(section.key(), section.value());
                continue;
            }
            QStringList kept;
            QStringList dropped;
            QSet<QString> seen;
            // Lines a, x, a, x with only a known give kept = [a] and dropped = [x], both in
            // first-seen order.
            for (const QString &id : section.value()) {
                if (seen.contains(id))
                    continue;
                seen.insert(id);
                (all.contains(id) ? kept : dropped).append(id);
            }
            // Inserted even when nothing was kept, so the section itself survives in the copy.
            cleaned.insert(section.key(), kept);
            if (!dropped.isEmpty())
                lost.insert(section.key(), dropped);
        }
        const QString name = QFileInfo(file.key()).fileName();
        const QString path = in_folder(folder, name);
        if (!write_file_atomically(path, folders_save::format(cleaned)))
            return {false, path};
        if (lost.isEmpty())
            continue;
        // Added only after the emptiness test, since settings lines would otherwise make an intact
        // file look as if it had lost ids.
        lost.insert(folder_settings_section, file->value(folder_settings_section));
        // The suffix is appended to the full name: "a.ini" gets the companion "a.ini.txt".
        const QString companion = path + QStringLiteral(".txt");
        if (!write_file_atomically(companion, folders_save::format(lost)))
            return {false, companion};
    }
    return {};
}

} // namespace vexa
