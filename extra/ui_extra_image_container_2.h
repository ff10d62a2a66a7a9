#pragma once

#include "extra/ui_extra_image_container.h"

namespace vexa {

// The second picture viewer, below the first: the same viewer with its own
// chooser, "zip" switch and shape setting.
class Image_container_2 : public Image_container
{
    Q_OBJECT
public:
    explicit Image_container_2(QWidget *parent = nullptr);
};

} // namespace vexa
