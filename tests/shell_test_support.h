/*
 * Gives tests of the main window a known starting point: a data set of five machines, the default
 * configuration, emptied global state, and a table widget that records calls instead of listing
 * games. reset_shared_state() fills the process-wide GlobalVariable, and MainWindowFixture runs it
 * both before and after a test because that state outlives the test. build_main_window() passes
 * the window a factory that makes FakeTable objects, so a test can read from tables_ what the
 * window asked of them. The widget application has to exist before any of this, so SetUp() checks
 * it first.
 */
#pragma once

// Helpers for the tests of the main window and its panes: a widget
// application, a small data set in the shared state, and a stand-in table.

#include "widget_application.h"

#include "core/config_keys.h"
#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "gamelist/game_list_table_interface.h"
#include "index/ui_index.h"
#include "launch/rom_audit_state.h"
#include "shell/ui_main_window.h"
#include "widgets/event_bus.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace shell_test {

using vexa_test::ensure_widget_application;

// Machines with parents, a ROM parent, status and save state, and an
// internal index with a few categories (one with children).
inline std::unique_ptr<vexa::AllData> small_data_set()
{
    auto data = std::make_unique<vexa::AllData>();
    data->mame_version = QStringLiteral("0.251");
    // Every row below gives its values in this order, so a column added or moved here needs the
    // same change in each add_row() call.
    data->columns = {"description", "year", "status", "savestate", "cloneof", "romof"};
    data->machine_dict.reset(static_cast<int>(data->columns.size()));
    data->machine_dict.add_row("pacman", {"Pac-Man", "1980", "good", "supported", "puckman", "puckman"});
    data->machine_dict.add_row("puckman", {"Puck Man", "1980", "good", "", "", ""});
    data->machine_dict.add_row("sf2", {"Street Fighter II", "1991", "", "", "", ""});
    data->machine_dict.add_row("neogeo", {"Neo Geo", "1990", "", "", "", ""});
    // An empty cloneof with romof neogeo: mslug has a ROM parent without being a clone, which is
    // why it stands in parent_set below and not in clone_set.
    data->machine_dict.add_row("mslug", {"Metal Slug", "1996", "imperfect", "unsupported", "", "neogeo"});
    data->machine_dict.finish();
    // Filled before complete_sets(), which is given the whole data set and so already finds pacman
    // as the one clone.
    data->set_data.clone_set = {"pacman"};
    vexa::complete_sets(*data);
    auto &index = data->internal_index;
    index["all_set"].gamelist = {"pacman", "puckman", "sf2", "neogeo", "mslug"};
    // parent_set and clone_set split all_set between them, four machines and one; a machine added
    // to one list has to be added to all_set too.
    index["parent_set"].gamelist = {"puckman", "sf2", "neogeo", "mslug"};
    index["clone_set"].gamelist = {"pacman"};
    index["year"].gamelist = {"pacman", "puckman", "sf2", "neogeo", "mslug"};
    // The years are given out of order on purpose of no one line: QMap sorts its keys, so they are
    // walked as 1980, 1990, 1991, 1996. Together the children hold the same five machines as the
    // gamelist above.
    index["year"].children = QMap<QString, QStringList>{
        {"1991", {"sf2"}}, {"1980", {"pacman", "puckman"}}, {"1996", {"mslug"}}, {"1990", {"neogeo"}}};
    index["bios"].gamelist = {"neogeo"};
    index["bios"].children = QMap<QString, QStringList>{};
    // Not in the index order: never shown.
    index["not_listed"].gamelist = {"sf2"};
    return data;
}

// Installs the data set and default configuration, and empties every
// field the main window and its panes write.
inline void reset_shared_state(vexa::ListKind kind = vexa::ListKind::Mame)
{
    vexa::GlobalVariable &gv = vexa::global_variable();
    gv.gamelist_type = kind;
    // Only the defaults depend on the kind; the data set installed below is the same for each of
    // them.
    const vexa::ConfigDefaults defaults = vexa::get_configure_file_default_value(kind);
    gv.user_configure_data = vexa::ConfigRecord(defaults.values);
    gv.user_configure_data_order = defaults.order;
    gv.all_data = small_data_set();
    // Maps a column name to its position, description to 0 and romof to 5. It is rebuilt after
    // all_data is replaced because it is read from the new columns.
    gv.columns_index.clear();
    for (int i = 0; i < gv.all_data->columns.size(); ++i)
        gv.columns_index.insert(gv.all_data->columns.at(i), i);
    gv.external_index.clear();
    gv.external_index_by_source.clear();
    gv.external_index_sl_by_xml.clear();
    gv.external_index_files_editable.clear();
    gv.external_index_files_be_edited.clear();
    // Drops the pointers and deletes no table, as the tables belong to their parent widgets.
    gv.all_tables.clear();
    gv.the_showing_table = nullptr;
    gv.column_group_counter = 1;
    gv.current_item.reset();
    gv.short_time_info.clear();
    gv.index_item_for_edit.clear();
    gv.index_item_for_edit__info.clear();
    gv.flag_mark_unavailable_game = false;
    gv.set_extra_image_keep_aspect_ratio.clear();
    gv.extra_index_for_histroty_xml.clear();
    gv.extra_index_for_histroty_dat.clear();
    gv.extra_index_for_sysinfo_dat.clear();
    gv.extra_index_for_mameinfo_dat.clear();
    gv.extra_index_for_messinfo_dat.clear();
    gv.extra_index_for_command_dat.clear();
    gv.extra_index_for_command_english_dat.clear();
    gv.extra_index_for_gameinit_dat.clear();
    gv.extra_index_stamps.clear();
    gv.extra_index_builds_tried.clear();
    vexa::rom_audit_state().clear();
    // FakeTable binds a handler that captures its own pointer, so bindings must not carry over
    // into the next test.
    vexa::event_bus().clear();
    gv.start_notices.clear();
    vexa::misc_funcs().collectors().clear();
    vexa::misc_funcs().forbid_configure_writes(false);
    vexa::misc_funcs().start_game = nullptr;
    vexa::misc_funcs().mame_show_info = nullptr;
}

// A stand-in for one table form: it keeps what the main window gives it and
// records the payloads of the table-directed events it receives.
class FakeTable : public QWidget, public vexa::GameListTable
{
public:
    FakeTable(int level, QWidget *parent) : QWidget(parent), level(level)
    {
        request.type = QStringLiteral("mame");
        // Level 2 gives the id "level2", so a test can tell which table a request came from.
        request.id = QStringLiteral("level%1").arg(level);
        bind_events();  // the table built last holds the events until one is chosen
    }

    int level;
    vexa::ColumnWidths widths;
    QStringList columns;
    bool multi_select = false;
    std::optional<QString> remembered;
    // set_remember_selected_items() swaps this pointer and copies nothing, so the table then
    // shares one set with the caller, and changes made on either side show on both.
    std::shared_ptr<QSet<QString>> selected = std::make_shared<QSet<QString>>();
    QString key;
    bool reverse = false;
    vexa::StartGameRequest request;
    // Payloads of <<IndexBeChosen>> received, and how often things happened.
    QList<vexa::IndexPayload> chosen;
    int hidden = 0;
    int reloads = 0;
    int refreshes = 0;
    int forgets = 0;

    QWidget *widget() override { return this; }
    // Showing a table moves the event binding to it, so index choices made from now on land in its
    // chosen list.
    void new_func_show_gamelist_again() override
    {
        bind_events();
        vexa::global_variable().the_showing_table = this;
    }
    // Only counts: the event binding and the_showing_table stay as they are until another table is
    // shown.
    void new_func_hide_gamelist() override { ++hidden; }
    vexa::ColumnWidths new_func_get_column_width() const override { return widths; }
    void new_func_set_column_width(const vexa::ColumnWidths &w) override { widths = w; }
    QStringList new_func_get_columns_to_show() const override { return columns; }
    void new_func_set_columns_to_show(const QStringList &c) override { columns = c; }
    void new_func_multi_select_mode_bind(bool on) override { multi_select = on; }
    bool new_var_tk_gamelist_multi_select_mode() const override { return multi_select; }
    void new_func_table_reload_the_game_list() override { ++reloads; }
    void new_func_forget_index_data() override { ++forgets; }
    void new_func_refresh_all() override { ++refreshes; }
    std::optional<QString> new_var_remember_select_row_id() const override { return remembered; }
    void set_remember_select_row_id(const std::optional<QString> &id) override { remembered = id; }
    std::shared_ptr<QSet<QString>> new_var_remember_selected_items() const override { return selected; }
    void set_remember_selected_items(std::shared_ptr<QSet<QString>> items) override { selected = std::move(items); }
    QString sort_key() const override { return key; }
    bool sort_reverse() const override { return reverse; }
    void set_sort(const QString &k, bool r) override
    {
        key = k;
        reverse = r;
    }
    const vexa::StartGameRequest &new_var_data_for_StartGame() const override { return request; }
    int new_var_data_for_CurrentGameListNumber() const override { return 0; }
    // This setter and the ones below for headers, colours, fonts and sizes drop their arguments,
    // so such effects cannot be checked on this class; the appearance tests build the real tables
    // instead.
    void new_func_feed_data(const vexa::AllData *, const vexa::ExternalIndex *) override {}
    void new_func_set_all_columns(const QStringList &) override {}
    void new_func_header_set_column_translation(const QHash<QString, QString> &) override {}
    void new_func_set_icon_column_index_in_header(std::optional<int>) override {}
    void new_func_set_colour_and_font(const std::optional<QColor> &, const std::optional<QColor> &,
                                      const std::optional<QColor> &, const std::optional<QColor> &,
                                      const std::optional<QFont> &, const std::optional<QFont> &) override
    {
    }
    void new_func_set_row_height(int) override {}
    void new_func_set_row_height_for_header(int) override {}
    void new_func_set_icon_width(int) override {}
    vexa::Data_Holder_3 *new_var_data_holder() override { return nullptr; }

private:
    void bind_events()
    {
        vexa::event_bus().bind_exclusive(QString::fromLatin1(vexa::events::IndexBeChosen), this, [this](QObject *sender) {
            // A sender that is not a GameIndex, or is null, still adds an entry, an empty payload,
            // so the length of chosen equals the number of events received.
            auto *index = qobject_cast<vexa::GameIndex *>(sender);
            chosen << (index ? index->new_var_data_for_virtual_event : vexa::IndexPayload());
        });
    }
};

// A main window test in a scratch program folder with a fresh shared state.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ensure_widget_application());
        old_ = QDir::currentPath();
        // Tests and program use relative paths such as .vexa/themes; from here on these fall
        // inside the scratch folder and leave the source tree alone.
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        QDir().mkpath(vexa::filepath::working_folder());
        reset_shared_state();
    }
    void TearDown() override
    {
        // The window goes first, while the state it was built on is still there; then the reset
        // drops the pointers to its tables. The old folder is restored before dir_ removes the
        // scratch folder.
        root_.reset();
        reset_shared_state();
        QDir::setCurrent(old_);
    }

    // The real main window, with stand-in tables kept in tables_.
    void build_main_window()
    {
        root_ = std::make_unique<QMainWindow>();
        // The global pointer borrows the window that root_ owns, and it is set before main() runs.
        vexa::global_variable().root_window = root_.get();
        vexa::ui_main_window::main(root_.get(), [this](int level, QWidget *parent) {
            auto *table = new FakeTable(level, parent);
            // Plain pointers: the parent widget owns the table, so an entry is good only as long
            // as that parent lives.
            tables_ << table;
            return table;
        });
    }

    // Declared first and so destroyed last, after the window; the folder is removed with it.
    QTemporaryDir dir_;
    QString old_;
    std::unique_ptr<QMainWindow> root_;
    QList<FakeTable *> tables_;
};

} // namespace shell_test
