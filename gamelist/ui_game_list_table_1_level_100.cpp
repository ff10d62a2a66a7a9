/*
 * Gives launch requests the type "softwarelist" and picks the status icon by exact match of the
 * support text, with black for any other value.
 */
#include "gamelist/ui_game_list_table_1_level_100.h"

namespace vexa {

GameList_100::GameList_100(QWidget *parent) : GameList_99(parent)
{
    new_var_data_for_StartGame_.type = QStringLiteral("softwarelist");
}

GameList_1::Status_Image GameList_100::new_func_status_image_of(const QString &value) const
{
    if (value == QLatin1String("yes"))
        return Green;
    if (value == QLatin1String("partial"))
        return Yellow;
    if (value == QLatin1String("no"))
        return Red;
    return Black;
}

} // namespace vexa
