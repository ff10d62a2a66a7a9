#pragma once

#include "widgets/ui__treeview_with_scrollbar.h"

namespace vexa {

// The tree without a horizontal scrollbar, for narrow choosers.
class Treeview_with_scrollbar_v : public Treeview_with_scrollbar
{
    Q_OBJECT
public:
    explicit Treeview_with_scrollbar_v(QWidget *parent = nullptr)
        : Treeview_with_scrollbar(Options{false, false}, parent)
    {
    }
};

} // namespace vexa
