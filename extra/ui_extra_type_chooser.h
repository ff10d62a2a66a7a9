#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace vexa {

// The read-only kind chooser at the top of the picture and text viewers:
// it takes no keyboard focus (the arrow keys belong to the list), lists
// `names` and starts at the stored position, or at the first entry when
// that position is outside the list.
QComboBox *new_type_chooser(QWidget *parent, const QStringList &names, qint64 stored_position);

} // namespace vexa
