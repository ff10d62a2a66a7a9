/*
 * Builds the category tree and turns a chosen row into an event for the table. Each row is
 * registered in items_ under an identifier made of parts joined by '|', and lookups, search
 * results and payloads all work from that string. A large category keeps its keys in
 * pending_children_ until it is opened, searched or asked for by identifier, so code that needs a
 * row should go through item_of() and not read items_ directly. Choosing a row stores its payload
 * first and posts second; requests from the bus post the stored payload again.
 */
#include "index/ui_index.h"

#include "core/global_static_filepath.h"
#include "core/misc_functions.h"
#include "core/text_compare.h"
#include "core/translation_ui.h"
#include "data/folder_files_link.h"
#include "index/ui_treeview_for_index.h"
#include "launch/rom_audit_state.h"
#include "widgets/event_bus.h"
#include "widgets/table_event_payloads.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_text_window.h"

#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace vexa {

namespace {

// Sections with these names get no second-level row. The menu and the text window label the file's
// own row with [ROOT_FOLDER] instead.
const QString folder_settings = QStringLiteral("FOLDER_SETTINGS");
const QString root_folder = QStringLiteral("ROOT_FOLDER");

QStringList sorted_by_code_point(QStringList keys)
{
    // Map keys come in UTF-16 order, which is code-point order unless both
    // surrogates and the last units of the basic plane occur: checking is
    // one comparison a key, sorting a dozen.
    if (!std::is_sorted(keys.begin(), keys.end(), code_point_less))
        std::sort(keys.begin(), keys.end(), code_point_less);
    return keys;
}

} // namespace

GameIndex::GameIndex(QWidget *parent) : Treeview_with_scrollbar_for_index(parent)
{
    tree_ = new_ui_tree();

    edit_image_.load(filepath::image(QStringLiteral("index_edit.png")));
    // Needs tree_ and edit_image_ to be set already, since it sizes the tree's icons and scales
    // the picture just loaded.
    new_func_set_icon_width(16);

    menu_ = new QMenu(this);
    menu_->addAction(translation(QStringLiteral("全部收起")), this, &GameIndex::new_func_collapse_all);
    menu_->addAction(translation(QStringLiteral("计数")), this, &GameIndex::new_func_count);
    menu_->addAction(translation(QStringLiteral("保存")), this, &GameIndex::new_func_save);
    search_ = menu_->addAction(translation(QStringLiteral("搜索")), this,
                               &GameIndex::new_func_open_search_box);
    out_of_range_ = menu_->addAction(translation(QStringLiteral("显示超出范围的项目")), this,
                                     &GameIndex::new_func_show_out_of_range);
    edit_mark_ = menu_->addAction(translation(QStringLiteral("标记此项用于快速编辑")), this,
                                  &GameIndex::new_func_toggle_edit_mark);
    menu_->addAction(translation(QStringLiteral("取消标记")), this, &GameIndex::new_func_cancel_edit_mark);

    connect(tree_, &Treeview_for_index::row_pressed, this, &GameIndex::new_func_choose);
    // Opening a row is what makes the waiting rows of a large category.
    connect(tree_, &QTreeWidget::itemExpanded, this, &GameIndex::make_children);
    connect(tree_, &Treeview_for_index::row_activated, this, &GameIndex::new_func_choose);
    connect(tree_, &Treeview_for_index::context_menu_requested, this,
            [this](QTreeWidgetItem *item, const QPoint &pos) {
                new_func_prepare_menu(item);
                menu_->exec(pos);
            });

    EventBus &bus = event_bus();
    bus.bind_exclusive(QString::fromLatin1(events::RequestForIndexInfo), this,
                       [this](QObject *) { on_request_for_index_info(); });
    bus.bind_exclusive(QString::fromLatin1(events::RequestForAvailableGameList), this,
                       [this](QObject *) { on_request_for_available_game_list(); });
    bus.bind_shared(QString::fromLatin1(events::AuditResultsChanged), this,
                    [this](QObject *) { new_func_show_audit_rows(); });

    // Takes the stored payload rather than the tree's current row. The two can differ, for
    // instance after hiding search results, which moves the current row without choosing it.
    misc_funcs().collectors().add(CollectStep::IndexChosen, this, [this](ConfigRecord &record) {
        record.set(QStringLiteral("index_be_chosen"),
                   ConfigValue::text(index_identifier_from_payload(new_var_data_for_virtual_event)));
    });
}

// The new item has no owner until the caller adds it to a row or to the tree. A second item with
// the same identifier would replace the first in items_, so callers that make top-level rows check
// for it beforehand.
QTreeWidgetItem *GameIndex::new_item(const QString &identifier, const QString &text)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Treeview_for_index::identifier_role, identifier);
    items_.insert(identifier, item);
    return item;
}

void GameIndex::new_func_index_set_content_internal(const InternalIndex &index, const KeyWordTable &names,
                                                    const QStringList &order)
{
    const QString available = QStringLiteral("available_set");
    const QString unavailable = QStringLiteral("unavailable_set");
    const QString prefix = QStringLiteral("internal|");
    QList<QTreeWidgetItem *> top;
    for (const QString &key : order) {
        // These two categories get a row even when the index has no entry for them; any other key
        // of the order needs one.
        if (key != available && key != unavailable && !index.contains(key))
            continue;
        // A key listed twice in the order gives one row, at its first place.
        if (items_.contains(prefix + key))
            continue;
        top << new_item(prefix + key, names.value(key, key));
    }
    // Children are attached before the rows enter the tree, so a category
    // with thousands of children costs no relayout per row.
    for (QTreeWidgetItem *row : std::as_const(top)) {
        // Recovers the key by cutting the nine characters of the prefix: "internal|year" gives
        // "year".
        const QString key = Treeview_for_index::identifier(row).mid(prefix.size());
        const auto entry = index.constFind(key);
        if (entry == index.constEnd() || !entry->children)
            continue;
        // The limit itself still counts as small: 200 children are made at once, 201 wait.
        if (entry->children->size() > children_made_when_opened) {
            // The open mark shows before the rows exist; their order is
            // checked when they are made.
            row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            pending_children_.insert(row, entry->children->keys());
            continue;
        }
        add_children(row, sorted_by_code_point(entry->children->keys()));
    }
    tree_->addTopLevelItems(top);
}

void GameIndex::add_children(QTreeWidgetItem *row, const QStringList &keys)
{
    const QString parent_id = Treeview_for_index::identifier(row);
    QList<QTreeWidgetItem *> children;
    children.reserve(keys.size());
    // The identifier extends the parent's: under "internal|year" the key "1990" becomes
    // "internal|year|1990", with "1990" as its text.
    for (const QString &child : keys)
        children << new_item(parent_id + QLatin1Char('|') + child, child);
    row->addChildren(children);
}

void GameIndex::make_children(QTreeWidgetItem *row)
{
    const auto pending = pending_children_.constFind(row);
    if (pending == pending_children_.constEnd())
        return;
    // The keys are copied out before the entry is erased, because erasing invalidates the
    // iterator. With the entry gone, a later expansion of this row finds nothing to do and makes
    // no duplicates.
    const QStringList keys = sorted_by_code_point(*pending);
    pending_children_.erase(pending);
    add_children(row, keys);
    // Back to the default policy, so the open mark again depends on real children.
    row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void GameIndex::new_func_make_all_rows()
{
    // Each call erases the entry it handles, so the loop ends, and begin() is taken afresh every
    // time because the old iterator is no longer valid.
    while (!pending_children_.isEmpty())
        make_children(pending_children_.begin().key());
}

QTreeWidgetItem *GameIndex::item_of(const QString &identifier)
{
    if (QTreeWidgetItem *item = items_.value(identifier))
        return item;
    for (auto it = pending_children_.constBegin(); it != pending_children_.constEnd(); ++it) {
        QTreeWidgetItem *row = it.key();
        const QString row_id = Treeview_for_index::identifier(row);
        // The '|' right after the row's identifier is required, so that "internal|cat" is not
        // taken for the parent of "internal|category|x", which has an 'e' at that position. The
        // length test keeps at() within range.
        if (identifier.size() > row_id.size() && identifier.startsWith(row_id)
            && identifier.at(row_id.size()) == QLatin1Char('|')) {
            make_children(row);
            // Returns at once, since make_children() has changed the hash being iterated. The
            // result is still null if the category has no such child.
            return items_.value(identifier);
        }
    }
    return nullptr;
}

void GameIndex::add_folder_rows(const char *kind, const ExternalIndex &files)
{
    const QString prefix = QString::fromLatin1(kind) + QLatin1Char('|');
    QList<QTreeWidgetItem *> top;
    for (const QString &path : sorted_by_code_point(files.keys())) {
        const QString file_id = prefix + path;
        if (items_.contains(file_id))
            continue;
        // The text is the bare file name while the identifier holds the full path, so files of the
        // same name in different folders look alike but stay separate rows.
        QTreeWidgetItem *row = new_item(file_id, QFileInfo(path).fileName());
        QList<QTreeWidgetItem *> children;
        for (const QString &section : sorted_by_code_point(files.value(path).keys())) {
            if (section == folder_settings || section == root_folder)
                continue;
            children << new_item(file_id + QLatin1Char('|') + section, section);
        }
        row->addChildren(children);
        top << row;
    }
    tree_->addTopLevelItems(top);
}

void GameIndex::new_func_index_set_content_external_ini(const ExternalIndex &files)
{
    // This kind is the one is_editable_kind() looks for, so rows added here are the ones whose
    // menu can offer the out-of-range list and the edit mark.
    add_folder_rows(index_kind_external_ini, files);
}

void GameIndex::new_func_index_set_content_external_source_ini(const ExternalIndex &files)
{
    add_folder_rows(index_kind_external_source_ini, files);
}

void GameIndex::new_func_index_set_content_external_xml_ini(const ExternalIndex &files)
{
    add_folder_rows(index_kind_external_xml_ini, files);
}

IndexPayload GameIndex::payload_of(const QTreeWidgetItem *item) const
{
    if (!item)
        return std::nullopt;
    return index_payload_from_identifier(Treeview_for_index::identifier(item),
                                         Treeview_for_index::identifier(item->parent()));
}

// The property is written before the post because handlers read it while the post runs. A missing
// payload goes out as an empty list.
void GameIndex::post_index_be_chosen()
{
    // Receivers read the payload from the sender's property.
    setProperty(payload::index_chosen, new_var_data_for_virtual_event.value_or(QStringList()));
    event_bus().post(QString::fromLatin1(events::IndexBeChosen), this);
}

void GameIndex::new_func_choose(QTreeWidgetItem *item)
{
    if (!item)
        return;
    new_var_data_for_virtual_event = payload_of(item);
    post_index_be_chosen();
}

void GameIndex::new_func_choose_by_identifier(const QString &identifier)
{
    // An identifier without a row gives null here, which new_func_choose() ignores.
    new_func_choose(item_of(identifier));
}

// Moves the current row and the keyboard focus but stores and posts nothing; callers do that
// themselves.
void GameIndex::choose_row(QTreeWidgetItem *item)
{
    tree_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    tree_->setCurrentItem(item);
    tree_->setFocus(Qt::OtherFocusReason);
}

void GameIndex::new_func_index_initial_select(const QString &identifier)
{
    QTreeWidgetItem *item = identifier.isEmpty() ? nullptr : item_of(identifier);
    // Covers both an empty identifier and one that has no row. If this row is missing too, nothing
    // is chosen and no event goes out.
    if (!item)
        item = item_of(QString::fromLatin1(index_id_all_set));
    if (!item)
        return;
    choose_row(item);
    new_func_choose(item);
}

void GameIndex::on_request_for_index_info()
{
    // Sends the last stored payload, whichever row is current in the tree.
    post_index_be_chosen();
}

void GameIndex::on_request_for_available_game_list()
{
    // An empty choice is posted first, so a table that already shows the available list sees a
    // change when the real choice follows. If the row turns out to be missing below, the empty
    // choice is what remains.
    new_var_data_for_virtual_event.reset();
    post_index_be_chosen();
    QTreeWidgetItem *item = item_of(QString::fromLatin1(index_id_available_set));
    if (!item || item->parent())
        return;
    choose_row(item);
    new_var_data_for_virtual_event = QStringList{QStringLiteral("internal"), QStringLiteral("available_set")};
    post_index_be_chosen();
}

void GameIndex::new_func_show_audit_rows()
{
    const RomAuditState &state = rom_audit_state();
    if (!state.has_results())
        return;
    const QString prefix = QStringLiteral("internal|");
    QTreeWidgetItem *unavailable = items_.value(prefix + QStringLiteral("unavailable_set"));
    // The verdict rows follow the "unavailable_set" row: with that row at position 2, they take 3,
    // 4 and so on. Without it they go to the end.
    int at = unavailable ? tree_->indexOfTopLevelItem(unavailable) + 1 : tree_->topLevelItemCount();
    for (AuditVerdict verdict : all_audit_verdicts) {
        const QString identifier = prefix + audit_category_key(verdict);
        const QString text = audit_verdict_text(verdict) + QStringLiteral(" (%1)").arg(state.count(verdict));
        if (QTreeWidgetItem *row = items_.value(identifier))
            row->setText(0, text);
        else
            tree_->insertTopLevelItem(at, new_item(identifier, text));
        // Advances for relabelled rows as well, since they already occupy their place; a row
        // inserted later in the loop would otherwise land too early.
        ++at;
    }
    // Copied because the member is emptied below and has to be restored. Two parts, the first
    // being the internal kind, mean a top-level internal category, and the last test narrows that
    // to the audit's verdicts.
    const IndexPayload chosen = new_var_data_for_virtual_event;
    if (chosen && chosen->size() == 2 && chosen->at(0) == QLatin1String(index_kind_internal)
        && audit_verdict_of_category(chosen->at(1))) {
        // Emptied first, so that the table does not take the same choice
        // for no change.
        new_var_data_for_virtual_event.reset();
        post_index_be_chosen();
        new_var_data_for_virtual_event = chosen;
        post_index_be_chosen();
    }
}

void GameIndex::new_func_set_icon_width(int width)
{
    icon_width_ = width > 0 ? width : 16;
    tree_->setIconSize(QSize(icon_width_, icon_width_));
    // Scales from the loaded picture each time, so repeated width changes do not add up in blur.
    // Without a picture the icon is empty and a mark shows nothing.
    edit_icon_ = edit_image_.isNull()
                     ? QIcon()
                     : QIcon(QPixmap::fromImage(edit_image_.scaled(icon_width_, icon_width_, Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation)));
    // The marked row holds the icon it was given earlier, so it has to be handed the new one.
    if (marked_)
        marked_->setIcon(0, edit_icon_);
}

void GameIndex::new_func_collapse_all()
{
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree_->topLevelItem(i);
        if (row->childCount() > 0)
            row->setExpanded(false);
    }
}

QPair<int, int> GameIndex::row_counts() const
{
    const int top = tree_->topLevelItemCount();
    int second = 0;
    for (int i = 0; i < top; ++i)
        second += tree_->topLevelItem(i)->childCount();
    // Waiting rows are counted by their keys without being made. Their category has no children in
    // the tree yet, so nothing counts twice: two categories, one with 5 rows and one with 300
    // waiting, give 2 and 305.
    for (const QStringList &keys : pending_children_)
        second += static_cast<int>(keys.size());
    return {top, second};
}

void GameIndex::new_func_count()
{
    const auto [top, second] = row_counts();
    const QString text = translation(QStringLiteral("第一层目录数量为：")) + QString::number(top) + QLatin1Char('\n')
                         + translation(QStringLiteral("第二层目录数量为：")) + QString::number(second)
                         + QLatin1Char('\n') + translation(QStringLiteral("总计：")) + QString::number(top + second)
                         + QLatin1Char('\n');
    message_box::information(this, translation(QStringLiteral("目录数量")), text);
}

void GameIndex::new_func_save()
{
    folder_files_link::save_edited_folder_files();
}

bool GameIndex::is_editable_kind(const QTreeWidgetItem *item)
{
    if (!item)
        return false;
    const QTreeWidgetItem *top = item->parent() ? item->parent() : item;
    // The '|' closes the name of the kind, so a longer kind that starts with the same letters does
    // not pass.
    return Treeview_for_index::identifier(top).startsWith(QString::fromLatin1(index_kind_external_ini)
                                                          + QLatin1Char('|'));
}

QPair<QString, std::optional<QString>> GameIndex::folder_entry_of(const QTreeWidgetItem *item) const
{
    const IndexPayload payload = payload_of(item);
    // A file's row has two parts, kind and path, and returns no section; a section's row has a
    // third. Anything shorter returns an empty path.
    if (!payload || payload->size() < 2)
        return {};
    if (payload->size() == 2)
        return {payload->at(1), std::nullopt};
    return {payload->at(1), payload->at(2)};
}

void GameIndex::new_func_prepare_menu(QTreeWidgetItem *under_pointer)
{
    QTreeWidgetItem *focused = tree_->currentItem();
    // The row under the pointer must also be the current one, because the menu's commands act on
    // the current row and would otherwise work on a different row than the label names.
    const bool folder_row = under_pointer && under_pointer == focused && is_editable_kind(under_pointer);
    out_of_range_->setEnabled(folder_row);
    edit_mark_->setEnabled(false);
    if (!folder_row) {
        // Replaces the path and section left in the label by an earlier opening of the menu.
        out_of_range_->setText(QStringLiteral("-"));
        return;
    }
    const auto [path, section] = folder_entry_of(under_pointer);
    out_of_range_->setText(translation(QStringLiteral("查看超出范围的项目：")) + path + QLatin1Char('|')
                           + (section ? QLatin1Char('[') + *section + QLatin1Char(']')
                                      : QStringLiteral("[ROOT_FOLDER]")));
    // Being of the editable kind is not enough: the file must also be listed as editable.
    edit_mark_->setEnabled(global_variable().external_index_files_editable.contains(path));
}

void GameIndex::new_func_show_out_of_range()
{
    QTreeWidgetItem *focused = tree_->currentItem();
    // Tested again here because the command reads the current row itself and does not rely on the
    // menu having been prepared.
    if (!is_editable_kind(focused))
        return;
    const auto [path, section] = folder_entry_of(focused);
    const QStringList ids = folder_files_link::illegal_items(path, section);
    QStringList lines;
    lines << translation(QStringLiteral("文件：")) + path
          << translation(QStringLiteral("分类：")) + section.value_or(QStringLiteral("[ROOT_FOLDER]"))
          << translation(QStringLiteral("数量：")) + QString::number(ids.size()) << QString(13, QLatin1Char('-'));
    lines << ids;
    show_text_window(translation(QStringLiteral("超出范围的项目")), lines.join(QLatin1Char('\n')));
}

void GameIndex::new_func_toggle_edit_mark()
{
    QTreeWidgetItem *focused = tree_->currentItem();
    if (!focused)
        return;
    // Marking the marked row again removes the mark; marking another row moves it, so at most one
    // row carries the icon.
    if (focused == marked_) {
        new_func_cancel_edit_mark();
        return;
    }
    if (marked_)
        marked_->setIcon(0, QIcon());
    marked_ = focused;
    marked_->setIcon(0, edit_icon_);
    GlobalVariable &gv = global_variable();
    // The payload and the identifier describe the same row and are set together here, as they are
    // cleared together in new_func_cancel_edit_mark().
    gv.index_item_for_edit = payload_of(focused).value_or(QStringList());
    gv.index_item_for_edit__info = Treeview_for_index::identifier(focused);
}

void GameIndex::new_func_cancel_edit_mark()
{
    // With no mark set, the two global values are left untouched.
    if (!marked_)
        return;
    marked_->setIcon(0, QIcon());
    marked_ = nullptr;
    GlobalVariable &gv = global_variable();
    gv.index_item_for_edit.clear();
    gv.index_item_for_edit__info.clear();
}

} // namespace vexa
