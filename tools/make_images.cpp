// Draws every picture the programs ship, so the images are reproducible
// from source: make_images <output folder> [<icon theme folder>]. With the
// second folder it also draws the two window icons at the sizes of the
// desktop's icon theme, as hicolor/NxN/apps/vexa.png and vexa_sl.png.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage canvas(int w, int h)
{
    // A QImage made from a size holds uninitialised pixels, so the fill has to come before any
    // painting; it also leaves the parts not drawn on see-through.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Reports a failed write on stderr and returns false instead of stopping, so main can go on to the
// other pictures and still end with an error code.
bool save(const QImage &image, const QString &folder, const char *name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A round status lamp with a soft highlight, readable at 16 pixels.
QImage lamp(const QColor &colour, bool hollow = false)
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The hollow lamp is a grey ring with a stroke through it and ignores `colour`, which is why
    // main can pass an empty QColor for it.
    if (hollow) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 5, 22, 22));
        p.drawLine(QPointF(10, 22), QPointF(22, 10));
        return image;
    }
    // The gradient starts up and left of the disc's centre at (16, 16), which puts the highlight
    // off centre; 16 units from its own start it has reached the plain colour.
    QRadialGradient g(QPointF(12, 11), 16);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    return image;
}

// Window icon: a little arcade cabinet (machines) or a cartridge (software),
// drawn on a grid of 64 and scaled to `size`.
QImage window_icon(bool software, int size = 64)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The division must be in floating point: size 16 gives a factor of 0.25, where whole numbers
    // would give 0. Pen widths shrink too, so the outline of 2 becomes half a pixel there.
    p.scale(size / 64.0, size / 64.0);
    if (!software) {
        QPainterPath body;
        body.moveTo(16, 4);
        body.lineTo(48, 4);
        body.lineTo(50, 60);
        body.lineTo(14, 60);
        // Closing draws the fourth side, from (14, 60) back to (16, 4); without it the outline
        // would stay open on the left.
        body.closeSubpath();
        p.setPen(QPen(QColor(0x20, 0x20, 0x40), 2));
        p.setBrush(QColor(0x3a, 0x5b, 0xc7));
        p.drawPath(body);
        p.setBrush(QColor(0x10, 0x10, 0x10));
        p.drawRect(QRectF(20, 12, 24, 18));
        p.setBrush(QColor(0x7c, 0xe0, 0x7c));
        p.drawRect(QRectF(24, 16, 16, 10));
        p.setBrush(QColor(0xe0, 0x40, 0x40));
        p.drawEllipse(QRectF(22, 36, 7, 7));
        p.setBrush(QColor(0xf0, 0xd0, 0x30));
        p.drawEllipse(QRectF(35, 36, 7, 7));
    } else {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        p.setBrush(QColor(0x9a, 0x9a, 0xa8));
        p.drawRoundedRect(QRectF(8, 6, 48, 52), 4, 4);
        p.setBrush(QColor(0xe8, 0x6a, 0x2a));
        p.drawRect(QRectF(14, 12, 36, 26));
        p.setBrush(QColor(0x50, 0x50, 0x50));
        // The left edges run from 14 to 14 + 5 * 6.4 = 46, so the last bar ends at 49.5, just
        // within the label's right edge at 50.
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(14 + i * 6.4, 46, 3.5, 10));
    }
    return image;
}

// A framed landscape struck through by a red line. Unlike the pictures that start from canvas(),
// it has an opaque grey ground.
QImage no_image()
{
    QImage image(320, 240, QImage::Format_ARGB32);
    image.fill(QColor(0xe4, 0xe4, 0xe4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(100, 70, 120, 100), 8, 8);
    p.setBrush(QColor(0xa0, 0xa0, 0xa0));
    p.drawEllipse(QRectF(122, 88, 20, 20));
    QPainterPath hill;
    hill.moveTo(106, 164);
    hill.lineTo(150, 120);
    hill.lineTo(176, 146);
    hill.lineTo(190, 132);
    hill.lineTo(214, 164);
    hill.closeSubpath();
    // The hill is filled with the brush still set from the circle above; without NoPen the 6 wide
    // outline would be drawn around it as well.
    p.setPen(Qt::NoPen);
    p.drawPath(hill);
    p.setPen(QPen(QColor(0xc0, 0x50, 0x50), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(90, 190), QPointF(230, 50));
    return image;
}

QImage edit_mark()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pencil is drawn upright around the origin. Moving the origin before turning makes it
    // turn about the middle of the canvas, and the 45 degrees carry its tip from (0, 14) to about
    // (6, 26), the lower left.
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(QPen(QColor(0x40, 0x30, 0x10), 1.5));
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawRect(QRectF(-4, -13, 8, 20));
    p.setBrush(QColor(0xf0, 0x9c, 0xa0));
    p.drawRect(QRectF(-4, -15, 8, 4));
    QPainterPath tip;
    tip.moveTo(-4, 7);
    tip.lineTo(4, 7);
    tip.lineTo(0, 14);
    tip.closeSubpath();
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawPath(tip);
    return image;
}

// A plus sign in a rounded frame on a light ground. No brush is set, so the frame is an outline
// and the ground shows inside it.
QImage placeholder(const QColor &colour)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 4));
    p.drawRoundedRect(QRectF(20, 20, 160, 160), 12, 12);
    p.drawLine(QPointF(60, 100), QPointF(140, 100));
    p.drawLine(QPointF(100, 60), QPointF(100, 140));
    return image;
}

// A 9 x 9 two-colour bitmap: a box with a minus or a plus inside.
bool save_xbm(const QString &folder, const char *name, bool plus)
{
    // The names inside the XBM text come from `plus`, not from the file name, so the caller has to
    // keep the two in step.
    const char *stem = plus ? "plus" : "minus";
    QByteArray text = QByteArray("#define ") + stem + "_width 9\n#define " + stem + "_height 9\n"
                      + "static unsigned char " + stem + "_bits[] = {\n";
    for (int y = 0; y < 9; ++y) {
        // XBM keeps the leftmost pixel in the lowest bit, and nine pixels need two bytes, low byte
        // first. The top row has all nine bits set, 0x1ff, written as 0xff, 0x01; the middle row
        // with its bar is 0x17d, written as 0x7d, 0x01.
        unsigned bits = 0;
        for (int x = 0; x < 9; ++x) {
            const bool border = x == 0 || y == 0 || x == 8 || y == 8;
            const bool bar = y == 4 && x >= 2 && x <= 6;
            const bool stroke = plus && x == 4 && y >= 2 && y <= 6;
            if (border || bar || stroke)
                bits |= 1u << x;
        }
        text += QByteArray("   0x") + QByteArray::number(bits & 0xFF, 16).rightJustified(2, '0') + ", 0x"
                + QByteArray::number(bits >> 8, 16).rightJustified(2, '0') + (y == 8 ? "};\n" : ",\n");
    }
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    // A short write counts as a failure too, hence the comparison with the full size.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is made, because that is when Qt picks its
    // platform plugin. It replaces a value from the environment, so the tool runs without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_images <folder> [<icon theme folder>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    // `&=` evaluates its right side even when `ok` is already false, so one failed picture does
    // not keep the later ones from being drawn.
    ok &= save(window_icon(false), folder, "for-icon.png");
    ok &= save(window_icon(true), folder, "for-icon-2.png");
    ok &= save(no_image(), folder, "no_image.png");
    ok &= save(lamp(QColor(0x30, 0x30, 0x30)), folder, "black.png");
    ok &= save(lamp(QColor(0xd8, 0x2a, 0x2a)), folder, "red.png");
    ok &= save(lamp(QColor(0xf0, 0xc8, 0x10)), folder, "yellow.png");
    ok &= save(lamp(QColor(0x2a, 0xb0, 0x3a)), folder, "green.png");
    ok &= save(lamp(QColor(), true), folder, "not_have.png");
    ok &= save(edit_mark(), folder, "index_edit.png");
    ok &= save(placeholder(QColor(0x1e, 0x80, 0xe0)), folder, "zhifubao.png");
    ok &= save(placeholder(QColor(0x2a, 0xb0, 0x3a)), folder, "weixin.png");
    ok &= save_xbm(folder, "plus.xbm", true);
    ok &= save_xbm(folder, "minus.xbm", false);
    if (argc > 2) {
        const QString theme = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/hicolor");
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // The one arg() fills both %1 marks: 16 gives "/16x16/apps".
            const QString apps = theme + QStringLiteral("/%1x%1/apps").arg(size);
            // mkpath makes the missing parent folders as well and succeeds when the folder already
            // exists, so the tool can be run again over its own output.
            ok &= QDir().mkpath(apps);
            ok &= save(window_icon(false, size), apps, "vexa.png");
            ok &= save(window_icon(true, size), apps, "vexa_sl.png");
        }
    }
    return ok ? 0 : 1;
}
