#include "shell/ui_main_window.h"

#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/startup_probe.h"
#include "core/translation_ui.h"
#include "data/folder_files_link.h"
#include "extra/ui_extra.h"
#include "extra/ui_extra_image_area.h"
#include "gamelist/add_game_list.h"
#include "gamelist/game_list_table_interface.h"
#include "gamelist/ui_game_list_table_1_level.h"
#include "index/ui_index.h"
#include "shell/launch_link.h"
#include "shell/table_switch.h"
#include "shell/ui_frames.h"
#include "shell/ui_menubar.h"
#include "shell/ui_statesbar.h"
#include "shell/ui_toolbar.h"
#include "shell/window_state.h"
#include "widgets/event_bus.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_paned_window.h"

#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QShortcut>
#include <QTimer>

namespace vexa::ui_main_window {

namespace {

// Lets pending layout and resize work run, so that the panes have their
// real sizes before a divider is placed.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void fill_index(GameIndex *index, const GlobalVariable &gv)
{
    index->new_func_index_set_content_internal(gv.internal_index(), index_translation(gv.gamelist_type),
                                               index_order(gv.gamelist_type));
    index->new_func_index_set_content_external_ini(gv.external_index);
    if (gv.is_mame())
        index->new_func_index_set_content_external_source_ini(gv.external_index_by_source);
    else
        index->new_func_index_set_content_external_xml_ini(gv.external_index_sl_by_xml);
}

QList<GameListTable *> make_tables(QWidget *pane, const GameListFactory &make_table)
{
    QList<GameListTable *> tables;
    for (int level = 1; level <= 3; ++level)
        if (GameListTable *table = make_table ? make_table(level, pane) : nullptr)
            tables << table;
    return tables;
}

void add_tables(const QList<GameListTable *> &tables, const GameListFeed &feed, GlobalVariable &gv)
{
    gv.all_tables.clear();
    gv.the_showing_table = nullptr;
    const ConfigRecord &config = gv.user_configure_data;
    for (GameListTable *table : tables) {
        if (feed)
            feed(table);
        table_switch::place_table(table);
        table->new_func_set_column_width(config.widths(QStringLiteral("gamelist_columns_width")));
        table->new_func_set_columns_to_show(config.items(QStringLiteral("gamelist_columns_to_show_1")));
        gv.all_tables << table;
    }
    // All three forms or none: the group-mode switch cycles through three.
    if (gv.all_tables.size() != 3) {
        gv.all_tables.clear();
        return;
    }
    const qint64 level = config.number(QStringLiteral("gamelist_level"));
    GameListTable *showing = gv.all_tables.at(level == 2 ? 1 : level == 3 ? 2 : 0);
    showing->new_func_show_gamelist_again();
    gv.the_showing_table = showing;
}

void run_hook(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

void run_launch_hook(const std::function<void(const StartGameRequest &)> &hook, QObject *sender)
{
    if (!hook)
        return;
    if (GameListTable *table = table_switch::table_of_sender(sender))
        hook(table->new_var_data_for_StartGame());
}

void bind_main_window_events(QMainWindow *root)
{
    EventBus &bus = event_bus();
    bus.bind_main_window(QString::fromLatin1(events::GamelistChangeGroupMode), root,
                         [root](QObject *) { table_switch::change_group_mode(root); });
    bus.bind_main_window(QString::fromLatin1(events::GameListChangeColumnsToShow), root,
                         [](QObject *) { table_switch::change_columns_to_show(); });
    bus.bind_main_window(QString::fromLatin1(events::StartGame), root,
                         [](QObject *sender) { run_launch_hook(misc_funcs().start_game, sender); });
    bus.bind_main_window(QString::fromLatin1(events::MameShowInfo), root,
                         [](QObject *sender) { run_launch_hook(misc_funcs().mame_show_info, sender); });
}

void bind_window_keys(QMainWindow *root, bool mame)
{
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), root);
    QObject::connect(f1, &QShortcut::activated, root, [] { run_hook(misc_funcs().show_command_list); });
    if (!mame)
        return;
    // The letter in either case, as with Caps Lock or Shift held.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)}) {
        auto *shortcut = new QShortcut(keys, root);
        QObject::connect(shortcut, &QShortcut::activated, root, [] { run_hook(misc_funcs().show_bios_chooser); });
    }
}

// The narrow default widths fit the Chinese titles: a column still at its
// default width is widened, in the header font in use, to show its title
// whole in any language. A width the user chose stays.
void fit_default_columns_to_titles(const GlobalVariable &gv)
{
    const ColumnWidths stored = gv.user_configure_data.widths(QStringLiteral("gamelist_columns_width"));
    for (const auto &[column, default_width] : default_column_widths(gv.gamelist_type)) {
        qint64 width = default_width;
        for (const auto &[name, stored_width] : stored)
            if (name == column)
                width = stored_width;
        if (width != default_width)
            continue;
        for (GameListTable *table : gv.all_tables)
            table->new_func_fit_column_to_title(column);
    }
}

void restore_window_state(QMainWindow *root, Paned_Window *panes, Extra *extra, const ConfigRecord &config)
{
    root->show();
    window_state::apply_size(root, config.text(QStringLiteral("size")));
    if (config.flag(QStringLiteral("zoomed")))
        root->showMaximized();
    settle();
    extra->new_ui_image_panes()->set_sash_position(0, static_cast<int>(config.number(QStringLiteral("pos3"))));
    settle();
    // A tab number the tab set does not have leaves the first tab chosen.
    const qint64 tab = config.number(QStringLiteral("extra_tab_index"));
    if (tab >= 0 && tab < extra->count() && extra->isTabVisible(static_cast<int>(tab)))
        extra->setCurrentIndex(static_cast<int>(tab));
    run_hook(misc_funcs().apply_appearance);
    fit_default_columns_to_titles(global_variable());
    settle();
    panes->set_sash_position(0, static_cast<int>(config.number(QStringLiteral("pos1"))));
    panes->set_sash_position(1, static_cast<int>(config.number(QStringLiteral("pos2"))));
}

void restore_table_selection(GlobalVariable &gv)
{
    GameListTable *table = gv.the_showing_table;
    if (!table)
        return;
    const ConfigRecord &config = gv.user_configure_data;
    const QString id = config.text(QStringLiteral("game_be_chosen"));
    if (!id.isEmpty() && gv.machine_dict().contains(id)) {
        table->set_remember_select_row_id(id);
        std::shared_ptr<QSet<QString>> selected = table->new_var_remember_selected_items();
        if (!selected) {
            selected = std::make_shared<QSet<QString>>();
            table->set_remember_selected_items(selected);
        }
        selected->insert(id);
    }
    table->set_sort(config.text(QStringLiteral("gamelist_sorted_by")),
                    config.flag(QStringLiteral("gamelist_sorted_reverse")));
}

// Once the window is up and the first list painted, each notice of
// start-up in a message box of its own, once.
void show_start_notices(QMainWindow *root)
{
    QStringList notices;
    std::swap(notices, global_variable().start_notices);
    if (notices.isEmpty())
        return;
    QTimer::singleShot(0, root, [root, notices] {
        for (const QString &notice : notices)
            message_box::warning(root, translation(QStringLiteral("警告")), notice);
    });
}

// The remembered entry becomes the current one once the first list is in
// the table: the "定位到" field, the status bar and the extra panel show it
// from the start, as after a click on its row. Done only now, when every
// pane exists and is placed, so no delayed refresh can run ahead of it.
void make_remembered_entry_current(GlobalVariable &gv)
{
    GameListTable *table = gv.the_showing_table;
    if (!table)
        return;
    const std::optional<QString> id = table->new_var_remember_select_row_id();
    if (!id || id->isEmpty() || gv.current_item == id)
        return;
    gv.current_item = *id;
    event_bus().post(QString::fromLatin1(events::CurrentGame), table->widget());
}

} // namespace

void main(QMainWindow *root)
{
    fill(root, build(root, create_game_list), give_game_list_data);
}

void main(QMainWindow *root, const GameListFactory &make_table)
{
    fill(root, build(root, make_table), nullptr);
}

Frame build(QMainWindow *root, const GameListFactory &make_table)
{
    GlobalVariable &gv = global_variable();
    Frame made;

    // Nothing is painted until the first list is in the table: the settling
    // in fill is for layout, and a paint of the empty window would only be
    // painted over.
    root->setUpdatesEnabled(false);

    made.frame = new MainFrame(root);
    root->setCentralWidget(made.frame);
    gv.PanedWindow = made.frame->frame_middle();

    MainFrame::fill(made.frame->frame_menu(), new MenuBar(made.frame->frame_menu()));
    MainFrame::fill(made.frame->frame_top(), new ToolBar(made.frame->frame_top()));

    made.index = new GameIndex(made.frame->middle_1());
    MainFrame::fill(made.frame->middle_1(), made.index);
    gv.the_index = made.index;

    made.tables = make_tables(made.frame->middle_2(), make_table);
    misc_funcs().redraw_showing_table = [] {
        if (GameListTable *table = global_variable().the_showing_table)
            table->new_func_refresh_all();
    };

    made.extra = new Extra(made.frame->middle_3());
    MainFrame::fill(made.frame->middle_3(), made.extra);
    gv.Notebook_for_extra = made.extra;
    gv.PanedWindow_2 = made.extra->new_ui_image_panes();

    made.states = new StatesBar(made.frame->frame_bottom());
    MainFrame::fill(made.frame->frame_bottom(), made.states);

    launch_link::install();
    bind_main_window_events(root);
    bind_window_keys(root, gv.is_mame());
    window_state::register_collectors(root, made.frame->frame_middle());
    // The software-list program has no move lists.
    if (!gv.is_mame())
        made.extra->setTabVisible(2, false);
    // The layouts keep the size hints they work out; asked now, the parts
    // the data set leaves alone (menus, toolbar, extra panel) need not be
    // worked out when the window is first shown.
    (void)root->sizeHint();
    startup_probe::mark("window_built");
    return made;
}

void fill(QMainWindow *root, const Frame &made, const GameListFeed &feed)
{
    GlobalVariable &gv = global_variable();
    const ConfigRecord &config = gv.user_configure_data;

    folder_files_link::load_folder_files(gv);
    root->setWindowTitle(root->windowTitle() + gv.all_data->mame_version);
    startup_probe::mark("folder_files");

    fill_index(made.index, gv);
    startup_probe::mark("index_panel");

    add_tables(made.tables, feed, gv);
    startup_probe::mark("tables");

    made.states->new_func_set_total(gv.machine_dict().size());

    restore_window_state(root, made.frame->frame_middle(), made.extra, config);
    startup_probe::mark("window_shown");
    restore_table_selection(gv);
    settle();
    // The pictures' areas have their sizes now: their scaled copies are made
    // on other threads while the first list is built and painted.
    for (Image_area *area : made.extra->findChildren<Image_area *>())
        area->draw_ahead();
    made.index->new_func_index_initial_select(config.text(QStringLiteral("index_be_chosen")));
    table_switch::hide_other_table();
    make_remembered_entry_current(gv);
    root->setUpdatesEnabled(true);
    startup_probe::mark("first_list");
    show_start_notices(root);
    // The close request ends in exit_2 (RootWindow::closeEvent).
}

} // namespace vexa::ui_main_window
