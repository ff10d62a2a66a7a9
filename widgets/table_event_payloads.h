#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vexa::payload {

// Events carry no data; a sender keeps its payload as a dynamic property of
// itself, set right before it posts, and a receiver reads it through the
// sender. These are the property names the game-list tables read.

// Index panel, <<IndexBeChosen>>: [kind, level-1 key] or [kind, level-1
// key, level-2 key] as a QStringList; an empty list or no property means
// "no category".
inline constexpr auto index_chosen = "new_var_data_for_virtual_event";
// Toolbar, <<GameListSearch>> / <<GameListSearchRegular>>: the search text.
inline constexpr auto search = "new_var_data_for_virtual_event_search";
// Toolbar, <<FindItemById>>: the id to find.
inline constexpr auto find_item_by_id = "new_var_data_for_FindItemById";
// Toolbar, <<GameList_Quick_Jump>> / <<GameList_Quick_Jump_Reverse>>.
inline constexpr auto quick_jump = "new_var_data_for_virtual_event_quick_jump";
// Set by a table for <<CurrentGameListNumber>> (also readable through
// GameListTable::new_var_data_for_CurrentGameListNumber()).
inline constexpr auto current_gamelist_number = "new_var_data_for_CurrentGameListNumber";

inline QString text_of(const QObject *sender, const char *name)
{
    return sender ? sender->property(name).toString() : QString();
}

inline std::optional<QStringList> index_payload_of(const QObject *sender)
{
    if (!sender)
        return std::nullopt;
    const QStringList parts = sender->property(index_chosen).toStringList();
    if (parts.isEmpty())
        return std::nullopt;
    return parts;
}

} // namespace vexa::payload
