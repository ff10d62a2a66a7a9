#pragma once

#include "core/config_value.h"
#include "core/global_variable.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <QColor>
#include <QFont>

class QWidget;

namespace vexa {

struct AllData;
class Data_Holder_3;

// The launch request a table fills right before it posts <<StartGame>> or
// <<MameShowInfo>>.
struct StartGameRequest
{
    QString type;                // "mame" or "softwarelist"
    int emu_number = -1;         // -1: MAME itself; 0..9: emulator command file N
    QString id;
    QStringList other_option;    // extra arguments after the id
    bool hide = true;            // hide the main window and wait for the emulator
    bool alt = false;            // take the command file from the per-source folder
};

// A search shown in a table: the text and whether it is a regular
// expression.
struct TableSearch
{
    QString text;
    bool regular = false;
    bool operator==(const TableSearch &) const = default;
};

// What the main window needs of each of its three table forms (flat,
// grouped, collapsible). Exactly one is the showing table at a time; the
// main window moves the showing role and the user's view state between them.
class GameListTable
{
public:
    virtual ~GameListTable() = default;

    virtual QWidget *widget() = 0;

    // Becomes the showing table: joins the layout and takes over the
    // table-directed events.
    virtual void new_func_show_gamelist_again() = 0;
    // Empties list, model, remembered category and drawing.
    virtual void new_func_hide_gamelist() = 0;

    virtual ColumnWidths new_func_get_column_width() const = 0;
    virtual void new_func_set_column_width(const ColumnWidths &widths) = 0;
    virtual QStringList new_func_get_columns_to_show() const = 0;
    virtual void new_func_set_columns_to_show(const QStringList &columns) = 0;

    // Switches the multi-select bindings on or off.
    virtual void new_func_multi_select_mode_bind(bool on) = 0;
    virtual bool new_var_tk_gamelist_multi_select_mode() const = 0;

    virtual void new_func_table_reload_the_game_list() = 0;
    // Forgets the category it shows, so that the next <<IndexBeChosen>>
    // for the same category builds the list again (after a filter change).
    virtual void new_func_forget_index_data() = 0;
    virtual void new_func_refresh_all() = 0;

    // The remembered selected id, and the selected set, which is shared
    // (not copied) when the showing role moves to another table.
    virtual std::optional<QString> new_var_remember_select_row_id() const = 0;
    virtual void set_remember_select_row_id(const std::optional<QString> &id) = 0;
    virtual std::shared_ptr<QSet<QString>> new_var_remember_selected_items() const = 0;
    virtual void set_remember_selected_items(std::shared_ptr<QSet<QString>> items) = 0;

    // Sort column ("" for unsorted) and direction of the table's list model.
    virtual QString sort_key() const = 0;
    virtual bool sort_reverse() const = 0;
    virtual void set_sort(const QString &key, bool reverse) = 0;

    // The search the table shows, if any, and running it again in another
    // table, so a change of form keeps the user's search.
    virtual std::optional<TableSearch> current_search() const { return std::nullopt; }
    virtual void repeat_search(const TableSearch &) {}

    virtual const StartGameRequest &new_var_data_for_StartGame() const = 0;
    // Payload of <<CurrentGameListNumber>>: the count of the shown list.
    virtual int new_var_data_for_CurrentGameListNumber() const = 0;

    // Set-up by the main window, in this order, after construction.
    virtual void new_func_feed_data(const AllData *data, const ExternalIndex *external_index) = 0;
    virtual void new_func_set_all_columns(const QStringList &columns) = 0;
    virtual void new_func_header_set_column_translation(const QHash<QString, QString> &titles) = 0;
    virtual void new_func_set_icon_column_index_in_header(std::optional<int> index) = 0;

    // Appearance (colours, fonts, heights); each value not given is kept.
    virtual void new_func_set_colour_and_font(const std::optional<QColor> &foreground,
                                              const std::optional<QColor> &background,
                                              const std::optional<QColor> &selectforeground,
                                              const std::optional<QColor> &selectbackground,
                                              const std::optional<QFont> &font,
                                              const std::optional<QFont> &font_for_header) = 0;
    virtual void new_func_set_row_height(int height) = 0;
    virtual void new_func_set_row_height_for_header(int height) = 0;
    virtual void new_func_set_icon_width(int width) = 0;
    // Widens a column whose title, in the header's font, does not fit in
    // it; a narrower title leaves it as it is.
    virtual void new_func_fit_column_to_title(const QString &) {}

    // The list model, for the index queries that read the shown list.
    virtual Data_Holder_3 *new_var_data_holder() = 0;
};

} // namespace vexa
