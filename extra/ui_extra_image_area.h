#pragma once

#include "extradata/extra_image_geometry.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace vexa {

// The drawing area of a picture viewer: keeps the current picture decoded
// at full size and draws a scaled copy centred, again whenever the area
// changes size or is shown. Until the first picture arrives it shows the
// no-image picture, which is decoded only when it is first drawn.
// The scaled copy is made when it is painted or asked for, from the picture
// and size of the last change: a window being laid out resizes the area
// several times before it is painted once, and a smooth scale is dear.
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
    // The scaled copy as last drawn, in the screen's pixels (tagged with
    // their ratio to the area's), and where its centre is in the area.
    const QImage &drawn_image() const;
    QPoint drawn_centre() const;
    // How many times a scaled copy was made (for the measurements).
    qint64 redraw_count() const { return redraws_; }
    // Starts making the scaled copy the next paint needs on another thread,
    // so that it is ready when the paint comes to this area: the window's
    // first paint draws everything else meanwhile. The copy is the same as
    // the paint would make; a change before the paint makes its own.
    void draw_ahead();

    // The shipped no-image picture, decoded once for the process.
    static const QImage &no_image_picture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What the next scaled copy is made from; an empty picture stands for
    // the no-image picture, decoded when first drawn.
    struct Request
    {
        QImage picture;
        std::optional<Forced_shape> shape;
        QSize canvas;
        qreal ratio = 1;  // screen pixels per pixel of the area
    };

    // A scaled copy being made on another thread.
    struct Ahead;

    void redraw();
    // The copy the area needs now: its picture, shape, size and pixel ratio.
    Request current_request() const;
    void draw_pending() const;
    // The size of the copy in screen pixels; nothing when the area is too
    // small to draw in.
    static std::optional<QSize> device_draw_size(const Request &request, const QSize &picture);
    // The copy a paint draws, on whichever thread makes it.
    static QImage scaled_copy(const QImage &picture, const QSize &size, qreal ratio);
    static QImage smooth_scale(const QImage &picture, const QSize &size);
    bool already_drawn(const QImage &picture, const QSize &size, qreal ratio) const;

    QImage picture_;
    std::optional<Forced_shape> shape_;
    bool no_image_ = true;
    mutable std::optional<Request> pending_;
    mutable QImage drawn_;
    mutable QPoint centre_;
    mutable QSize canvas_;
    // The picture and size the scaled copy was made from.
    mutable qint64 drawn_from_ = 0;
    mutable QSize drawn_size_;
    mutable qint64 redraws_ = 0;
    mutable std::shared_ptr<Ahead> ahead_;
};

} // namespace vexa
