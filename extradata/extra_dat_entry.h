#pragma once

#include "core/global_variable.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The DAT layout shared by history.dat, sysinfo.dat, mameinfo.dat,
// messinfo.dat, gameinit.dat and the move-list files: a header line names
// the entries an entry covers ("$info=a,b" for machines, "$nes=x,y" for
// software), markers divide it, "$end" closes a block, and lines that begin
// with "#" are comments everywhere.
//
// An entry's lines come back with their line ends, turned into LF, as the
// viewers insert them one after another.
namespace vexa::dat {

using Lines = QStringList;

// The names part of a machine header "$info=names" (blanks at the end are
// not part of it, and it must begin with a non-blank), or nothing when the
// line is no such header. The line is taken as it is: a scan looks at the
// line as written, index building at the line with its blanks removed.
std::optional<QStringView> info_names(QStringView line);

struct Software_header
{
    QStringView list;
    QStringView names;
};
// "$list=names": the list is everything between "$" and the last "=" that
// is followed by a non-blank.
std::optional<Software_header> software_header(QStringView line);

// Where a scan stops collecting after the header: at the first "$end"
// line (documents with one block) or at the next header (move lists).
enum class Scan_stop { End_line, Next_header };

// The lines after the first header naming `id`, read from the start of
// the file as text; nothing when no header names it or the file cannot be
// read. Names are compared as written between the commas.
std::optional<Lines> scan_machine_entry(const QString &path, const QString &id, Scan_stop stop);

// The lines after the header at `position`, "$end" lines included, up to
// the next "$info=" header; nothing unless the first header met there
// names `id` (so a stale position never yields another entry's text).
std::optional<Lines> read_machine_entry_at(const QString &path, const QString &id, qint64 position);

// The same two finders for a software-list entry: `id` is "list name".
std::optional<Lines> scan_software_entry(const QString &path, const QString &id);
std::optional<Lines> read_software_entry_at(const QString &path, const QString &id, qint64 position);

// Every name of every "$info=" header → the position of its header line
// (a later header wins). Nothing when the file cannot be read.
std::optional<DocumentIndex> build_machine_index(const QString &path);
// "list name" of every software header (other than "$info=") → position.
std::optional<DocumentIndex> build_software_index(const QString &path);

// The lines between the first "$bio" line and the next "$end" line;
// nothing when none.
std::optional<Lines> bio_block(const Lines &lines);
// The lines between the first "$mame" or "$drv" line and the next "$end",
// markers allowed after leading blanks; nothing when none.
std::optional<Lines> mame_or_drv_block(const Lines &lines);
// The lines of every "$mame" … "$end" block, in order; nothing when none.
std::optional<Lines> all_mame_blocks(const Lines &lines);

} // namespace vexa::dat
