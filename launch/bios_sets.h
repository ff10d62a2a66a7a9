#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexa {

// The BIOS set names of `machine` in MAME's "-listxml" output, in document
// order: the "biosset" children of the first top-level "machine" (or
// "game") element whose trimmed, lower-cased name is the machine id. An
// empty list when no such element exists; no value when the output is not
// one well-formed XML document.
std::optional<QStringList> bios_sets_from_listxml(const QByteArray &xml, const QString &machine);

// The names that contain "uni" in any case, in the same order.
QStringList uni_bios_sets(const QStringList &bios_sets);

// The uni BIOS set to start with: the names sorted by character order, then
// from the last backwards the first that does not end in "o" (any case);
// when all do, the last. Empty when there is none.
QString choose_uni_bios(QStringList uni_sets);

} // namespace vexa
