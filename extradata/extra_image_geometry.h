#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

namespace vexa {

// A width:height shape a picture is forced into, such as 4:3.
struct Forced_shape
{
    int a = 4;
    int b = 3;
};

// The size at which a picture of `picture` pixels is drawn on a canvas of
// `canvas` pixels; nothing when the canvas is 10 pixels or less either way
// (too small to draw, the previous drawing stays). Without a forced shape
// the picture keeps its proportions and fills the canvas as far as it can,
// enlarged or reduced; with one, a wide picture becomes an a:b rectangle
// and a tall one a b:a rectangle, whatever its own proportions.
std::optional<QSize> image_draw_size(QSize picture, QSize canvas, std::optional<Forced_shape> shape);

// Where the drawn picture's centre goes: the canvas's centre, in whole pixels.
QPoint image_draw_centre(QSize canvas);

} // namespace vexa
