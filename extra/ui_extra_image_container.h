#pragma once

#include "extradata/extra_image_source.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace vexa {

class Image_area;

// A picture viewer of the extra panel: a chooser of the 21 picture kinds,
// the "zip" switch (archive or folders) and the drawing area. It shows the
// current entry's picture of the chosen kind when asked; the archive it
// read last stays open for the next entry.
class Image_container : public QWidget
{
    Q_OBJECT
public:
    explicit Image_container(QWidget *parent = nullptr);

    // Refreshes for `id` when it is still the current entry and the area
    // can be seen.
    void new_func_show(const QString &id);

    QComboBox *new_ui_chooser() const { return chooser_; }
    QCheckBox *new_ui_zip() const { return zip_; }
    Image_area *new_ui_image_area() const { return area_; }
    const Image_source &source() const { return source_; }

protected:
    // The configuration keys of one viewer.
    struct Keys
    {
        const char *chooser_index;
        const char *usezip;
        const char *keep_aspect_ratio;
    };
    Image_container(const Keys &keys, QWidget *parent);

private:
    Keys keys_;
    QComboBox *chooser_ = nullptr;
    QCheckBox *zip_ = nullptr;
    Image_area *area_ = nullptr;
    Image_source source_;
};

} // namespace vexa
