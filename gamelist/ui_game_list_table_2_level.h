#pragma once

#include "gamelist/ui_game_list_table_1_level_100.h"
#include "listmodel/data_holder_level_2_3.h"

namespace vexa {

// The two-level table: the flat table of the list kind (`Base`, GameList_99
// or GameList_100) over the grouped list model, with each clone's status
// icon indented under its parent. Drawing, selection, keys, menus and the
// table events are the flat table's.
template<typename Base>
class GameList_level_2 : public Base
{
public:
    explicit GameList_level_2(QWidget *parent = nullptr);

    Data_Holder_level_2_3 &level_2_holder() const
    {
        return static_cast<Data_Holder_level_2_3 &>(*this->new_var_data_holder_);
    }

    // No row at once for an id that is not in the list.
    std::optional<int> new_func_table_find_item(const std::optional<QString> &id) const override;

protected:
    // Where a row's status icon starts: top-level rows at the usual gap,
    // clones one icon further in.
    virtual int new_func_icon_left(const QString &id) const;
    void new_func_table_draw_icon_colunm(QPainter &painter, int row, const QString &id, int dict_row, int top,
                                         int bottom, const QColor &text_colour) override;
    // For the collapsible table, which brings its own model.
    GameList_level_2(QWidget *parent, std::unique_ptr<Data_Holder_level_2_3> holder);
};

extern template class GameList_level_2<GameList_99>;
extern template class GameList_level_2<GameList_100>;

} // namespace vexa
