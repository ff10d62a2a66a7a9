/*
 * Creates a table form and fills it from the global state, in the call order the table interface
 * requires. The data set must be loaded before give_game_list_data runs, since its columns are
 * read through gv.all_data; the table receives only a raw pointer to it.
 */
#include "gamelist/add_game_list.h"

#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "gamelist/game_list_table_interface.h"
#include "gamelist/ui_game_list_table_1_level.h"

#include <QWidget>

namespace vexa {

void give_game_list_data(GameListTable *table)
{
    GlobalVariable &gv = global_variable();
    table->new_func_feed_data(gv.all_data.get(), &gv.external_index);
    table->new_func_set_all_columns(gv.all_data->columns + QStringList{QStringLiteral("#id")});
    table->new_func_header_set_column_translation(columns_translation(gv.gamelist_type));
    table->new_func_set_icon_column_index_in_header(gv.icon_column_index);
}

GameListTable *add_game_list(int level, QWidget *parent)
{
    GameListTable *table = create_game_list(level, parent);
    if (table)
        give_game_list_data(table);
    return table;
}

} // namespace vexa
