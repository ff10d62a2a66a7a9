#pragma once

#include "core/list_kind.h"
#include "data/all_data.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// Documentation files and artwork in the public formats, written from a
// real data set so that they name real ids: what the extra panel is shown
// and measured on when no user collection is at hand.
namespace vexa::bench {

// The entries of the data set grouped as documentation files group them:
// each parent with its clones, parents in id order.
QList<QStringList> families(const AllData &data);

// history.xml with one entry per family, its text made from the entries'
// own fields; entries are added until the file holds at least
// `min_bytes` (0: one pass). Machines go in "systems", software items in
// "software".
bool write_history_xml(const QString &path, const AllData &data, ListKind kind, qint64 min_bytes = 0);
// The same texts in history.dat ("$info=" or "$list=" headers, "$bio").
bool write_history_dat(const QString &path, const AllData &data, ListKind kind, qint64 min_bytes = 0);
// mameinfo.dat: a "$mame" entry per parent and a "$drv" entry per source
// file (under its name without folders, as the file names drivers).
bool write_mameinfo_dat(const QString &path, const AllData &data);
// command.dat and command_english.dat for the fighting games of a few
// drivers, each with several sections written in symbol codes.
bool write_command_dat(const QString &path, const AllData &data, bool english);

// A picture of `size` for an entry: a snapshot-like scene, or a title
// screen with the entry's name; encoded as PNG.
QByteArray entry_picture(const QString &id, const QString &title, QSize size, bool title_screen);

// An archive of one PNG member per id ("id.png", or "list/name.png" for
// software). With `distinct` > 0 only that many different pictures are
// drawn and reused, which keeps a 45,000-member archive quick to make.
bool write_picture_zip(const QString &path, const AllData &data, const QStringList &ids, ListKind kind, QSize size,
                       bool title_screen, int distinct = 0);
// A folder of pictures, in the layout of the list kind.
bool write_picture_folder(const QString &folder, const AllData &data, const QStringList &ids, ListKind kind,
                          QSize size, bool title_screen);

} // namespace vexa::bench
