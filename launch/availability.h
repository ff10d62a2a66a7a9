#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexa {

// Which entries the user has ROM files for, in the shared state: the
// available set, the unavailable set (every other id) and the filter set of
// the available list. They belong to the GUI thread; a scan builds its own
// set on a worker and the GUI thread installs it whole.

// Makes `ids` the available set and everything else of the data set the
// unavailable set; with `save`, also writes the availability cache.
void set_available_gamelist(const QSet<QString> &ids, bool save);

// The ids of the internal categories named by the configuration's `filter`
// (machine list only), taken out of the available list.
void initial_available_filter_set();

// MAME's ROM folders, from its "-showconfig" (waits for MAME). When MAME
// gives no rompath, the list is empty and `why` says what went wrong.
QStringList get_roms_folder_list(QString *why = nullptr);

// The available ids found in the ROM folders (the given ones, or MAME's).
QSet<QString> get_files_names_in_rompath(bool merged, const std::optional<QStringList> &folders = std::nullopt);
QSet<QString> get_files_names_in_rompath_sl(bool merged,
                                            const std::optional<QStringList> &folders = std::nullopt);

// What a scan did, for the user: the ROM folders it searched and what it
// found there, or why it did not scan.
struct AvailabilityScan
{
    // False when MAME gave no ROM folders (it could not run, or printed no
    // rompath): then nothing was changed, and `error` says why.
    bool done = false;
    QString error;
    QStringList folders;   // in MAME's order
    qsizetype found = 0;
};

// The scan of the menu: MAME's ROM folders, then the scan of the list kind
// on a worker behind the progress bar, then the new sets installed and the
// cache rewritten. Without an answer from MAME the owned list and its cache
// stay as they were: an empty list would only say that the user has nothing.
AvailabilityScan scan_available_gamelist(bool merged);

} // namespace vexa
