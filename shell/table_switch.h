#pragma once

class QObject;

namespace vexa {

class GameListTable;

// Moving the showing role between the three table forms and switching the
// shown column group. All work on global_variable().all_tables and
// the_showing_table.
namespace table_switch {

// Puts a table back into the one cell of its pane (no change when it is in).
void place_table(GameListTable *table);

// Takes every table other than the showing one out of the layout.
void hide_other_table();

// <<GamelistChangeGroupMode>>: flat → two-level → collapsible → flat. The
// next table takes over the column widths, shown columns, selection (the
// same selected set), multi-select mode, sort and search of the one it
// replaces, and `gamelist_level` stores the new form. `root` posts the request for
// the current category, from which the new table builds its list.
void change_group_mode(QObject *root);

// <<GameListChangeColumnsToShow>>: column group 1 → 2 → 3 → 1 on the
// showing table.
void change_columns_to_show();

// The table whose widget is `sender` or holds it; null when none is.
GameListTable *table_of_sender(QObject *sender);

} // namespace table_switch
} // namespace vexa
