#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vexa {

// The chosen-index payload: [kind, level-1 key] or [kind, level-1 key,
// level-2 key], or no value.
using IndexPayload = std::optional<QStringList>;

// Fixed row identifiers used outside the panel.
inline constexpr auto index_id_all_set = "internal|all_set";
inline constexpr auto index_id_available_set = "internal|available_set";

// Kinds of index rows.
inline constexpr auto index_kind_internal = "internal";
inline constexpr auto index_kind_external_ini = "external_ini_file";
inline constexpr auto index_kind_external_xml_ini = "external_xml_ini";
inline constexpr auto index_kind_external_source_ini = "external_source_ini";

// Derives the payload of a row from its identifier and, for a level-2 row,
// its parent's identifier (empty for a level-1 row). The kind and level-1
// key come from splitting the level-1 identifier at its first "|"; the
// level-2 key is the rest of the row's identifier, so it may hold "|".
QStringList index_payload_from_identifier(const QString &identifier, const QString &parent_identifier = {});

// The identifier a payload stands for (its parts joined by "|"); empty for
// no value. This is what the configuration stores as index_be_chosen.
QString index_identifier_from_payload(const IndexPayload &payload);

} // namespace vexa
