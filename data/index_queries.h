#pragma once

#include "core/global_variable.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vexa {

// Which ids belong to each kind of index entry. Results have no meaningful
// order and may hold ids the data set does not know (and, for folder files,
// repeats); the list model drops those. A missing category, child, file or
// section gives an empty result.

// The list itself, without a copy; null when the category or child is
// missing.
const IdList *find_internal_index_list(const QString &category, const std::optional<QString> &child = std::nullopt,
                                       const GlobalVariable &gv = global_variable());

QStringList get_id_list_from_internal_index(const QString &category, const std::optional<QString> &child = std::nullopt,
                                            const GlobalVariable &gv = global_variable());

QStringList get_id_list_from_external_index(const QString &path, const std::optional<QString> &section = std::nullopt,
                                            const GlobalVariable &gv = global_variable());

// Source-file folder files: each line names a source file (its machines are
// the internal `sourcefile` child of that name); "- id" or "-<TAB>id"
// leaves a machine out.
QStringList get_id_list_from_external_index_by_source(const QString &path,
                                                      const std::optional<QString> &section = std::nullopt,
                                                      const GlobalVariable &gv = global_variable());

// Software-list folder files: each line names a software list; exclusions
// as above.
QStringList get_id_list_from_external_index_sl_by_xml(const QString &path,
                                                      const std::optional<QString> &section = std::nullopt,
                                                      const GlobalVariable &gv = global_variable());

// "available_set" or "unavailable_set", with the available-hide list and the
// category filter applied.
QSet<QString> get_id_list_for_available_or_unavailable(const QString &which,
                                                       const GlobalVariable &gv = global_variable());

// Ids of a folder-file list that the data set does not know, each once.
QStringList get_id_list_of_illegal_items(const QString &path, const std::optional<QString> &section = std::nullopt,
                                         const GlobalVariable &gv = global_variable());

// Replaces a loaded folder file's ROOT_FOLDER list (no section) or a
// section's list (created when missing); an unloaded file is left alone.
// Marking the file as edited is the caller's part.
void set_id_list_for_external_index(const QStringList &ids, const QString &path,
                                    const std::optional<QString> &section = std::nullopt,
                                    GlobalVariable &gv = global_variable());

// The exclusion rule of source-file and software-list folder files, shared
// so that both queries read lines alike. Given the lines and the ids of one
// name, returns the result.
QStringList ids_of_named_lists(const QStringList &lines, const std::function<QStringList(const QString &)> &ids_of_name);

} // namespace vexa
