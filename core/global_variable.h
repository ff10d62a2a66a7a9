#pragma once

#include "core/list_kind.h"
#include "core/read_user_config.h"
// The shared state holds the data set, so this header is the one place
// where the bottom room names the data room's type (the rest of core/
// knows nothing of data/).
#include "data/all_data.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;
class QFont;
class QSplitter;
class QTabWidget;

namespace vexa {

class GameListTable;

// Folder-file path → section name → ordered ids.
using ExternalIndex = QMap<QString, QMap<QString, QStringList>>;

// A documentation index: key (game id, or source file name) → byte position
// of the entry in its file.
using DocumentIndex = QHash<QString, qint64>;

// The process-wide state through which the panes exchange data. It belongs
// to the GUI thread: a worker reads it only while the GUI thread waits for
// that worker, and nothing here is locked.
struct GlobalVariable
{
    ListKind gamelist_type = ListKind::Mame;

    ConfigRecord user_configure_data;
    ConfigRecord user_configure_data_default;
    QStringList user_configure_data_order;

    bool flag_setlocale_LC_COLLATE = false;
    QPointer<QWidget> root_window;
    QStringList internal_themes;
    QStringList other_themes;
    double tk_scaling_number_0 = 0;
    bool flag_mark_unavailable_game = false;

    // The data set and its members; the members refer into all_data.
    std::unique_ptr<AllData> all_data;
    QString mame_version;
    QHash<QString, int> columns_index;
    std::optional<int> icon_column_index;
    QSet<QString> search_columns_set;
    int search_ignorecase = 1;
    QSet<QString> set_extra_image_keep_aspect_ratio;

    ExternalIndex external_index;
    ExternalIndex external_index_by_source;
    ExternalIndex external_index_sl_by_xml;
    QSet<QString> external_index_files_editable;
    QSet<QString> external_index_files_be_edited;

    QSet<QString> available_set;
    QSet<QString> unavailable_set;
    QSet<QString> available_hide_set;
    QSet<QString> available_filter_set;
    QSet<QString> all_hide_list;
    QSet<QString> filter_set;
    QStringList filter_list;

    // The main window's panes: the row of three panes, the index panel, the
    // three table forms (flat, two-level, collapsible) and the one shown; a
    // table sets itself as the one shown and clears that when destroyed.
    QPointer<QSplitter> PanedWindow;
    QPointer<QWidget> the_index;
    QList<GameListTable *> all_tables;
    GameListTable *the_showing_table = nullptr;

    // The extra panel: its tab set, the divider between its two pictures,
    // and the text widgets of its two text viewers (for fonts and colours).
    QPointer<QTabWidget> Notebook_for_extra;
    QPointer<QSplitter> PanedWindow_2;
    QPointer<QWidget> extra_text_widget;
    QPointer<QWidget> extra_text_widget_2;

    // The documentation indexes, each empty until its first use loads it
    // from its cache; an index build replaces them whole.
    DocumentIndex extra_index_for_histroty_xml;
    DocumentIndex extra_index_for_histroty_dat;
    DocumentIndex extra_index_for_sysinfo_dat;
    DocumentIndex extra_index_for_mameinfo_dat;
    DocumentIndex extra_index_for_messinfo_dat;
    DocumentIndex extra_index_for_command_dat;
    DocumentIndex extra_index_for_command_english_dat;
    DocumentIndex extra_index_for_gameinit_dat;
    // What each index in memory was built from, by document type (the
    // document's path, size and time), and the documents whose index a
    // viewer already had built in this run (type and the same stamp).
    QHash<QString, QString> extra_index_stamps;
    QSet<QString> extra_index_builds_tried;

    // What start-up found that the user must hear of (a configuration file
    // that could not be read); the main window shows each once when it is
    // up, then empties the list.
    QStringList start_notices;

    int column_group_counter = 1;
    std::optional<QString> current_item;
    QString short_time_info;
    // The error of the last regular-expression search: the status bar keeps
    // it shown until the search box's text changes. Empty when none.
    QString search_error;

    // Folder-file section marked for editing, as its keys, and its label.
    QStringList index_item_for_edit;
    QString index_item_for_edit__info;

    const QStringList &columns() const;
    const MachineDict &machine_dict() const { return all_data->machine_dict; }
    const SetData &set_data() const { return all_data->set_data; }
    const DictData &dict_data() const { return all_data->dict_data; }
    const InternalIndex &internal_index() const { return all_data->internal_index; }
    bool is_mame() const { return gamelist_type == ListKind::Mame; }
};

GlobalVariable &global_variable();

} // namespace vexa
