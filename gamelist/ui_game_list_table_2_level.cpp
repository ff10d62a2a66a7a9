/*
 * Puts the grouped list model under a flat table and then changes only how a row is looked up and
 * where its status icon is drawn.
 */
#include "gamelist/ui_game_list_table_2_level.h"

namespace vexa {

template<typename Base>
GameList_level_2<Base>::GameList_level_2(QWidget *parent)
    : GameList_level_2(parent, std::make_unique<Data_Holder_level_2_3>())
{
}

template<typename Base>
GameList_level_2<Base>::GameList_level_2(QWidget *parent, std::unique_ptr<Data_Holder_level_2_3> holder)
    : Base(parent)
{
    // level_2_holder() casts the installed holder without a check, so it must be a
    // Data_Holder_level_2_3 or a class derived from it.
    this->install_data_holder(std::move(holder));
}

template<typename Base>
std::optional<int> GameList_level_2<Base>::new_func_table_find_item(const std::optional<QString> &id) const
{
    if (!id || !level_2_holder().is_item_in_current_list(*id))
        return std::nullopt;
    return Base::new_func_table_find_item(id);
}

template<typename Base> int GameList_level_2<Base>::new_func_icon_left(const QString &id) const
{
    const int gap = this->new_var_space_before_icon;
    // With a gap of 3 and icons 16 wide, a top-level icon starts at 3 and a clone's at 19.
    return level_2_holder().is_top_level(id) ? gap : gap + this->new_var_icon_width;
}

template<typename Base>
void GameList_level_2<Base>::new_func_table_draw_icon_colunm(QPainter &painter, int, const QString &id, int dict_row,
                                                             int top, int bottom, const QColor &)
{
    // Drawn whatever the icon column's width; the first cell covers what
    // runs past it.
    this->new_func_table_draw_icon_image(painter, new_func_icon_left(id), (top + bottom) / 2,
                                         this->new_func_table_choose_icon_image(dict_row), id);
}

// The member bodies are in this source file, so a further base needs its own instantiation here to
// link.
template class GameList_level_2<GameList_99>;
template class GameList_level_2<GameList_100>;

} // namespace vexa
