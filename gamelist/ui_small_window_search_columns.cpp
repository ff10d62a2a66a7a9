/*
 * Lets the user pick the columns to search and whether case counts, starting from the current
 * settings. Confirming writes both to the global variables together, or neither if no column is
 * checked.
 */
#include "gamelist/ui_small_window_search_columns.h"

#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "core/text_compare.h"
#include "core/translation_ui.h"
#include "widgets/ui_message_box.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa {

Window_For_Gamelist_Set_Search_Columns::Window_For_Gamelist_Set_Search_Columns(QWidget *parent)
    : Check_Box_Window(translation(QStringLiteral("搜索范围")), parent)
{
    const GlobalVariable &gv = global_variable();
    add_confirm_button(QStringLiteral("OK"));
    ignore_case_ = new QCheckBox(translation(QStringLiteral("忽略大小写")), this);
    ignore_case_->setChecked(gv.search_ignorecase == 1);
    main_layout()->addWidget(ignore_case_);
    add_separator();
    add_label(translation(QStringLiteral("搜索范围(按列)")));
    add_separator();
    // A copy, so the sort below leaves the column order of the data set alone. "#id" is added by
    // hand and is offered even when no data is loaded.
    QStringList columns = gv.all_data ? gv.all_data->columns : QStringList();
    columns << QStringLiteral("#id");
    // Sorts by column key, not by the display name on the box.
    std::sort(columns.begin(), columns.end(), code_point_less);
    for (const QString &column : std::as_const(columns))
        add_box(column, column_display_name(gv.gamelist_type, column), gv.search_columns_set.contains(column));
}

void Window_For_Gamelist_Set_Search_Columns::new_func_confirm()
{
    const QStringList checked = checked_keys();
    // Returns before anything is stored and leaves the window open for another try.
    if (checked.isEmpty()) {
        message_box::warning(this, translation(QStringLiteral("警告")),
                             translation(QStringLiteral("搜索范围，至少要选一项")));
        return;
    }
    GlobalVariable &gv = global_variable();
    gv.search_ignorecase = ignore_case_->isChecked() ? 1 : 0;
    gv.search_columns_set = QSet<QString>(checked.cbegin(), checked.cend());
    close();
}

} // namespace vexa
