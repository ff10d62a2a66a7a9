/*
 * Holds the table's columns, its list of ids and its selection, and paints the rows in view. A
 * category payload is turned into a list inside the data holder; the reload then takes a pointer
 * to that list, announces its size, and refreshes the scroll region and both canvases. Painting
 * works out the visible rows and columns from the scroll position and reads each cell from the
 * machine data through column positions found beforehand. The list pointer and those positions are
 * derived state, so they must be renewed whenever the holder, the data or the shown columns
 * change.
 */
#include "gamelist/ui_game_list_table_1_level_2.h"

#include "data/index_queries.h"
#include "launch/rom_audit_state.h"
#include "listmodel/text_rank_warm_up.h"
#include "widgets/event_bus.h"
#include "widgets/table_event_payloads.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

const QString id_column = QStringLiteral("#id");
// The list pointer starts here, so it is never null, even before a holder's list is taken.
const QStringList no_rows;
// cell_text returns a reference, so its empty answer needs an object that outlives the call.
const QString no_text;

} // namespace

GameList_2::GameList_2(QWidget *parent)
    : GameList_1(parent),
      new_var_data_holder_(std::make_unique<Data_Holder_3>()),
      new_var_remember_selected_items_(std::make_shared<QSet<QString>>()),
      new_var_list_to_show_(&no_rows)
{
    new_var_column_width.insert(new_var_icon_column_id, 30);
    new_var_total_width = 30;
    new_var_data_holder_->share_text_ranks(Text_Rank_Warm_Up::instance().shared_ranks());
}

void GameList_2::install_data_holder(std::unique_ptr<Data_Holder_3> holder)
{
    // The holder must not be null. The list pointer leads into the old holder, which is destroyed
    // by the move, so it is set again at once; the row count follows only with the next
    // new_func_refresh_all.
    holder->share_text_ranks(Text_Rank_Warm_Up::instance().shared_ranks());
    new_var_data_holder_ = std::move(holder);
    new_var_list_to_show_ = &new_var_data_holder_->get_gamelist_to_show();
}

void GameList_2::new_func_feed_data(const AllData *data, const ExternalIndex *external_index)
{
    // The data is kept as a plain pointer and must outlive its use here; null detaches the table
    // from it. Column positions are indexes into this data, so they are looked up again.
    new_var_data_holder_->feed_data(data, external_index);
    new_var_all_data = data;
    new_var_the_original_gamelist_dict = data ? &data->machine_dict : nullptr;
    update_column_positions();
}

void GameList_2::new_func_set_all_columns(const QStringList &columns)
{
    new_var_all_columns = columns;
    // The id column is added when the caller leaves it out, so it can always be chosen for
    // display. All columns then go back to 200, so saved widths have to be set after this call.
    if (!new_var_all_columns.contains(id_column))
        new_var_all_columns.append(id_column);
    new_func_set_default_column_width();
}

void GameList_2::new_func_set_default_column_width()
{
    for (const QString &column : std::as_const(new_var_all_columns))
        new_var_column_width.insert(column, 200);
}

void GameList_2::new_func_set_column_width(const ColumnWidths &widths)
{
    for (const auto &[column, width] : widths) {
        // Widths for unknown columns are dropped. The clamp is done in 64 bits before the
        // narrowing: -5 becomes 0 and 250000 becomes 100000.
        if (column == new_var_icon_column_id || new_var_all_columns.contains(column))
            new_var_column_width.insert(column, static_cast<int>(std::clamp<qint64>(width, 0, 100000)));
    }
    new_var_total_width = new_var_column_width.value(new_var_icon_column_id);
    for (const QString &column : std::as_const(new_var_columns_to_show))
        new_var_total_width += new_var_column_width.value(column);
}

void GameList_2::new_func_set_columns_to_show(const QStringList &columns)
{
    // Keeps the caller's order and drops names that are not among all columns, so
    // new_func_set_all_columns has to come first.
    new_var_columns_to_show.clear();
    for (const QString &column : columns)
        if (new_var_all_columns.contains(column))
            new_var_columns_to_show.append(column);
    new_var_total_width = new_var_column_width.value(new_var_icon_column_id);
    for (const QString &column : std::as_const(new_var_columns_to_show))
        new_var_total_width += new_var_column_width.value(column);
    update_column_positions();
}

void GameList_2::new_func_header_set_column_translation(const QHash<QString, QString> &titles)
{
    // An empty table of titles keeps the present ones.
    if (!titles.isEmpty())
        new_var_column_translation = titles;
}

void GameList_2::new_func_set_icon_column_index_in_header(std::optional<int> index)
{
    new_var_icon_column_index_in_header = index;
}

ColumnWidths GameList_2::new_func_get_column_width() const
{
    ColumnWidths widths;
    // The icon column comes first, then all the columns in their own order, hidden ones included,
    // so their widths are not lost when the result is stored.
    widths.append({new_var_icon_column_id, new_var_column_width.value(new_var_icon_column_id)});
    for (const QString &column : new_var_all_columns)
        if (new_var_column_width.contains(column))
            widths.append({column, new_var_column_width.value(column)});
    return widths;
}

void GameList_2::update_column_positions()
{
    // Runs parallel to new_var_columns_to_show: -1 stands for the id itself, -2 for a column
    // without data, and anything else is a position in the machine data. Showing "#id", a column
    // at position 3 and an unknown one gives -1, 3, -2.
    new_var_column_positions.clear();
    for (const QString &column : std::as_const(new_var_columns_to_show)) {
        if (column == id_column) {
            new_var_column_positions.append(-1);
            continue;
        }
        const int position = new_var_all_data ? static_cast<int>(new_var_all_data->columns.indexOf(column)) : -1;
        // A name in the column list is not enough; the position must also lie within the columns
        // that the dictionary holds.
        const bool known = position >= 0 && new_var_the_original_gamelist_dict
                           && position < new_var_the_original_gamelist_dict->columns_count();
        new_var_column_positions.append(known ? position : -2);
    }
}

void GameList_2::new_func_refresh_all(std::optional<int> row_to_centre)
{
    new_var_total_width = new_var_column_width.value(new_var_icon_column_id);
    for (const QString &column : std::as_const(new_var_columns_to_show))
        new_var_total_width += new_var_column_width.value(column);
    // The row count is a snapshot of the list size, and the visible-row arithmetic relies on it
    // until the next refresh.
    new_var_row_numbers_ = static_cast<int>(new_var_list_to_show_->size());
    new_var_total_height = new_var_row_numbers_ * new_var_row_height;
    // The region must be set before the jump, because moving the view is clamped to it: 1000 rows
    // of 20 need a height of 20000 before row 900 can be reached.
    set_scroll_region(new_var_total_width, new_var_total_height);
    if (row_to_centre)
        new_func_table_jump_to_row(*row_to_centre, false);
    new_func_refresh_header();
    new_func_refresh_table();
}

void GameList_2::new_func_table_reload_the_game_list(bool jump_to_select_item)
{
    // Taken again on each reload, as the holder may by now be showing another list.
    new_var_list_to_show_ = &new_var_data_holder_->get_gamelist_to_show();
    new_var_data_for_CurrentGameListNumber_ = new_var_data_holder_->get_current_gamelist_number();
    post_current_game_list_number();
    std::optional<int> row;
    // The row is looked up by id, since the same game can sit at another row in the new list.
    // Without the setting, or when the id is not in the list, the view is not moved.
    if (jump_to_select_item && global_variable().user_configure_data.flag(QStringLiteral("keep_track_of_the_select_item")))
        row = new_func_table_find_item(new_var_remember_select_row_id_);
    new_func_refresh_all(row);
}

void GameList_2::post_current_game_list_number()
{
    // The event carries only its name and the sender, so the number is stored as a property of the
    // sender before the post for receivers to read.
    setProperty(payload::current_gamelist_number, new_var_data_for_CurrentGameListNumber_);
    event_bus().post(QString::fromLatin1(events::CurrentGameListNumber), this);
}

void GameList_2::new_func_refresh_header()
{
    new_ui_header()->update();
}

void GameList_2::new_func_table_clear()
{
    // Nothing is kept between paints; an empty list paints no rows.
    viewport()->update();
}

std::pair<int, int> GameList_2::new_func_table_get_visible_rows() const
{
    // At least 1, so the divisions below cannot fail.
    const int row_height = std::max(1, new_var_row_height);
    const int y1 = view_top();
    const int y2 = y1 + canvas_height();
    const int first = std::clamp(y1 / row_height, 0, new_var_row_numbers_);
    // The end is one past the last row and is rounded up, so a partly visible row counts. With
    // rows of 20, a view top of 50 and a canvas height of 100, first is 2 and end is (150 + 19) /
    // 20 = 8, which gives rows 2 to 7.
    const int end = std::clamp((y2 + row_height - 1) / row_height, 0, new_var_row_numbers_);
    return {first, end};
}

GameList_2::Visible_Columns GameList_2::new_func_table_get_visible_columns() const
{
    Visible_Columns visible;
    visible.width = canvas_width();
    const int x1 = view_left();
    const int x2 = x1 + visible.width;
    const int icon_width = new_var_column_width.value(new_var_icon_column_id);
    visible.icon_column = x1 < icon_width;
    // The icon column scrolls with the others, so the first text column starts at its width.
    int start = icon_width;
    for (const QString &column : new_var_columns_to_show) {
        const int end = start + new_var_column_width.value(column);
        // Columns that only touch the view's edge are left out: for a view from 230 to 430, a
        // column from 30 to 230 is not visible and one from 230 to 430 is.
        if (!(end <= x1 || start >= x2))
            visible.columns.append(column);
        start = end;
    }
    return visible;
}

QString GameList_2::new_func_table_get_id_from_row_number(int row) const
{
    if (row < 0 || row >= new_var_list_to_show_->size())
        return QString();
    return new_var_list_to_show_->at(row);
}

std::pair<QString, int> GameList_2::new_func_table_get_id_and_gameinfo_from_row_number(int row) const
{
    const QString id = new_func_table_get_id_from_row_number(row);
    // An id may be listed without being in the machine data, or before any data is fed; its
    // dictionary row is then npos, and callers must check for that.
    const int dict_row = new_var_the_original_gamelist_dict && !id.isEmpty()
                             ? new_var_the_original_gamelist_dict->row_of(id)
                             : MachineDict::npos;
    return {id, dict_row};
}

std::optional<int> GameList_2::new_func_table_find_item(const std::optional<QString> &id) const
{
    if (!id || id->isEmpty())
        return std::nullopt;
    // Searches the list from the start, so the cost grows with its length; the first match counts.
    const qsizetype row = new_var_list_to_show_->indexOf(*id);
    if (row < 0)
        return std::nullopt;
    return static_cast<int>(row);
}

void GameList_2::new_func_table_jump_to_row(int row, bool need_refresh)
{
    const int h = canvas_height();
    // When the whole list fits on the canvas there is nothing to scroll.
    if (row < 0 || row >= new_var_row_numbers_ || h >= new_var_total_height)
        return;
    // The mean of the top that puts the row at the upper edge and the one that puts it at the
    // lower edge, which centres it. Row 50 of height 20 on a canvas of 400 gives (1000 + 1020 -
    // 400) / 2 = 810, so the view's middle, 1010, is the row's middle. Near the start the result
    // is negative and becomes 0.
    const double top = (static_cast<double>(row) * new_var_row_height
                        + static_cast<double>(row + 1) * new_var_row_height - h)
                       / 2.0;
    set_view_top(static_cast<int>(std::floor(std::clamp(top, 0.0, static_cast<double>(new_var_total_height)))));
    if (need_refresh)
        new_func_refresh_table();
}

void GameList_2::new_func_remember_select_row(const QString &id, int row)
{
    new_var_remember_select_row_id_ = id;
    new_var_remember_select_row_number = row;
    // Emptied in place rather than replaced, because other holders of the shared pointer must see
    // the new selection.
    new_var_remember_selected_items_->clear();
    new_var_remember_selected_items_->insert(id);
    new_func_refresh_table();
    GlobalVariable &gv = global_variable();
    // The event goes out only when the current game really changes, so clicking the same row again
    // stays quiet. The global id is set before the post, so a receiver that reads it finds the new
    // one.
    if (gv.current_item != id) {
        gv.current_item = id;
        event_bus().post(QString::fromLatin1(events::CurrentGame), this);
    }
}

void GameList_2::set_remember_selected_items(std::shared_ptr<QSet<QString>> items)
{
    // Null is replaced by a fresh set, because the other methods use the pointer without a check.
    new_var_remember_selected_items_ = items ? std::move(items) : std::make_shared<QSet<QString>>();
}

QString GameList_2::sort_key() const
{
    return new_var_data_holder_->get_the_sort_key_and_reverse().first.value_or(QString());
}

bool GameList_2::sort_reverse() const
{
    return new_var_data_holder_->get_the_sort_key_and_reverse().second;
}

void GameList_2::set_sort(const QString &key, bool reverse)
{
    // An empty key means no sort column, which the holder stores as no value; sort_key turns it
    // back into an empty string.
    new_var_data_holder_->set_the_sort_key_and_reverse(key.isEmpty() ? std::nullopt : std::optional<QString>(key),
                                                       reverse);
}

void GameList_2::new_func_bindings_receive_virtual_event_from_index(QObject *sender)
{
    new_func_receive_index(payload::index_payload_of(sender));
}

void GameList_2::new_func_receive_index(const std::optional<QStringList> &payload)
{
    Data_Holder_3 &holder = *new_var_data_holder_;
    // No payload means no category: the list is emptied and the remembered payload dropped, so any
    // category chosen next counts as new.
    if (!payload) {
        new_var_remember_last_index_data.reset();
        new_var_remember_select_row_number = -1;
        holder.set_the_flag_search(false);
        holder.generate_new_list_by_id(QStringList());
        new_func_table_reload_the_game_list(true);
        new_var_flag_current_index_be_edited = false;
        return;
    }
    // Receiving the shown category again normally does nothing, but during a search it must
    // rebuild the list, so the flag is tested before the payloads are compared.
    if (holder.get_the_flag_search())
        holder.set_the_flag_search(false);   // the same category again, without the search
    else if (new_var_remember_last_index_data == payload)
        return;
    new_var_remember_last_index_data = payload;
    // The old row number means nothing in the new list. The id is kept, so the reload can still
    // find the row, while a Shift-click starts a new anchor until a row is selected.
    new_var_remember_select_row_number = -1;
    holder.set_the_flag_search(false);
    new_func_build_list_from_index(*payload);
    new_func_table_reload_the_game_list(true);
    // The list has just been built from the category, so a mark left by an edit made during a
    // search no longer applies.
    new_var_flag_current_index_be_edited = false;
}

void GameList_2::new_func_build_list_from_index(const QStringList &payload)
{
    Data_Holder_3 &holder = *new_var_data_holder_;
    const GlobalVariable &gv = global_variable();
    // Missing elements come back as empty strings, so these reads need no size check; a payload
    // that is too short ends in the empty list below.
    const QString kind = payload.value(0);
    const QString key = payload.value(1);
    const std::optional<QString> child = payload.size() > 2 ? std::optional<QString>(payload[2]) : std::nullopt;
    if (payload.size() < 2) {
        holder.generate_new_list_by_id(QStringList());
    } else if (kind == QLatin1String("internal")
               && (key == QLatin1String("available_set") || key == QLatin1String("unavailable_set"))) {
        holder.generate_new_list_by_id(get_id_list_for_available_or_unavailable(key));
    } else if (const std::optional<AuditVerdict> verdict = audit_verdict_of_category(key);
               kind == QLatin1String("internal") && verdict) {
        holder.generate_new_list_by_id(rom_audit_state().ids(*verdict));
    } else if (kind == QLatin1String("internal")) {
        // Null when there is no such category or child, which shows as an empty list.
        const IdList *ids = find_internal_index_list(key, child);
        holder.generate_new_list_by_index_list(ids ? *ids : IdList());
    } else if (kind == QLatin1String("external_ini_file")) {
        holder.generate_new_list_by_id(get_id_list_from_external_index(key, child));
    } else if (kind == QLatin1String("external_source_ini") && gv.is_mame()) {
        holder.generate_new_list_by_id(get_id_list_from_external_index_by_source(key, child));
    } else if (kind == QLatin1String("external_xml_ini") && !gv.is_mame()) {
        holder.generate_new_list_by_id(get_id_list_from_external_index_sl_by_xml(key, child));
    } else {
        holder.generate_new_list_by_id(QStringList());
    }
}

const QString &GameList_2::cell_text(int column_position, const QString &id, int dict_row) const
{
    // The id needs no machine data, so a game that is missing from it still shows its id while its
    // other cells stay empty.
    if (column_position == -1)
        return id;
    if (column_position < 0 || dict_row == MachineDict::npos)
        return no_text;
    return new_var_the_original_gamelist_dict->value(dict_row, column_position);
}

void GameList_2::paint_rows(QPainter &painter)
{
    const int w = canvas_width();
    const int h = canvas_height();
    // Painted before the translation, in viewport coordinates, so the whole canvas is cleared even
    // where no row follows.
    painter.fillRect(0, 0, w, h, new_var_background);
    if (new_var_row_numbers_ == 0 || new_var_list_to_show_->isEmpty())
        return;
    const auto [first, end] = new_func_table_get_visible_rows();
    const Visible_Columns visible = new_func_table_get_visible_columns();
    const int x1 = view_left();
    const int y1 = view_top();
    // From here on positions are canvas coordinates: row r starts at r times the row height,
    // wherever the view stands.
    painter.translate(-x1, -y1);
    painter.setFont(new_var_font);

    // Positions of the visible columns, found once for all rows.
    const int icon_width = new_var_column_width.value(new_var_icon_column_id);
    // Columns hidden to the left only push the first cell's start to the right. With an icon width
    // of 30, columns of 200 and a view from 250 to 450, the first column is skipped, first_left
    // becomes 230, and the next two are painted.
    int first_left = icon_width;
    QList<int> positions;
    QList<int> widths;
    for (int i = 0, v = 0; i < new_var_columns_to_show.size(); ++i) {
        const QString &column = new_var_columns_to_show[i];
        const int width = new_var_column_width.value(column);
        if (v < visible.columns.size() && visible.columns[v] == column) {
            positions.append(new_var_column_positions.value(i, -2));
            widths.append(width);
            ++v;
        } else if (v == 0) {
            first_left += width;
        }
    }
    const int right = x1 + w;
    const int text_offset = text_baseline_offset(false);
    const QSet<QString> &selected = *new_var_remember_selected_items_;
    // The end comes from the stored row count, while the list may have been replaced since by a
    // shorter one; the second test keeps at() in range until the refresh.
    for (int r = first; r < end && r < new_var_list_to_show_->size(); ++r) {
        const QString &id = new_var_list_to_show_->at(r);
        // Looked up once for each row and passed on, so the icon and the cells share one search.
        const int dict_row = new_var_the_original_gamelist_dict ? new_var_the_original_gamelist_dict->row_of(id)
                                                                : MachineDict::npos;
        const int top = r * new_var_row_height;
        const int bottom = top + new_var_row_height;
        const bool is_selected = !selected.isEmpty() && selected.contains(id);
        const QColor &background = is_selected ? new_var_selectbackground : new_var_background;
        const QColor &foreground = is_selected ? new_var_selectforeground : new_var_foreground;
        // Fills the row across the whole view before the icon is drawn on it; the cells then paint
        // over their own parts only.
        painter.fillRect(x1, top, w, new_var_row_height, background);
        if (visible.icon_column)
            new_func_table_draw_icon_colunm(painter, r, id, dict_row, top, bottom, foreground);
        painter.setPen(foreground);
        const int baseline = (top + bottom) / 2 + text_offset;
        int left = first_left;
        // Text is not clipped to its cell, so the cells must be painted from left to right, each
        // fill cutting off the text of the one before.
        for (int c = 0; c < positions.size(); ++c) {
            // Each cell's background covers what the text before it ran over.
            painter.fillRect(left, top, widths[c], new_var_row_height, background);
            const QString &text = cell_text(positions[c], id, dict_row);
            if (!text.isEmpty())
                painter.drawText(left + new_var_space_before_cell, baseline, text);
            left += widths[c];
        }
        // Cuts off text that runs past the last column, up to the view's right edge.
        if (left < right)
            painter.fillRect(left, top, right - left, new_var_row_height, background);
    }
    // A list is on the screen: the columns can be ranked in the background
    // now without holding up the start.
    Text_Rank_Warm_Up::instance().request(global_variable());
}

void GameList_2::new_func_table_draw_icon_colunm(QPainter &painter, int, const QString &id, int dict_row, int top,
                                                 int bottom, const QColor &)
{
    // No room is left for an icon: a column of 5 with a gap of 5 shows none, while one of 6 does,
    // and the cell next to it then covers the overhang.
    if (new_var_column_width.value(new_var_icon_column_id) <= new_var_space_before_icon)
        return;
    new_func_table_draw_icon_image(painter, new_var_space_before_icon, (top + bottom) / 2,
                                   new_func_table_choose_icon_image(dict_row), id);
}

GameList_1::Status_Image GameList_2::new_func_table_choose_icon_image(int dict_row) const
{
    // Black stands in for every case without a usable value: no icon column set, an index out of
    // range, no data, or a game that is missing from the data.
    if (!new_var_icon_column_index_in_header || dict_row == MachineDict::npos || !new_var_the_original_gamelist_dict
        || *new_var_icon_column_index_in_header < 0
        || *new_var_icon_column_index_in_header >= new_var_the_original_gamelist_dict->columns_count())
        return Black;
    // The meaning of the text is left to an overridable method, so each kind of table can map its
    // own values, as GameList_100 does.
    return new_func_status_image_of(
        new_var_the_original_gamelist_dict->value(dict_row, *new_var_icon_column_index_in_header));
}

void GameList_2::new_func_table_draw_icon_image(QPainter &painter, int x, int y, Status_Image image, const QString &id)
{
    const QPixmap &pixmap = status_image(image);
    // The given y is the row's middle: an image 16 high at y 50 starts at 42.
    const int top = y - pixmap.height() / 2;
    painter.drawPixmap(x, top, pixmap);
    const GlobalVariable &gv = global_variable();
    // Drawn second and at the same place, so the mark lies over the status image and both can be
    // read.
    if (gv.flag_mark_unavailable_game && !gv.available_set.contains(id))
        painter.drawPixmap(x, top, status_image(Not_Have));
}

} // namespace vexa
