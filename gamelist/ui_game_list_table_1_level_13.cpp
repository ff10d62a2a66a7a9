/*
 * Adds the selected ids to, or removes them from, the category marked for editing, using the
 * Insert and Delete keys. Both keys first bring the mark into the form [kind, file, section?], and
 * stop when nothing is marked or selected. That form can be compared with the payload of the
 * category on show, which decides whether Insert has anything to do and whether Delete must update
 * the table.
 */
#include "gamelist/ui_game_list_table_1_level_13.h"

#include "data/index_queries.h"

#include <QKeyEvent>

#include <algorithm>

namespace vexa {

namespace {

bool is_index_kind(const QString &text)
{
    return text == QLatin1String("internal") || text == QLatin1String("external_ini_file")
           || text == QLatin1String("external_source_ini") || text == QLatin1String("external_xml_ini");
}

std::optional<QString> section_of(const QStringList &payload)
{
    // A payload of two elements means the file without a section, which is passed on as no value.
    return payload.size() > 2 ? std::optional<QString>(payload[2]) : std::nullopt;
}

} // namespace

std::optional<QStringList> GameList_13::new_func_marked_category()
{
    const QStringList &marked = global_variable().index_item_for_edit;
    if (marked.isEmpty())
        return std::nullopt;
    // The mark holds the payload, or only the folder file and section.
    if (is_index_kind(marked.first()))
        return marked.size() >= 2 ? std::optional<QStringList>(marked) : std::nullopt;
    // A mark of {"a.ini", "Sec"} becomes {"external_ini_file", "a.ini", "Sec"}.
    return QStringList{QStringLiteral("external_ini_file")} + marked;
}

QStringList GameList_13::selected_ids_sorted() const
{
    QStringList ids(new_var_remember_selected_items_->cbegin(), new_var_remember_selected_items_->cend());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void GameList_13::new_func_key_insert()
{
    const std::optional<QStringList> marked = new_func_marked_category();
    if (!marked || new_var_remember_selected_items_->isEmpty())
        return;
    if (new_var_remember_last_index_data == marked)
        return;   // its ids are already shown
    const QStringList selected = selected_ids_sorted();
    new_func_post_short_time_info(QStringLiteral("+") + QString::number(selected.size()));
    const QString file = marked->at(1);
    QStringList ids = get_id_list_from_external_index(file, section_of(*marked));
    // The ids already there keep their order and the new ones follow in sorted order. The
    // selection is a set, so checking against this snapshot is enough to avoid adding an id twice.
    const QSet<QString> present(ids.cbegin(), ids.cend());
    for (const QString &id : selected)
        if (!present.contains(id))
            ids.append(id);
    set_id_list_for_external_index(ids, file, section_of(*marked));
    // Notes the file as edited, next to the change of its list.
    global_variable().external_index_files_be_edited.insert(file);
}

void GameList_13::new_func_key_delete()
{
    const std::optional<QStringList> marked = new_func_marked_category();
    if (!marked || new_var_remember_selected_items_->isEmpty())
        return;
    // Copied, since the removal and the table update must use the same ids.
    const QSet<QString> selected = *new_var_remember_selected_items_;
    new_func_post_short_time_info(QStringLiteral("-") + QString::number(selected.size()));
    remove_ids_from_folder_target_always(Folder_Target{marked->at(1), section_of(*marked)}, selected);
    // The table is touched only when it shows the marked category; any other list stays as it is.
    if (new_var_remember_last_index_data == marked)
        new_func_after_shown_folder_edit(selected);
}

bool GameList_13::handle_key(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert) {
        new_func_key_insert();
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        new_func_key_delete();
        return true;
    }
    return GameList_12::handle_key(event);
}

} // namespace vexa
