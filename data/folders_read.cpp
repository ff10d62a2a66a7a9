/*
 * Turns the folder files found on a search path into an index from file path to sections to id
 * lists, and stores the result in gv. Each file is read whole, decoded strictly, split into lines
 * and sorted into sections; one that fails a step is left out while the others still load. Which
 * files may be written is worked out from the finished index, so load_folder_files does that after
 * reading.
 */
#include "data/folders_read.h"

#include "core/text_decode.h"
#include "data/folders_search.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace vexa::folders_read {

namespace {

// Strict decoding: a file that is not UTF-8 is not a folder file.
std::optional<QString> decode_strict_utf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held over for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(strip_utf8_bom(bytes));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString section_name(const QString &header_text)
{
    // Case and outer blanks are ignored just for recognising the two special names: " Root_Folder
    // " gives root_folder_section, while any other name is returned exactly as written, blanks
    // included.
    const QString folded = header_text.trimmed().toLower();
    if (folded == QLatin1String("folder_settings"))
        return folder_settings_section;
    if (folded == QLatin1String("root_folder"))
        return root_folder_section;
    return header_text;
}

ExternalIndex read_all(const QString &folders_path, const QString &extension, const MachineDict *known_ids)
{
    ExternalIndex index;
    const QStringList folders = QString(folders_path).remove(QLatin1Char('"')).split(QLatin1Char(';'));
    for (const QString &folder : folders) {
        const QMap<QString, QString> files = folders_search::search(folder, extension);
        for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
            if (std::optional<FolderFile> file = read_folder_ini(it.key(), known_ids))
                index.insert(it.key(), std::move(*file));
        }
    }
    return index;
}

} // namespace

std::optional<FolderFile> parse_folder_ini(const QByteArray &bytes, const MachineDict *known_ids)
{
    const std::optional<QString> text = decode_strict_utf8(bytes);
    if (!text)
        return std::nullopt;
    FolderFile file;
    QStringList *current = nullptr;
    for (const QString &raw : split_lines(*text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.size() >= 2 && line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']')) {
            // A header seen twice continues its first list. The pointer stays usable because only
            // this line inserts while lines are read, and it resets the pointer at once.
            current = &file[section_name(line.mid(1, line.size() - 2))];
            continue;
        }
        // An entry before the first header rejects the whole file.
        if (!current)
            return std::nullopt;
        const QString entry = line.toLower();
        // The lookup uses the lower-case text. A known id is stored as the dictionary's own
        // string; an unknown one is kept in lower case rather than dropped, as is every entry when
        // known_ids is null.
        const int row = known_ids ? known_ids->row_of(entry) : MachineDict::npos;
        current->append(row != MachineDict::npos ? known_ids->id(row) : entry);
    }
    if (!file.contains(folder_settings_section))
        file.insert(folder_settings_section, {});
    if (!file.contains(root_folder_section))
        file.insert(root_folder_section, {});
    return file;
}

std::optional<FolderFile> read_folder_ini(const QString &path, const MachineDict *known_ids)
{
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return std::nullopt;
    return parse_folder_ini(bytes, known_ids);
}

ExternalIndex get_external_index_data(const QString &folders_path, ListKind kind, const MachineDict *known_ids)
{
    const QString extension = kind == ListKind::Mame ? QStringLiteral(".ini") : QStringLiteral(".sl_ini");
    return read_all(folders_path, extension, known_ids);
}

ExternalIndex get_external_read_only_index_data(const QString &folders_path, const QString &extension)
{
    return read_all(folders_path, extension, nullptr);
}

bool may_write(const QString &path)
{
    return QFileInfo(path).isWritable();
}

QSet<QString> editable_files(const ExternalIndex &index, const WriteTest &writable)
{
    QSet<QString> editable;
    // Remembers the answer for each folder, so it is tested once however many files it holds. A
    // file in an unwritable folder is not tested itself.
    QHash<QString, bool> folder_writable;
    for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
        const QString folder = QFileInfo(it.key()).absolutePath();
        auto known = folder_writable.constFind(folder);
        if (known == folder_writable.constEnd())
            known = folder_writable.insert(folder, writable(folder));
        if (known.value() && writable(it.key()))
            editable.insert(it.key());
    }
    return editable;
}

void load_folder_files(GlobalVariable &gv)
{
    const QString folders_path = gv.user_configure_data.text(QStringLiteral("folders_path"));
    const MachineDict *known = gv.all_data ? &gv.all_data->machine_dict : nullptr;
    gv.external_index = get_external_index_data(folders_path, gv.gamelist_type, known);
    if (gv.gamelist_type == ListKind::Mame)
        gv.external_index_by_source = get_external_read_only_index_data(folders_path, QStringLiteral(".source_ini"));
    else
        gv.external_index_sl_by_xml = get_external_read_only_index_data(folders_path, QStringLiteral(".xml_ini"));
    // Needs the new external_index. Marks set before this load refer to lists that have just been
    // replaced, so they are cleared as well.
    gv.external_index_files_editable = editable_files(gv.external_index);
    gv.external_index_files_be_edited.clear();
}

} // namespace vexa::folders_read
