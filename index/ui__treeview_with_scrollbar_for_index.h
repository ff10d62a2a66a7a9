#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidgetItem;

namespace vexa {

class Treeview_for_index;

// The index tree with its search: a search box under the label "分类列表："
// (a click on the label, Ctrl+F or the menu opens it), and a second tree of
// the rows whose text holds the searched string, laid over the index tree
// until the results are hidden again (Escape twice). Rows of both trees
// carry the same identifiers; choosing a result row chooses that row.
class Treeview_with_scrollbar_for_index : public QWidget
{
    Q_OBJECT
public:
    explicit Treeview_with_scrollbar_for_index(QWidget *parent = nullptr);

    Treeview_for_index *new_ui_tree() const { return tree_; }
    Treeview_for_index *new_ui_tree_search() const { return results_; }
    QLineEdit *new_ui_entry() const { return entry_; }
    QLabel *new_ui_label() const { return label_; }
    QMenu *new_ui_search_menu() const { return search_menu_; }

    // Hides the label and puts the keyboard in the search box.
    void new_func_open_search_box();
    // Fills the result tree from the index tree and shows it (even empty).
    void new_func_search(const QString &text);
    // Hides the results; the result row that had the focus becomes the
    // focused row of the index tree (it is not chosen again).
    void new_func_hide_search_result();
    bool new_var_search_result_shown() const;

protected:
    // Choosing the row with this identifier (a result row was clicked or
    // Return was pressed on it).
    virtual void new_func_choose_by_identifier(const QString &) {}
    // Makes any rows of the index tree that wait to be opened: a search
    // looks at every row.
    virtual void new_func_make_all_rows() {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void new_func_collapse_search_result();

    QLabel *label_ = nullptr;
    QLineEdit *entry_ = nullptr;
    Treeview_for_index *tree_ = nullptr;
    Treeview_for_index *results_ = nullptr;
    QMenu *search_menu_ = nullptr;
    QElapsedTimer last_escape_;
};

} // namespace vexa
