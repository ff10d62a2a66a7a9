#pragma once

#include "gamelist/ui_game_list_table_1_level_1.h"
#include "listmodel/data_holder_3.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <utility>

namespace vexa {

// Adds the list: the list model, the columns and their widths, reload, the
// category event, drawing of the rows in view, finding a row and centring
// it, and the selection the rows are drawn with.
class GameList_2 : public GameList_1
{
public:
    explicit GameList_2(QWidget *parent = nullptr);

    // Set-up.
    void new_func_feed_data(const AllData *data, const ExternalIndex *external_index) override;
    void new_func_set_all_columns(const QStringList &columns) override;
    void new_func_set_default_column_width();
    void new_func_set_column_width(const ColumnWidths &widths) override;
    void new_func_set_columns_to_show(const QStringList &columns) override;
    void new_func_header_set_column_translation(const QHash<QString, QString> &titles) override;
    void new_func_set_icon_column_index_in_header(std::optional<int> index) override;

    ColumnWidths new_func_get_column_width() const override;
    QStringList new_func_get_columns_to_show() const override { return new_var_columns_to_show; }
    int new_func_get_all_columns_width() const { return new_var_total_width; }
    int column_width(const QString &column) const { return new_var_column_width.value(column, 0); }

    // Drawing and moving.
    void new_func_refresh_all() override { new_func_refresh_all(std::nullopt); }
    void new_func_refresh_all(std::optional<int> row_to_centre);
    void new_func_table_reload_the_game_list() override { new_func_table_reload_the_game_list(true); }
    void new_func_forget_index_data() override { new_var_remember_last_index_data.reset(); }
    virtual void new_func_table_reload_the_game_list(bool jump_to_select_item);
    void new_func_refresh_header();
    void new_func_table_clear();

    // (first row, end row): the rows in view, end exclusive.
    std::pair<int, int> new_func_table_get_visible_rows() const;
    struct Visible_Columns
    {
        bool icon_column = false;
        QStringList columns;   // shown columns in view, left to right
        int width = 0;         // width of the view
    };
    Visible_Columns new_func_table_get_visible_columns() const;

    QString new_func_table_get_id_from_row_number(int row) const;
    // (id, row of the data set or MachineDict::npos).
    std::pair<QString, int> new_func_table_get_id_and_gameinfo_from_row_number(int row) const;
    virtual std::optional<int> new_func_table_find_item(const std::optional<QString> &id) const;
    void new_func_table_jump_to_row(int row, bool need_refresh = true);

    // Selection: the row becomes current and the only selected one;
    // <<CurrentGame>> when the id differs from the shared current item.
    void new_func_remember_select_row(const QString &id, int row);

    // <<IndexBeChosen>>: the sender's payload; no value empties the list.
    void new_func_bindings_receive_virtual_event_from_index(QObject *sender);
    void new_func_receive_index(const std::optional<QStringList> &payload);
    // Ids of a chosen-index payload (the index queries), handed to the
    // model as they come.
    virtual void new_func_build_list_from_index(const QStringList &payload);

    // State shared with the main window.
    std::optional<QString> new_var_remember_select_row_id() const override { return new_var_remember_select_row_id_; }
    void set_remember_select_row_id(const std::optional<QString> &id) override { new_var_remember_select_row_id_ = id; }
    std::shared_ptr<QSet<QString>> new_var_remember_selected_items() const override { return new_var_remember_selected_items_; }
    void set_remember_selected_items(std::shared_ptr<QSet<QString>> items) override;
    QString sort_key() const override;
    bool sort_reverse() const override;
    void set_sort(const QString &key, bool reverse) override;
    Data_Holder_3 *new_var_data_holder() override { return new_var_data_holder_.get(); }
    int new_var_data_for_CurrentGameListNumber() const override { return new_var_data_for_CurrentGameListNumber_; }

    const QStringList &new_var_list_to_show() const { return *new_var_list_to_show_; }
    int new_var_row_numbers() const { return new_var_row_numbers_; }
    int new_var_remember_select_row_number = -1;
    std::optional<QStringList> new_var_remember_last_index_data;
    bool new_var_flag_current_index_be_edited = false;

    const QString new_var_icon_column_id = QStringLiteral("#0");
    QStringList new_var_all_columns;
    QStringList new_var_columns_to_show;
    QHash<QString, int> new_var_column_width;
    QHash<QString, QString> new_var_column_translation;
    std::optional<int> new_var_icon_column_index_in_header;
    int new_var_total_width = 0;

protected:
    void paint_rows(QPainter &painter) override;
    virtual void new_func_table_draw_icon_colunm(QPainter &painter, int row, const QString &id, int dict_row, int top,
                                                 int bottom, const QColor &text_colour);
    virtual Status_Image new_func_table_choose_icon_image(int dict_row) const;
    // The image for a status value; every list kind maps its own values.
    virtual Status_Image new_func_status_image_of(const QString &) const { return Black; }
    virtual void new_func_table_draw_icon_image(QPainter &painter, int x, int y, Status_Image image, const QString &id);
    // The value a shown column draws for a row ("#id": the id itself).
    const QString &cell_text(int column_position, const QString &id, int dict_row) const;
    // Position in a data row of each shown column, -1 for "#id" and -2 for
    // a column the data set lacks.
    QList<int> new_var_column_positions;
    void update_column_positions();
    void post_current_game_list_number();
    // A derived table's own list model, in place of the flat one; before
    // the first list.
    void install_data_holder(std::unique_ptr<Data_Holder_3> holder);

    std::unique_ptr<Data_Holder_3> new_var_data_holder_;
    const MachineDict *new_var_the_original_gamelist_dict = nullptr;
    const AllData *new_var_all_data = nullptr;
    std::optional<QString> new_var_remember_select_row_id_;
    std::shared_ptr<QSet<QString>> new_var_remember_selected_items_;
    const QStringList *new_var_list_to_show_;
    int new_var_row_numbers_ = 0;
    int new_var_total_height = 0;
    int new_var_data_for_CurrentGameListNumber_ = 0;
};

} // namespace vexa
