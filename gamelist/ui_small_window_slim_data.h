#pragma once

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
    // `items`: key and label of each box, in their order.
    Slim_Data_Window(const QString &title, const QStringList &warning_lines,
                     const QList<QPair<QString, QString>> &items, QWidget *parent);

    // The data set without the checked keys.
    virtual AllData new_func_slimmed(const AllData &data, const QStringList &checked) const = 0;
};

} // namespace vexa
