#pragma once

#include "gamelist/ui_game_list_table_2_level.h"
#include "listmodel/data_holder_level_2_collapse_2.h"

#include <array>

namespace vexa {

// The collapsible table: the two-level table whose parents show their
// clones only while open. A parent with clones in the list carries a plus
// (closed) or minus (open) sign left of its status icon; a click on the
// sign opens or closes it. Finding a hidden clone, or a reload while one is
// the current entry, opens its parent first.
template<typename Base>
class GameList_level_2_collapse : public GameList_level_2<Base>
{
public:
    explicit GameList_level_2_collapse(QWidget *parent = nullptr);

    Data_Holder_level_2_collapse_2 &collapse_holder() const
    {
        return static_cast<Data_Holder_level_2_collapse_2 &>(*this->new_var_data_holder_);
    }

    enum Sign { Plus, Minus, Sign_Count };
    // The sign at the current icon width, in the text colour or, for
    // selected rows, in the selection text colour.
    const QPixmap &sign_image(Sign which, bool selected) const { return (selected ? signs_selected_ : signs_)[which]; }

    void new_func_set_icon_width(int width) override;
    void new_func_set_colour_and_font(const std::optional<QColor> &foreground, const std::optional<QColor> &background,
                                      const std::optional<QColor> &selectforeground,
                                      const std::optional<QColor> &selectbackground, const std::optional<QFont> &font,
                                      const std::optional<QFont> &font_for_header) override;

    using GameList_level_2<Base>::new_func_table_reload_the_game_list;
    // A reload that centres the current entry first opens its parent when
    // the entry is a hidden clone.
    void new_func_table_reload_the_game_list(bool jump_to_select_item) override;
    // Takes the model's list and sizes the view as a reload does, but posts
    // and draws nothing (the caller moves and draws next).
    void new_func_table_reload_the_game_list_not_refresh_table_2_collapse();

    // The table menu's "close all": every parent closes, except the parent
    // of a current clone, which the reload opens again.
    void new_func_table_pop_up_menu_callback_close_all();
    // The entry's label, for the table menu.
    static QString close_all_label();

    // A click on the sign of the row at a point of the rows canvas: opens or
    // closes it. False when there is no sign there.
    bool new_func_sign_click(const QPoint &point, Qt::MouseButton button);
    // (row, id) of the sign at a point of the rows canvas, or (-1, "").
    std::pair<int, QString> new_func_sign_at(const QPoint &point) const;

    void new_func_find_item_by_id(const QString &id) override;

protected:
    int new_func_icon_left(const QString &id) const override;
    void new_func_table_draw_icon_colunm(QPainter &painter, int row, const QString &id, int dict_row, int top,
                                         int bottom, const QColor &text_colour) override;
    // "close all", after the table menu's standard entries.
    void new_func_table_pop_up_menu_add_entries(QMenu *menu) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    // Opens or closes the parent at a row that shows it, selecting the row
    // first; reloads without centring.
    void new_func_open_or_close(int row, const QString &id, bool open);

private:
    void new_func_make_sign_images();

    std::array<QImage, Sign_Count> sign_bitmaps_;
    std::array<QPixmap, Sign_Count> signs_;
    std::array<QPixmap, Sign_Count> signs_selected_;
};

extern template class GameList_level_2_collapse<GameList_99>;
extern template class GameList_level_2_collapse<GameList_100>;

} // namespace vexa
