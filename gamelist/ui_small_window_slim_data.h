#pragma once

#include "core/list_kind.h"
#include "data/all_data.h"
#include "gamelist/ui_small_window_check_boxes.h"

namespace vexa {

// The form of the two windows that slim the data set for good: "OK", the
// warning lines, and one unchecked box per thing that may go. With a box
// checked, "OK" writes the smaller data set to the data cache and ends
// the program, so that the next start reads it; a failed write is
// reported and changes nothing.
class Slim_Data_Window : public Check_Box_Window
{
    Q_OBJECT
public:
    void new_func_confirm() override;

protected:
    // What may go, from the running data set, in the order of the boxes;
    // each box shows the key's display name.
    using Deletable = QStringList (*)(const AllData &);
    using Display_Name = QString (*)(ListKind, const QString &);
    Slim_Data_Window(const QString &title, const QStringList &warning_lines, Deletable deletable,
                     Display_Name display_name, QWidget *parent);

    // The data set without the checked keys.
    virtual AllData new_func_slimmed(const AllData &data, const QStringList &checked) const = 0;
};

} // namespace vexa
