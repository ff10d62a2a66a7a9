/*
 * Reads and edits the id lists of folder files held in gv's external index. An edit fetches the
 * target's list, changes that local copy, marks the file in external_index_files_be_edited and
 * stores the list back. The whole-category edits only work out ids and leave it to the caller to
 * add or remove them, with is_deletion telling which.
 */
#include "data/folder_edits.h"

#include "core/text_compare.h"
#include "data/folders_read.h"
#include "data/index_queries.h"

#include <algorithm>

namespace vexa {

std::optional<Folder_Target> folder_target_of_payload(const std::optional<QStringList> &payload)
{
    // The size test comes before first() and at(1), which need those elements to exist. Parts
    // after the third are ignored.
    if (!payload || payload->size() < 2 || payload->first() != QLatin1String("external_ini_file"))
        return std::nullopt;
    Folder_Target target{payload->at(1), std::nullopt};
    if (payload->size() > 2)
        target.section = payload->at(2);
    return target;
}

QList<Editable_Folder_File> editable_folder_files(const GlobalVariable &gv)
{
    QList<Editable_Folder_File> files;
    for (auto file = gv.external_index.cbegin(); file != gv.external_index.cend(); ++file) {
        if (!gv.external_index_files_editable.contains(file.key()))
            continue;
        Editable_Folder_File entry{file.key(), {}};
        for (const QString &section : file->keys())
            if (section != folder_settings_section && section != root_folder_section)
                entry.sections.append(section);
        // Sorted by code point, so the order does not depend on how the index stores its keys.
        std::sort(entry.sections.begin(), entry.sections.end(), code_point_less);
        files.append(entry);
    }
    std::sort(files.begin(), files.end(),
              [](const Editable_Folder_File &a, const Editable_Folder_File &b) { return code_point_less(a.path, b.path); });
    return files;
}

bool add_ids_to_folder_target(const Folder_Target &target, const QStringList &ids, GlobalVariable &gv)
{
    QStringList list = get_id_list_from_external_index(target.file, target.section, gv);
    // The set grows with the list, so an id given twice is added once. With a list of a, b and ids
    // b, c, c the result is a, b, c: the existing order stays and new ids go to the end.
    QSet<QString> present(list.cbegin(), list.cend());
    bool changed = false;
    for (const QString &id : ids) {
        if (present.contains(id))
            continue;
        present.insert(id);
        list.append(id);
        changed = true;
    }
    if (!changed)
        return false;
    gv.external_index_files_be_edited.insert(target.file);
    set_id_list_for_external_index(list, target.file, target.section, gv);
    return true;
}

QSet<QString> remove_ids_from_folder_target(const Folder_Target &target, const QSet<QString> &ids, GlobalVariable &gv)
{
    QStringList list = get_id_list_from_external_index(target.file, target.section, gv);
    // Collected first, so that an empty match returns before the file is marked as edited. An id
    // the list holds twice is reported once and loses both places.
    QSet<QString> removed;
    for (const QString &id : std::as_const(list))
        if (ids.contains(id))
            removed.insert(id);
    if (removed.isEmpty())
        return removed;
    remove_ids_from_folder_target_always(target, removed, gv);
    return removed;
}

void remove_ids_from_folder_target_always(const Folder_Target &target, const QSet<QString> &ids, GlobalVariable &gv)
{
    QStringList list = get_id_list_from_external_index(target.file, target.section, gv);
    list.removeIf([&ids](const QString &id) { return ids.contains(id); });
    gv.external_index_files_be_edited.insert(target.file);
    set_id_list_for_external_index(list, target.file, target.section, gv);
}

bool is_deletion(Shown_Folder_Edit edit)
{
    return edit == Shown_Folder_Edit::Delete_Parents || edit == Shown_Folder_Edit::Delete_Clones;
}

QSet<QString> ids_of_shown_folder_edit(Shown_Folder_Edit edit, const QStringList &current_ids, const AllData &data)
{
    const QSet<QString> current(current_ids.cbegin(), current_ids.cend());
    const SetData &sets = data.set_data;
    const DictData &dict = data.dict_data;
    QSet<QString> ids;
    switch (edit) {
    case Shown_Folder_Edit::Delete_Parents:
        for (const QString &id : current)
            if (sets.parent_set.contains(id))
                ids.insert(id);
        break;
    case Shown_Folder_Edit::Delete_Clones:
        for (const QString &id : current)
            if (sets.clone_set.contains(id))
                ids.insert(id);
        break;
    case Shown_Folder_Edit::Add_Clones_Of_Parents:
        // Clones outside all_set or already listed are left out, so the result holds only ids to
        // add. With p1 and c1 listed and c1, c2 as the clones of p1, it is c2 alone. An id without
        // clones gives an empty list and adds nothing.
        for (const QString &id : current)
            for (const QString &clone : dict.parent_to_clone.value(id))
                if (sets.all_set.contains(clone) && !current.contains(clone))
                    ids.insert(clone);
        break;
    case Shown_Folder_Edit::Add_Parents_Of_Clones:
        for (const QString &id : current) {
            // Two clones of one parent yield it once, since ids is a set.
            const auto parent = dict.clone_to_parent.constFind(id);
            if (parent != dict.clone_to_parent.cend() && sets.all_set.contains(*parent) && !current.contains(*parent))
                ids.insert(*parent);
        }
        break;
    }
    return ids;
}

} // namespace vexa
