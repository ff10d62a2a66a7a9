#include "extra/ui_extra_image_area.h"

#include "core/global_static_filepath.h"
#include "extradata/extra_image_decode.h"

#include <QMutex>
#include <QPainter>
#include <QThreadPool>
#include <QWaitCondition>

#include <utility>

namespace vexa {

struct Image_area::Ahead
{
    qint64 from = 0;
    QSize size;
    qreal ratio = 1;
    QMutex mutex;
    QWaitCondition made;
    bool ready = false;
    QImage image;
};

Image_area::Image_area(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // The panel's size comes from its divider, not from the picture.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(1, 1);
}

const QImage &Image_area::no_image_picture()
{
    static const QImage picture = decode_picture_file(filepath::image(QStringLiteral("no_image.png")));
    return picture;
}

void Image_area::new_func_show_image(const QImage &picture, std::optional<Forced_shape> shape)
{
    picture_ = picture;
    shape_ = shape;
    no_image_ = false;
    redraw();
}

void Image_area::new_func_show_no_image()
{
    shape_.reset();
    if (no_image_ && !picture_.isNull())
        return;
    picture_ = no_image_picture();
    no_image_ = true;
    redraw();
}

void Image_area::redraw()
{
    if (!isVisible())
        return;
    pending_ = current_request();
    update();
}

Image_area::Request Image_area::current_request() const
{
    return {no_image_ && picture_.isNull() ? QImage() : picture_, shape_, size(), devicePixelRatioF()};
}

std::optional<QSize> Image_area::device_draw_size(const Request &request, const QSize &picture)
{
    // Whether the area is large enough to draw in is a question of its own
    // size; the copy is made for the screen's pixels, so that a scaled
    // screen shows the picture as sharp as an unscaled one.
    if (!image_draw_size(picture, request.canvas, request.shape))
        return std::nullopt;
    return image_draw_size(picture, (QSizeF(request.canvas) * request.ratio).toSize(), request.shape);
}

void Image_area::draw_pending() const
{
    if (!pending_)
        return;
    Request request = std::move(*pending_);
    pending_.reset();
    if (request.picture.isNull())
        request.picture = no_image_picture();
    const std::optional<QSize> size = device_draw_size(request, request.picture.size());
    if (!size)
        return;
    centre_ = image_draw_centre(request.canvas);
    canvas_ = request.canvas;
    if (already_drawn(request.picture, *size, request.ratio))
        return;
    ++redraws_;
    const std::shared_ptr<Ahead> ahead = std::exchange(ahead_, nullptr);
    if (ahead && ahead->from == request.picture.cacheKey() && ahead->size == *size && ahead->ratio == request.ratio) {
        QMutexLocker lock(&ahead->mutex);
        while (!ahead->ready)
            ahead->made.wait(&ahead->mutex);
        drawn_ = ahead->image;
    } else {
        drawn_ = scaled_copy(request.picture, *size, request.ratio);
    }
    drawn_from_ = request.picture.cacheKey();
    drawn_size_ = *size;
}

QImage Image_area::scaled_copy(const QImage &picture, const QSize &size, qreal ratio)
{
    QImage copy = smooth_scale(picture, size);
    copy.setDevicePixelRatio(ratio);
    return copy;
}

QImage Image_area::smooth_scale(const QImage &picture, const QSize &size)
{
    // A picture with a colour table (a flat two-colour PNG is often 1 bit a
    // pixel with a transparent colour) can come back from a smooth scale in
    // its own format, every new shade dithered to one of its colours: the
    // scale is made in 32 bits.
    if (picture.format() > QImage::Format_Indexed8)
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage::Format wide = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return picture.convertToFormat(wide).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool Image_area::already_drawn(const QImage &picture, const QSize &size, qreal ratio) const
{
    // The same picture at the same size scales to the same copy.
    return !drawn_.isNull() && picture.cacheKey() == drawn_from_ && size == drawn_size_
           && drawn_.devicePixelRatio() == ratio;
}

void Image_area::draw_ahead()
{
    if (!pending_)
        return;
    const QImage picture = pending_->picture.isNull() ? no_image_picture() : pending_->picture;
    const std::optional<QSize> size = device_draw_size(*pending_, picture.size());
    if (!size || already_drawn(picture, *size, pending_->ratio))
        return;
    auto job = std::make_shared<Ahead>();
    job->from = picture.cacheKey();
    job->size = *size;
    job->ratio = pending_->ratio;
    ahead_ = job;
    // The job keeps its own share of the picture and of its result, so the
    // area may change or go while it runs.
    QThreadPool::globalInstance()->start([job, picture] {
        QImage image = scaled_copy(picture, job->size, job->ratio);
        QMutexLocker lock(&job->mutex);
        job->image = std::move(image);
        job->ready = true;
        job->made.wakeAll();
    });
}

const QImage &Image_area::drawn_image() const
{
    draw_pending();
    return drawn_;
}

QPoint Image_area::drawn_centre() const
{
    draw_pending();
    return centre_;
}

void Image_area::paintEvent(QPaintEvent *)
{
    // A window moved to a screen of another scale keeps its size: the copy
    // is made again for the new pixels.
    if (!pending_ && !drawn_.isNull() && drawn_.devicePixelRatio() != devicePixelRatioF())
        pending_ = current_request();
    draw_pending();
    if (drawn_.isNull())
        return;
    QPainter painter(this);
    // Placed on whole screen pixels, centred as the copy was made.
    const qreal ratio = drawn_.devicePixelRatio();
    const QSize device_canvas = (QSizeF(canvas_) * ratio).toSize();
    const QPointF corner((device_canvas.width() / 2 - drawn_.width() / 2) / ratio,
                         (device_canvas.height() / 2 - drawn_.height() / 2) / ratio);
    painter.drawImage(corner, drawn_);
}

void Image_area::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void Image_area::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    redraw();
}

} // namespace vexa
