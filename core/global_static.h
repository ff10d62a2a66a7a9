#pragma once

#include "core/list_kind.h"

#include <QString>
#include <QStringList>

namespace vexa {

inline constexpr auto version_text = "v2.1.7";

// "Vexa (v2.1.7)": heads the window title of both programs.
QString version_string();

// The program's title, passed through the interface translation.
QString title_string(ListKind kind);

// Order of the internal categories in the index panel.
QStringList index_order(ListKind kind);

// The 21 picture kinds, in chooser and configuration order.
const QStringList &image_types();

// Documents of the first text viewer (depends on the list kind) and of the
// second one (move lists).
QStringList extra_text_types(ListKind kind);
const QStringList &extra_text_types_2();

// All eight documents, in the order of their configuration keys.
const QStringList &document_types();

// Column that picks a row's status icon.
QString icon_column_name(ListKind kind);

} // namespace vexa
