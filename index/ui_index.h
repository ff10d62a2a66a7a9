#pragma once

#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "data/all_data.h"
#include "data/index_payload.h"
#include "index/ui__treeview_with_scrollbar_for_index.h"

#include <QHash>
#include <QIcon>
#include <QImage>

class QAction;
class QMenu;
class QTreeWidgetItem;

namespace vexa {

class Treeview_for_index;

// The left pane: the tree of categories. Choosing a row stores its payload
// in new_var_data_for_virtual_event and posts <<IndexBeChosen>>, from which
// the showing table builds its list. Its rows are the internal categories,
// the user's editable folder files and the read-only folder files, built
// once at start (the rows under a large category when first needed). The search box and its result tree come with the base.
class GameIndex : public Treeview_with_scrollbar_for_index
{
    Q_OBJECT
public:
    explicit GameIndex(QWidget *parent = nullptr);

    // Payload of <<IndexBeChosen>>, read by the table through the sender.
    IndexPayload new_var_data_for_virtual_event;

    // Filling, called once each, in this order, by the main window.
    void new_func_index_set_content_internal(const InternalIndex &index, const KeyWordTable &names,
                                             const QStringList &order);
    void new_func_index_set_content_external_ini(const ExternalIndex &files);
    void new_func_index_set_content_external_source_ini(const ExternalIndex &files);
    void new_func_index_set_content_external_xml_ini(const ExternalIndex &files);
    // Selects the row of `identifier` (else "internal|all_set") and chooses it.
    void new_func_index_initial_select(const QString &identifier);

    // The four categories of the last ROM audit's verdicts, with their
    // counts, right after "未拥有列表" (made at the first results, relabelled
    // at each later one); a verdict category on show is read again.
    void new_func_show_audit_rows();

    // Stores the payload of `item` and posts <<IndexBeChosen>>.
    void new_func_choose(QTreeWidgetItem *item);
    IndexPayload payload_of(const QTreeWidgetItem *item) const;
    // The row of an identifier; a row of a category not yet opened is made
    // with its siblings first.
    QTreeWidgetItem *item_of(const QString &identifier);

    // An internal category with more second-level rows than this makes them
    // when it is first opened (or a row of it is looked for): the software
    // lists' index has some 12,000 of them, and most starts show none.
    static constexpr int children_made_when_opened = 200;

    // Width of the edit mark picture; 0 or less means 16.
    void new_func_set_icon_width(int width);

    // The context menu's commands.
    void new_func_collapse_all();
    void new_func_count();
    void new_func_save();
    void new_func_show_out_of_range();
    void new_func_toggle_edit_mark();
    void new_func_cancel_edit_mark();
    // Enables and labels the two entries that depend on the row under the
    // pointer and the focused row, before the menu opens.
    void new_func_prepare_menu(QTreeWidgetItem *under_pointer);

    Treeview_for_index *tree() const { return tree_; }
    QMenu *context_menu() const { return menu_; }
    QAction *out_of_range_action() const { return out_of_range_; }
    QAction *edit_mark_action() const { return edit_mark_; }
    QAction *search_action() const { return search_; }
    QTreeWidgetItem *marked_item() const { return marked_; }

    // Counts shown by "计数": top-level rows and level-2 rows.
    QPair<int, int> row_counts() const;

protected:
    void new_func_choose_by_identifier(const QString &identifier) override;
    void new_func_make_all_rows() override;

private:
    void add_folder_rows(const char *kind, const ExternalIndex &files);
    QTreeWidgetItem *new_item(const QString &identifier, const QString &text);
    void add_children(QTreeWidgetItem *row, const QStringList &keys);
    // Makes the second-level rows of a category that waits for its first
    // opening; nothing for any other row.
    void make_children(QTreeWidgetItem *row);
    void choose_row(QTreeWidgetItem *item);
    void on_request_for_index_info();
    void on_request_for_available_game_list();
    void post_index_be_chosen();
    static bool is_editable_kind(const QTreeWidgetItem *item);
    // File path and section (none for the file's own row) of a folder-file row.
    QPair<QString, std::optional<QString>> folder_entry_of(const QTreeWidgetItem *item) const;

    Treeview_for_index *tree_;
    QMenu *menu_;
    QAction *search_;
    QAction *out_of_range_;
    QAction *edit_mark_;
    QHash<QString, QTreeWidgetItem *> items_;
    // Categories whose second-level rows are not made yet: their keys.
    QHash<QTreeWidgetItem *, QStringList> pending_children_;
    QImage edit_image_;
    QIcon edit_icon_;
    int icon_width_ = 16;
    QTreeWidgetItem *marked_ = nullptr;
};

} // namespace vexa
