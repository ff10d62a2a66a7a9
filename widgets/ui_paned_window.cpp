/*
 * Addresses a splitter's dividers by a zero-based index and keeps the user from dragging a pane
 * shut.
 */
#include "widgets/ui_paned_window.h"

#include <QSplitterHandle>

namespace vexa {

Paned_Window::Paned_Window(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
}

std::optional<int> Paned_Window::sash_position(int index) const
{
    // Handle 0 stands before the first pane and is never shown.
    if (index < 0 || index + 1 >= count())
        return std::nullopt;
    // Three panes have dividers 0 and 1, which are splitter handles 1 and 2; index 2 has already
    // been turned away.
    const QSplitterHandle *handle = this->handle(index + 1);
    return orientation() == Qt::Horizontal ? handle->geometry().left() : handle->geometry().top();
}

void Paned_Window::set_sash_position(int index, int position)
{
    if (index < 0 || index + 1 >= count())
        return;
    moveSplitter(position, index + 1);
}

} // namespace vexa
