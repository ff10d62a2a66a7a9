#pragma once

#include "core/global_variable.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexa {

// One list of a loaded folder file: a section, or with no section the
// file's own ROOT_FOLDER list.
struct Folder_Target
{
    QString file;
    std::optional<QString> section;

    bool operator==(const Folder_Target &) const = default;
};

// The target of a chosen-index payload of kind "external_ini_file"
// ([kind, file] or [kind, file, section]); no value for any other payload.
std::optional<Folder_Target> folder_target_of_payload(const std::optional<QStringList> &payload);

// Every editable folder file (loaded and found writable), by path, with its
// sections by name; FOLDER_SETTINGS and ROOT_FOLDER are not sections a
// user picks, the file's own row stands for ROOT_FOLDER.
struct Editable_Folder_File
{
    QString path;
    QStringList sections;
};
QList<Editable_Folder_File> editable_folder_files(const GlobalVariable &gv = global_variable());

// Adds the ids the target lacks. False, with nothing changed, when it
// already holds every one; otherwise the file counts as edited.
bool add_ids_to_folder_target(const Folder_Target &target, const QStringList &ids,
                              GlobalVariable &gv = global_variable());

// Removes those of the ids that the target holds and returns them; an
// empty result changed nothing. The file counts as edited otherwise.
QSet<QString> remove_ids_from_folder_target(const Folder_Target &target, const QSet<QString> &ids,
                                            GlobalVariable &gv = global_variable());

// Removes the ids whether the target holds them or not, and counts the
// file as edited (the shown category's own delete entry).
void remove_ids_from_folder_target_always(const Folder_Target &target, const QSet<QString> &ids,
                                          GlobalVariable &gv = global_variable());

// The four whole-category edits of the shown folder category, worked out
// from the ids its list holds now.
enum class Shown_Folder_Edit {
    Delete_Parents,          // the parents among them go
    Delete_Clones,           // the clones among them go
    Add_Clones_Of_Parents,   // each parent's clones join
    Add_Parents_Of_Clones,   // each clone's parent joins
};
bool is_deletion(Shown_Folder_Edit edit);
QSet<QString> ids_of_shown_folder_edit(Shown_Folder_Edit edit, const QStringList &current_ids, const AllData &data);

} // namespace vexa
