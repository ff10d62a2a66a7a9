#pragma once

#include "widgets/ui__treeview_with_scrollbar.h"

namespace vexa {

// The tree with a size grip in its bottom-right corner, for windows that
// have no other place to be resized from.
class Treeview_with_scrollbar_with_sizegrip : public Treeview_with_scrollbar
{
    Q_OBJECT
public:
    explicit Treeview_with_scrollbar_with_sizegrip(QWidget *parent = nullptr)
        : Treeview_with_scrollbar(Options{true, true}, parent)
    {
    }
};

} // namespace vexa
