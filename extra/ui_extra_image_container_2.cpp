/*
 * Gives the shared viewer code a second set of configuration keys.
 */
#include "extra/ui_extra_image_container_2.h"

namespace vexa {

Image_container_2::Image_container_2(QWidget *parent)
    : Image_container({"extra_image_chooser_2_index", "extra_image_usezip_2", "extra_image_keep_aspect_ratio_2"},
                      parent)
{
}

} // namespace vexa
