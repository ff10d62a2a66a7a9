#pragma once

#include "gamelist/ui_game_list_table_1_level_99.h"

namespace vexa {

// The flat table of the software lists: icons by support level, and launch
// requests of kind "softwarelist".
class GameList_100 : public GameList_99
{
public:
    explicit GameList_100(QWidget *parent = nullptr);

protected:
    Status_Image new_func_status_image_of(const QString &value) const override;
};

} // namespace vexa
