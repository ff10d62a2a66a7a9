#pragma once

#include <QSplitter>

#include <optional>

namespace vexa {

// A row (or column) of panes whose dividers are placed and read as pixel
// positions from the leading edge, the way the configuration stores them.
class Paned_Window : public QSplitter
{
    Q_OBJECT
public:
    explicit Paned_Window(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Position of divider `index` (0 is the one after the first pane), or no
    // value when there is no such divider.
    std::optional<int> sash_position(int index) const;
    // Moves divider `index` as close to `position` as the panes allow.
    void set_sash_position(int index, int position);
};

} // namespace vexa
