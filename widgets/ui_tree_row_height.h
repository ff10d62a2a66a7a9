#pragma once

class QTreeView;

namespace vexa {

// The row height of the program's trees (the index tree and the trees of
// small windows); 0 keeps the height their style gives them. A tree that
// follows it takes each change at once.
void set_tree_row_height(int height);
int tree_row_height();
void follow_tree_row_height(QTreeView *tree);

} // namespace vexa
