#include "extra/ui_extra_type_chooser.h"

#include <QComboBox>

namespace vexa {

QComboBox *new_type_chooser(QWidget *parent, const QStringList &names, qint64 stored_position)
{
    auto *chooser = new QComboBox(parent);
    chooser->setFocusPolicy(Qt::NoFocus);
    // The panel may be narrower than the longest name; the list still shows it whole.
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser->setMinimumContentsLength(4);
    chooser->addItems(names);
    if (stored_position < 0 || stored_position >= names.size())
        stored_position = 0;
    chooser->setCurrentIndex(static_cast<int>(stored_position));
    return chooser;
}

} // namespace vexa
