#pragma once

#include "extra/extra_image_geometry.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace vexa {

// The drawing area of a picture viewer: keeps the current picture decoded
// at full size and draws a scaled copy centred, again whenever the area
// changes size or is shown. Until the first picture arrives it shows the
// no-image picture, which is decoded only when it is first drawn.
class Image_area : public QWidget
{
    Q_OBJECT
public:
    explicit Image_area(QWidget *parent = nullptr);

    // Shows a picture, forced into `shape` when one is given.
    void new_func_show_image(const QImage &picture, std::optional<Forced_shape> shape);
    // Shows the no-image picture at its own proportions; nothing happens
    // when it is already shown.
    void new_func_show_no_image();

    bool new_var_no_image_shown() const { return no_image_; }
    // The scaled copy as last drawn, and where its centre is.
    const QImage &drawn_image() const { return drawn_; }
    QPoint drawn_centre() const { return centre_; }
    // How many times a scaled copy was made (for the measurements).
    qint64 redraw_count() const { return redraws_; }

    // The shipped no-image picture, decoded once for the process.
    static const QImage &no_image_picture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    QImage picture_;
    std::optional<Forced_shape> shape_;
    bool no_image_ = true;
    QImage drawn_;
    QPoint centre_;
    qint64 redraws_ = 0;
};

} // namespace vexa
