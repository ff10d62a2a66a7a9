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
    pending_ = Request{no_image_ && picture_.isNull() ? QImage() : picture_, shape_, size()};
    update();
}

void Image_area::draw_pending() const
{
    if (!pending_)
        return;
    Request request = std::move(*pending_);
    pending_.reset();
    if (request.picture.isNull())
        request.picture = no_image_picture();
    const std::optional<QSize> size = image_draw_size(request.picture.size(), request.canvas, request.shape);
    if (!size)
        return;
    centre_ = image_draw_centre(request.canvas);
    if (already_drawn(request.picture, *size))
        return;
    ++redraws_;
    const std::shared_ptr<Ahead> ahead = std::exchange(ahead_, nullptr);
    if (ahead && ahead->from == request.picture.cacheKey() && ahead->size == *size) {
        QMutexLocker lock(&ahead->mutex);
        while (!ahead->ready)
            ahead->made.wait(&ahead->mutex);
        drawn_ = ahead->image;
    } else {
        drawn_ = scaled_copy(request.picture, *size);
    }
    drawn_from_ = request.picture.cacheKey();
    drawn_size_ = *size;
}

QImage Image_area::scaled_copy(const QImage &picture, const QSize &size)
{
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool Image_area::already_drawn(const QImage &picture, const QSize &size) const
{
    // The same picture at the same size scales to the same copy.
    return !drawn_.isNull() && picture.cacheKey() == drawn_from_ && size == drawn_size_;
}

void Image_area::draw_ahead()
{
    if (!pending_)
        return;
    const QImage picture = pending_->picture.isNull() ? no_image_picture() : pending_->picture;
    const std::optional<QSize> size = image_draw_size(picture.size(), pending_->canvas, pending_->shape);
    if (!size || already_drawn(picture, *size))
        return;
    auto job = std::make_shared<Ahead>();
    job->from = picture.cacheKey();
    job->size = *size;
    ahead_ = job;
    // The job keeps its own share of the picture and of its result, so the
    // area may change or go while it runs.
    QThreadPool::globalInstance()->start([job, picture] {
        QImage image = scaled_copy(picture, job->size);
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
    draw_pending();
    if (drawn_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(centre_.x() - drawn_.width() / 2, centre_.y() - drawn_.height() / 2), drawn_);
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
