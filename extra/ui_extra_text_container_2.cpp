/*
 * Shows an item's move list, whole or one section at a time. new_func_show reads the list once,
 * keeps it in move_list_ and fills the section chooser; picking a section afterwards only filters
 * that stored list, without reading the file again.
 */
#include "extra/ui_extra_text_container_2.h"

#include "core/global_static.h"
#include "core/global_variable.h"
#include "core/translation_ui.h"
#include "extra/ui_extra_text_area.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

namespace vexa {

Text_container_2::Text_container_2(QWidget *parent)
    : Text_container({"extra_command_type_chooser_index", "extra_text_use_index_2"}, extra_text_types_2(), parent)
{
    // activated fires only for the user's choice, so clearing and filling the chooser in
    // new_func_show does not insert text a second time.
    connect(new_ui_chooser_2(), &QComboBox::activated, this, &Text_container_2::new_func_choose_section);
    global_variable().extra_text_widget_2 = new_ui_text();
}

void Text_container_2::new_func_show(const QString &id)
{
    const GlobalVariable &gv = global_variable();
    if (id.isEmpty() || gv.current_item != id)
        return;
    QComboBox *sections = new_ui_chooser_2();
    sections->clear();
    new_ui_text()->new_func_clear();
    if (!new_ui_text()->isVisible())
        return;
    const QString path = new_var_path();
    // Without a file the chooser stays empty, and no context is made, so no index build is
    // requested either.
    if (!QFileInfo(path).isFile())
        return;
    move_list_ = extra_document_view::move_list(new_var_type(), path, id, new_func_context(new_ui_use_index()->isChecked()));
    // The blank item keeps the chooser from being empty; picking it just clears the text, as there
    // is no list to insert from.
    if (!move_list_) {
        sections->addItem(QString());
        return;
    }
    sections->addItem(translation(QStringLiteral("全部")));
    // A single section would equal the whole list, so it gets no item of its own.
    if (move_list_->size() > 1) {
        for (const QStringList &lines : std::as_const(*move_list_)) {
            QString first = lines.value(0);
            first.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            sections->addItem(first);
        }
    }
    sections->setCurrentIndex(0);
    insert_sections(0);
}

void Text_container_2::new_func_choose_section(int position)
{
    new_ui_text()->new_func_clear();
    if (move_list_)
        insert_sections(position);
}

void Text_container_2::insert_sections(int position)
{
    // The chooser lists the sections in order, so its position counts
    // sections; a block without moves leaves a gap in the numbers.
    extra_document_view::Pieces pieces;
    // With sections numbered 1 and 3, the chooser offers positions 1 and 2, and position 2 must
    // show section 3; comparing with the map's keys would find nothing.
    int at = 0;
    for (const QStringList &lines : std::as_const(*move_list_)) {
        ++at;
        if (position == 0 || position == at)
            pieces.append({extra_document_view::Piece::Kind::Text, lines.join(QString())});
    }
    new_ui_text()->new_func_insert(pieces);
}

} // namespace vexa
