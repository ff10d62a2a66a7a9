#pragma once

class QWidget;

namespace vexa {

class GameListTable;

// Creates the table form `level` (1 flat, 2 two-level, 3 collapsible) as a
// child of `parent` and does the set-up that only the table module knows:
// the data set and the folder files (both from global_variable()), all
// columns (the data set's columns followed by "#id"), the column header
// names, the icon column, and its exclusive handlers of the table-directed
// events. The main window then places it, applies the stored column widths
// and shown columns through the GameListTable interface, and chooses the
// showing table. Returns null when no table module is built in; the main
// window then leaves its middle pane empty.
GameListTable *add_game_list(int level, QWidget *parent);

// The second half of add_game_list, for a table made by create_game_list
// (which needs nothing of the data set, so the widget can be built while
// the data set is still being read): the data set, folder files, columns,
// header names and icon column.
void give_game_list_data(GameListTable *table);

} // namespace vexa
