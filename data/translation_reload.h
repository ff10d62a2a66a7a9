#pragma once

#include "data/machine_dict.h"

#include <QHash>
#include <QString>

namespace vexa {

struct GlobalVariable;

// What the game-name translation window does with a file, apart from the
// window: check the file, apply its table to the installed data set, save
// the data cache.

struct TranslationFileCheck
{
    bool ok = false;
    // When not ok: the translated warning the window shows.
    QString warning;
    // When ok: the table to apply (at least one of its ids is in the rows).
    QHash<QString, QString> table;
};

// Reads and validates a translation file against the rows. An empty path,
// a missing or unreadable file, an empty table and a table none of whose
// ids is in the rows each give their own warning.
TranslationFileCheck check_translation_file(const QString &path, const MachineDict &rows);

// Writes the table into the installed data set and keeps the shared column
// look-ups in step when a "translation" column had to be added.
void apply_translation_to_data_set(GlobalVariable &gv, const QHash<QString, QString> &table);

// Saves the installed data set to the data cache of its list kind; false
// when it could not be written (the previous cache is then kept).
bool save_installed_data_set(const GlobalVariable &gv);

// The warning shown when that save failed.
QString cache_save_failed_warning(const GlobalVariable &gv);

} // namespace vexa
