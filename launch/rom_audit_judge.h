#pragma once

#include "data/audit_records.h"
#include "launch/rom_audit_result.h"
#include "launch/rom_shelf.h"

#include <atomic>

namespace vexa {

// Gives every entry MAME's verdict from what the shelf found, file by file
// as MAME looks for them:
//
// - where: the set's own name first, then its parent and BIOS (the chain of
//   `romof`), each in every ROM folder in the rompath's order; a device's
//   files after those, under the device's name. A software item is looked
//   for in "list/item", "list/parent", then "item" and "parent" directly in
//   a ROM folder. A device audited as a set of its own brings in only its
//   own files, not those of the devices it uses in turn; a machine that
//   loads a dump of its own into a device's region ("device:region") does
//   not need the device's dump for it. In each ROM folder the folder of that name comes first,
//   then the ZIP archive, then the 7-Zip archive (and for software the
//   list's own archives). The first place that has the file wins.
// - how: in a folder, the file of exactly that name; in an archive, the
//   member with the dump's CRC-32 whatever it is called, else the member of
//   that name (letters in any case, also in a sub-folder). A disk is the CHD
//   file "name.chd" in a folder, judged by the SHA-1 in its header; one
//   whose header cannot be read counts as absent.
// - verdict: "not found" when the set needs any file at all (one with a
//   known dump that is not optional, its own, shared or a device's) and,
//   for a set that has files of its own (not shared with its parent or
//   BIOS; a file without a known dump counts as shared when the parent or
//   BIOS has one of that name and size), none of those is there, a file
//   found that is just one of the
//   parent's or BIOS's (same size and checksum) not counting; for a set
//   without files of its own, or a software item, when nothing at all is
//   there. Otherwise "bad" when a needed file is
//   missing or any file is of the wrong length or checksum, "best
//   available" when a file is a known bad dump, has no good dump known, or
//   is an optional one that is missing; "good" else. A machine without any
//   file is "best available" (a device without any: "not found"); a
//   software item without any file is "not found".
//
// Runs on the audit's worker thread; `done` counts the entries judged.
RomAuditResult judge_rom_audit(const AuditRecords &records, RomShelf &shelf, const std::atomic<bool> *cancel,
                               std::atomic<int> *done);

} // namespace vexa
