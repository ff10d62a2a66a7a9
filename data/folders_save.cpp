/*
 * Turns folder files held in memory into text and writes them to disk. The save command takes the
 * edited paths from the shared state, formats each file's sections into one byte array and hands
 * it to the atomic writer, collecting the paths that fail. Sections and lines are sorted by code
 * point, so the bytes do not depend on the order of edits.
 */
#include "data/folders_save.h"

#include "core/text_compare.h"
#include "core/text_decode.h"

#include <algorithm>

namespace vexa::folders_save {

namespace {

// The lines are taken by value, so sorting them leaves the loaded file's own order alone.
void append_section(QByteArray &out, const QString &name, QStringList lines)
{
    std::sort(lines.begin(), lines.end(), code_point_less);
    const QByteArray end = line_end();
    out += '[' + name.toUtf8() + ']' + end;
    for (const QString &line : lines)
        out += line.toUtf8() + end;
    out += end;
}

} // namespace

QByteArray line_end()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

QByteArray format(const FolderFile &file, bool with_bom)
{
    QByteArray out;
    if (with_bom)
        out += "\xEF\xBB\xBF";
    // value() gives an empty list for an absent section, so both fixed headers are written in any
    // case.
    append_section(out, folder_settings_section, file.value(folder_settings_section));
    append_section(out, root_folder_section, file.value(root_folder_section));
    QStringList names;
    for (auto it = file.constBegin(); it != file.constEnd(); ++it)
        if (it.key() != folder_settings_section && it.key() != root_folder_section)
            names.append(it.key());
    std::sort(names.begin(), names.end(), code_point_less);
    for (const QString &name : names)
        append_section(out, name, file.value(name));
    return out;
}

bool save(const QString &path, const FolderFile &file)
{
    return write_file_atomically(path, format(file));
}

QStringList save_edited_files(GlobalVariable &gv)
{
    QStringList failed;
    QStringList paths(gv.external_index_files_be_edited.begin(), gv.external_index_files_be_edited.end());
    std::sort(paths.begin(), paths.end());
    for (const QString &path : paths) {
        const auto it = gv.external_index.constFind(path);
        // A path that is no longer loaded counts as failed, and the loop goes on to the next one.
        if (it == gv.external_index.constEnd() || !save(path, it.value()))
            failed.append(path);
    }
    // Failed paths leave the set too, so the returned list is the only record of them.
    gv.external_index_files_be_edited.clear();
    return failed;
}

} // namespace vexa::folders_save
