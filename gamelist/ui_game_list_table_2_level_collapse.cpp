/*
 * Opens and closes parents in the table. The model knows which parents are open and which rows are
 * shown; a click on a sign changes the model, and a reload then brings its new list into the view.
 * A reload that centres the current entry, and a search by id, open a closed parent on the way
 * when their target is a hidden clone. The signs are pixmaps made from stored bitmaps, and they
 * have to be made again whenever the icon width or the text colours change.
 */
#include "gamelist/ui_game_list_table_2_level_collapse.h"

#include "core/global_static_filepath.h"
#include "core/translation_ui.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace vexa {

namespace {

// A sign drawn in place of a bitmap missing from the program folder: the
// same 9 by 9 box with a bar, and a cross bar for the plus.
QImage stand_in_sign(bool plus)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int i = 0; i < 9; ++i) {
        image.setPixel(i, 0, qRgb(0, 0, 0));
        image.setPixel(i, 8, qRgb(0, 0, 0));
        image.setPixel(0, i, qRgb(0, 0, 0));
        image.setPixel(8, i, qRgb(0, 0, 0));
    }
    for (int i = 2; i <= 6; ++i) {
        image.setPixel(i, 4, qRgb(0, 0, 0));
        if (plus)
            image.setPixel(4, i, qRgb(0, 0, 0));
    }
    return image;
}

// The set bits of a two-colour bitmap in one colour on a transparent
// ground, scaled without blending so it stays two-coloured.
QPixmap coloured_sign(const QImage &bitmap, int side, const QColor &colour)
{
    const QImage scaled = bitmap.convertToFormat(QImage::Format_ARGB32)
                              .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage out(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // The target format holds premultiplied pixels and setPixel stores the value as given, so the
    // colour is premultiplied before it is written. Without that, a partly transparent colour
    // would come out wrong.
    const QRgb ink = colour.rgba();
    // Pixels with a grey value below 128 count as set; the others stay transparent and let the
    // row's background show through.
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            if (qGray(scaled.pixel(x, y)) < 128)
                out.setPixel(x, y, qPremultiply(ink));
    return QPixmap::fromImage(out);
}

} // namespace

template<typename Base>
GameList_level_2_collapse<Base>::GameList_level_2_collapse(QWidget *parent)
    : GameList_level_2<Base>(parent, std::make_unique<Data_Holder_level_2_collapse_2>())
{
    // The names stand in the order of the Sign enum, because the same index picks the bitmap and
    // both pixmaps made from it.
    const char *const files[Sign_Count] = {"plus.xbm", "minus.xbm"};
    for (int i = 0; i < Sign_Count; ++i) {
        QImage bitmap(filepath::image(QString::fromLatin1(files[i])));
        sign_bitmaps_[i] = bitmap.isNull() ? stand_in_sign(i == Plus) : bitmap;
    }
    // Setters called while the base constructors run cannot reach the overrides below, so the
    // first set of signs has to be made here.
    new_func_make_sign_images();
}

template<typename Base> void GameList_level_2_collapse<Base>::new_func_make_sign_images()
{
    // A width of 0 would give an empty image, so the side is at least 1. Scaling starts from the
    // stored bitmaps each time, so repeated width changes do not wear the signs down.
    const int side = std::max(1, this->new_var_icon_width);
    for (int i = 0; i < Sign_Count; ++i) {
        signs_[i] = coloured_sign(sign_bitmaps_[i], side, this->new_var_foreground);
        signs_selected_[i] = coloured_sign(sign_bitmaps_[i], side, this->new_var_selectforeground);
    }
}

template<typename Base> void GameList_level_2_collapse<Base>::new_func_set_icon_width(int width)
{
    // The base call goes first, because the signs are scaled to the new_var_icon_width it sets.
    GameList_level_2<Base>::new_func_set_icon_width(width);
    new_func_make_sign_images();
}

template<typename Base>
void GameList_level_2_collapse<Base>::new_func_set_colour_and_font(
    const std::optional<QColor> &foreground, const std::optional<QColor> &background,
    const std::optional<QColor> &selectforeground, const std::optional<QColor> &selectbackground,
    const std::optional<QFont> &font, const std::optional<QFont> &font_for_header)
{
    GameList_level_2<Base>::new_func_set_colour_and_font(foreground, background, selectforeground, selectbackground,
                                                         font, font_for_header);
    // Both sets of signs carry a text colour, so they are made again once the base has taken the
    // new colours.
    new_func_make_sign_images();
}

template<typename Base> int GameList_level_2_collapse<Base>::new_func_icon_left(const QString &id) const
{
    // Room for the sign, then the icon; clones one icon further in.
    const int left = 2 * this->new_var_space_before_icon + this->new_var_icon_width;
    // With a gap of 3 and icons 16 wide, the sign covers 3 to 18, a parent's icon starts at 2 * 3
    // + 16 = 22 and a clone's at 38.
    return this->level_2_holder().is_top_level(id) ? left : left + this->new_var_icon_width;
}

template<typename Base>
void GameList_level_2_collapse<Base>::new_func_table_draw_icon_colunm(QPainter &painter, int row, const QString &id,
                                                                      int dict_row, int top, int bottom,
                                                                      const QColor &text_colour)
{
    const Data_Holder_level_2_collapse_2 &holder = collapse_holder();
    if (holder.has_children(id)) {
        // The selected state is not passed in, so it is read from the text colour. If both text
        // colours are the same the test says unselected, but then the two sets of signs look alike
        // as well.
        const bool selected = text_colour != this->new_var_foreground;
        const QPixmap &sign = sign_image(holder.is_opened(id) ? Minus : Plus, selected);
        painter.drawPixmap(this->new_var_space_before_icon, (top + bottom) / 2 - sign.height() / 2, sign);
    }
    GameList_level_2<Base>::new_func_table_draw_icon_colunm(painter, row, id, dict_row, top, bottom, text_colour);
}

template<typename Base>
std::pair<int, QString> GameList_level_2_collapse<Base>::new_func_sign_at(const QPoint &point) const
{
    const auto [row, id] = this->new_func_table_get_row_number_and_item_id(point);
    if (row < 0 || !collapse_holder().has_children(id))
        return {-1, QString()};
    // The point is relative to the visible part of the table; adding the scroll offsets gives the
    // position in the whole list, where row tops are multiples of the row height.
    const int x = point.x() + this->view_left();
    const int y = point.y() + this->view_top();
    const int side = this->new_var_icon_width;
    const int left = this->new_var_space_before_icon;
    // This has to agree with where the sign is drawn. For row 5 with a row height of 20 and a sign
    // of 16, top is 100 + 10 - 8 = 102, so y from 102 to 117 hits it.
    const int top = row * this->new_var_row_height + this->new_var_row_height / 2 - side / 2;
    if (x < left || x >= left + side || y < top || y >= top + side)
        return {-1, QString()};
    return {row, id};
}

template<typename Base>
bool GameList_level_2_collapse<Base>::new_func_sign_click(const QPoint &point, Qt::MouseButton button)
{
    const auto [row, id] = new_func_sign_at(point);
    if (row < 0)
        return false;
    if (button == Qt::LeftButton)
        new_func_open_or_close(row, id, !collapse_holder().is_opened(id));
    else if (button == Qt::RightButton)
        this->new_func_remember_select_row(id, row);   // selects only; no menu over a sign
    // A press with another button counts as handled too, so a middle click on a sign does nothing
    // and does not reach the base table.
    return true;
}

template<typename Base>
void GameList_level_2_collapse<Base>::new_func_open_or_close(int row, const QString &id, bool open)
{
    // The row number belongs to the list as it is before the change. Making the parent current
    // first also means that closing it does not leave one of its hidden clones as the current
    // entry.
    this->new_func_remember_select_row(id, row);
    if (open)
        collapse_holder().insert_item_s_children(row, id);
    else
        collapse_holder().delete_item_s_children(row, id);
    new_func_table_reload_the_game_list(false);
}

template<typename Base> void GameList_level_2_collapse<Base>::mousePressEvent(QMouseEvent *event)
{
    // A press on a sign returns before the base handler runs, so the focus is taken here.
    if (!this->hasFocus())
        this->setFocus(Qt::MouseFocusReason);
    if (new_func_sign_click(event->position().toPoint(), event->button()))
        return;
    GameList_level_2<Base>::mousePressEvent(event);
}

// Qt reports the second of two quick presses here and not as a plain press. Without this override,
// two quick clicks on a sign would toggle it once and then go to the base table as a double click.
template<typename Base> void GameList_level_2_collapse<Base>::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press on a sign is another click on it, not a start.
    if (new_func_sign_click(event->position().toPoint(), event->button()))
        return;
    GameList_level_2<Base>::mouseDoubleClickEvent(event);
}

template<typename Base>
void GameList_level_2_collapse<Base>::new_func_table_reload_the_game_list(bool jump_to_select_item)
{
    Data_Holder_level_2_collapse_2 &holder = collapse_holder();
    const std::optional<QString> &current = this->new_var_remember_select_row_id_;
    // Only a centring reload opens the parent, since a hidden clone has no row to centre. With
    // false, a current clone under a closed parent stays hidden.
    if (jump_to_select_item && current && holder.is_child(*current)) {
        const QString parent = holder.parent_of(*current);
        if (!holder.is_opened(parent))
            holder.insert_item_s_children_by_parent_item_id(parent);
    }
    // The base reload comes last, so the list it works on already contains the clones just
    // inserted.
    GameList_level_2<Base>::new_func_table_reload_the_game_list(jump_to_select_item);
}

template<typename Base>
void GameList_level_2_collapse<Base>::new_func_table_reload_the_game_list_not_refresh_table_2_collapse()
{
    // The row count, the height and the scroll region all derive from this list and must change
    // with it: 50 rows of 20 pixels give a height of 1000. The remembered row number is not
    // adjusted here.
    this->new_var_list_to_show_ = &collapse_holder().get_gamelist_to_show();
    this->new_var_row_numbers_ = static_cast<int>(this->new_var_list_to_show_->size());
    this->new_var_total_height = this->new_var_row_numbers_ * this->new_var_row_height;
    this->set_scroll_region(this->new_var_total_width, this->new_var_total_height);
}

template<typename Base> void GameList_level_2_collapse<Base>::new_func_table_pop_up_menu_callback_close_all()
{
    collapse_holder().items_opened_close_all();
    // Sorts by the key and direction already in force, so the order is kept. It runs after the
    // closing so that it works from the closed state.
    collapse_holder().sort_the_list(collapse_holder().get_the_sort_key_and_reverse().first,
                                    collapse_holder().get_the_sort_key_and_reverse().second);
    new_func_table_reload_the_game_list(true);
}

template<typename Base> void GameList_level_2_collapse<Base>::new_func_table_pop_up_menu_add_entries(QMenu *menu)
{
    menu->addSeparator();
    menu->addAction(close_all_label(), this, [this] { new_func_table_pop_up_menu_callback_close_all(); });
    menu->addSeparator();
}

template<typename Base> QString GameList_level_2_collapse<Base>::close_all_label()
{
    // The label says that all opened entries are closed and that, with a second-level entry
    // current, that entry is excepted; the centring reload in the callback brings about this
    // exception.
    return translation(QStringLiteral("关闭所有展开的项 (如果当前选中第二层，不含当前项)"));
}

template<typename Base> void GameList_level_2_collapse<Base>::new_func_find_item_by_id(const QString &id)
{
    Data_Holder_level_2_collapse_2 &holder = collapse_holder();
    if (id.isEmpty() || !holder.is_item_in_current_list(id))
        return;
    const int current = this->new_var_remember_select_row_number;
    // If the current row already shows the id, that row is kept and no search is made, so the
    // current row does not move even if the id should occur in more than one place.
    if (current >= 0 && current < this->new_var_row_numbers() && this->new_func_table_get_id_from_row_number(current) == id) {
        this->new_func_table_jump_to_row(current);
        this->new_func_remember_select_row(id, current);
        return;
    }
    int from = 0;
    if (holder.is_child(id) && !holder.is_opened(holder.parent_of(id))) {
        const QString parent = holder.parent_of(id);
        const qsizetype parent_row = holder.get_gamelist_to_show().indexOf(parent);
        // Without a visible row for the parent there is nowhere to insert the clones, so the
        // search ends with the selection unchanged.
        if (parent_row < 0)
            return;
        holder.insert_item_s_children(static_cast<int>(parent_row), parent);
        // The current entry is still the previous one at this point. A reload with true would
        // centre that entry, and might open its parent too.
        new_func_table_reload_the_game_list(false);
        from = static_cast<int>(parent_row);
    }
    // The search uses the reloaded list and starts at the parent just opened, if there was one:
    // with the parent at row 40, rows 0 to 39 are skipped.
    const qsizetype row = this->new_var_list_to_show().indexOf(id, from);
    if (row < 0)
        return;
    this->new_func_table_jump_to_row(static_cast<int>(row));
    this->new_func_remember_select_row(id, static_cast<int>(row));
}

template class GameList_level_2_collapse<GameList_99>;
template class GameList_level_2_collapse<GameList_100>;

} // namespace vexa
