#pragma once

#include "data/folder_edits.h"

#include <QDialog>

#include <functional>

class QTreeWidget;

namespace vexa {

// The window in which the user picks a folder category for a table-menu
// edit: every editable folder file with its sections. "确认" hands the
// chosen row's list (a file row: its ROOT_FOLDER list) to on_confirm and
// closes; without a row the user chose (selected) it does nothing.
class Folder_Chooser_Window : public QDialog
{
    Q_OBJECT
public:
    explicit Folder_Chooser_Window(const QString &title, QWidget *parent = nullptr);

    std::function<void(const Folder_Target &)> on_confirm;

    void new_func_confirm();
    QTreeWidget *new_ui_tree() const { return tree_; }

    // A row's identifier: the file path, or the path, "|" and the section.
    static constexpr int identifier_role = Qt::UserRole;

private:
    QTreeWidget *tree_ = nullptr;
};

} // namespace vexa
