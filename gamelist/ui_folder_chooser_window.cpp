/*
 * Builds a two-level tree, with files on top and their sections below, and turns the selected row
 * into a Folder_Target. The constructor stores path and section as item data, and new_func_confirm
 * reads them back from there, so the visible texts can change without affecting the result. The
 * caller sets on_confirm to receive the target.
 */
#include "gamelist/ui_folder_chooser_window.h"

#include "core/translation_ui.h"
#include "widgets/ui__treeview_with_scrollbar_v.h"
#include "widgets/ui_secondary_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Both roles lie above identifier_role, which is Qt::UserRole itself, so the three values of a row
// do not overwrite one another.
constexpr int section_role = Qt::UserRole + 1;
constexpr int file_role = Qt::UserRole + 2;

} // namespace

Folder_Chooser_Window::Folder_Chooser_Window(const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *view = new Treeview_with_scrollbar_v(this);
    tree_ = view->new_ui_tree();
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({translation(QStringLiteral("目录")), translation(QStringLiteral("文件路径"))});
    layout->addWidget(view, 1);

    QList<QTreeWidgetItem *> rows;
    for (const Editable_Folder_File &file : editable_folder_files()) {
        auto *row = new QTreeWidgetItem(QStringList{QFileInfo(file.path).fileName(), file.path});
        row->setData(0, identifier_role, file.path);
        row->setData(0, file_role, file.path);
        for (const QString &section : file.sections) {
            auto *child = new QTreeWidgetItem(QStringList{section, section});
            // The path is part of the identifier because two files may have sections of the same
            // name.
            child->setData(0, identifier_role, file.path + QLatin1Char('|') + section);
            child->setData(0, file_role, file.path);
            child->setData(0, section_role, section);
            row->addChild(child);
        }
        rows << row;
    }
    tree_->addTopLevelItems(rows);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *confirm = new QPushButton(translation(QStringLiteral("确认")), this);
    // Inside a QDialog a push button is auto-default, so Enter pressed in the tree would otherwise
    // confirm.
    confirm->setAutoDefault(false);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    connect(confirm, &QPushButton::clicked, this, &Folder_Chooser_Window::new_func_confirm);

    secondary_window::set_up(this);
}

void Folder_Chooser_Window::new_func_confirm()
{
    // The current row alone is not a choice: when the tree first takes the
    // focus, the view makes its first row current without selecting it.
    const QTreeWidgetItem *row = tree_->currentItem();
    if (!row || !row->isSelected())
        return;
    Folder_Target target{row->data(0, file_role).toString(), std::nullopt};
    // Only section rows have a parent; for a file row the section stays without a value, which
    // tells the receiver that the file itself was chosen.
    if (row->parent())
        target.section = row->data(0, section_role).toString();
    // Calling an empty std::function would throw, so without a receiver the window just closes.
    if (on_confirm)
        on_confirm(target);
    close();
}

} // namespace vexa
