/*
 * Loads the table's colours, its five status images and the text offsets, and applies later
 * changes to its look. The constructor takes the colours from the style, scales the images to the
 * icon width and measures both fonts, so the table can paint before any setting arrives. Painting
 * works from cached results, the scaled pixmaps and baseline offsets, so a setter must renew the
 * cache it affects before it asks for a repaint. A setter that changes sizes goes through
 * new_func_refresh_all; one that changes only pixels asks for new_func_refresh_table.
 */
#include "gamelist/ui_game_list_table_1_level_1.h"

#include "core/global_static_filepath.h"
#include "widgets/x11_colours.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace vexa {

namespace {

// Stand-in for a status image missing from the program folder: a dot in the
// image's colour, so the status stays readable.
QImage stand_in_image(const QColor &colour, bool ring)
{
    // The ground stays transparent because the Not_Have image is painted over another status
    // image, which must show through. With ring set the shape is a diagonal stroke from lower left
    // to upper right, not a circle.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (ring) {
        p.setPen(QPen(colour, 4));
        p.drawLine(6, 26, 26, 6);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(4, 4, 24, 24);
    }
    return image;
}

} // namespace

GameList_1::GameList_1(QWidget *parent) : GameList_0(parent)
{
    new_func_initial_colour();
    new_func_initial_image_for_icon();
    update_font_metrics();
}

void GameList_1::new_func_initial_colour()
{
    // The style's colours for item views; the usual fallbacks when the
    // palette has none.
    const QPalette palette = QApplication::palette("QTreeView");
    // Asks for the Active group, so the colours do not depend on whether the window has the focus
    // at start. A fallback name that cannot be turned into a colour ends as black.
    const auto pick = [&](QPalette::ColorRole role, const char *fallback) {
        const QColor c = palette.color(QPalette::Active, role);
        return c.isValid() ? c : colour_from_setting(QString::fromLatin1(fallback)).value_or(QColor(Qt::black));
    };
    new_var_foreground = pick(QPalette::Text, "black");
    new_var_background = pick(QPalette::Base, "grey90");
    new_var_selectforeground = pick(QPalette::HighlightedText, "white");
    new_var_selectbackground = pick(QPalette::Highlight, "LightBlue4");
}

const std::array<QImage, GameList_1::Status_Image_Count> &GameList_1::status_originals()
{
    // Both arrays are indexed by Status_Image, so their order must follow the enum: entry 2 is
    // Yellow in each.
    static const char *const files[Status_Image_Count] = {"black.png", "green.png", "yellow.png", "red.png",
                                                          "not_have.png"};
    static const QColor stand_in[Status_Image_Count] = {QColor(40, 40, 40), QColor(0, 160, 0), QColor(230, 190, 0),
                                                        QColor(210, 0, 0), QColor(120, 120, 120)};
    // Keyed by the absolute folder path, so a change of images folder reads a new set and leaves
    // the old one in place. The returned reference points into this hash, and a later insertion
    // may move its entries: copy the array to keep it, as new_func_initial_image_for_icon does.
    static QHash<QString, std::array<QImage, Status_Image_Count>> read;
    const QString folder = QFileInfo(filepath::images_folder()).absoluteFilePath();
    auto it = read.find(folder);
    if (it == read.end()) {
        std::array<QImage, Status_Image_Count> images;
        for (int i = 0; i < Status_Image_Count; ++i) {
            QImage image(filepath::image(QString::fromLatin1(files[i])));
            if (image.isNull())
                image = stand_in_image(stand_in[i], i == Not_Have);
            images[i] = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        it = read.insert(folder, images);
    }
    return it.value();
}

void GameList_1::new_func_initial_image_for_icon()
{
    // The cache holds pixmaps made from the previous originals, so it has to be emptied between
    // taking the new ones and scaling; otherwise the resize would find the old pixmaps under the
    // same side.
    original_images_ = status_originals();
    scaled_cache_.clear();
    new_func_icon_resize();
}

void GameList_1::new_func_icon_resize()
{
    // Scales from the 32-bit originals, never from an already scaled pixmap, so going from 16 to
    // 48 and back loses no sharpness. The aspect ratio is ignored: each image becomes a square of
    // this side.
    const int side = new_var_icon_width;
    auto it = scaled_cache_.find(side);
    if (it == scaled_cache_.end()) {
        std::array<QPixmap, Status_Image_Count> images;
        for (int i = 0; i < Status_Image_Count; ++i)
            images[i] = QPixmap::fromImage(
                original_images_[i].scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        it = scaled_cache_.insert(side, images);
    }
    scaled_images_ = it.value();
}

void GameList_1::update_font_metrics()
{
    // With an ascent of 12 and a descent of 4 the offset is (12 - 4) / 2 = 4. In a row whose
    // middle is at 50 the baseline is then 54 and the text reaches from 42 to 58, centred on the
    // middle.
    const QFontMetrics rows(new_var_font);
    const QFontMetrics header(new_var_font_for_header);
    // Anchoring a text at its left middle: the baseline sits half the
    // difference of ascent and descent below the middle.
    row_baseline_ = (rows.ascent() - rows.descent()) / 2;
    header_baseline_ = (header.ascent() - header.descent()) / 2;
}

void GameList_1::new_func_refresh_table()
{
    // Only queues a paint event, so several calls in a row cost one repaint.
    viewport()->update();
}

void GameList_1::new_func_set_colour_and_font(const std::optional<QColor> &foreground,
                                              const std::optional<QColor> &background,
                                              const std::optional<QColor> &selectforeground,
                                              const std::optional<QColor> &selectbackground,
                                              const std::optional<QFont> &font,
                                              const std::optional<QFont> &font_for_header)
{
    // An argument without a value leaves its setting as it is, so a caller may change just one of
    // the six.
    if (foreground)
        new_var_foreground = *foreground;
    if (background)
        new_var_background = *background;
    if (selectforeground)
        new_var_selectforeground = *selectforeground;
    if (selectbackground)
        new_var_selectbackground = *selectbackground;
    if (font)
        new_var_font = *font;
    if (font_for_header)
        new_var_font_for_header = *font_for_header;
    // The offsets depend on the fonts just stored, and the paint code reads only the offsets, so
    // they are renewed before the refresh.
    update_font_metrics();
    new_func_refresh_all();
}

void GameList_1::new_func_set_row_height(int height)
{
    // Zero or less keeps the old height; the scroll range is the row count times this value.
    if (height <= 0)
        return;
    new_var_row_height = height;
    new_func_refresh_all();
}

void GameList_1::new_func_set_row_height_for_header(int height)
{
    if (height <= 0)
        return;
    new_var_row_height_for_header = height;
    // The canvases are laid out again before the refresh, so that the refresh works with the rows
    // canvas at its new size.
    place_header();
    new_func_refresh_all();
}

void GameList_1::new_func_set_icon_width(int width)
{
    // Unlike the height setters, a width of zero or less is not ignored but returns the icons to
    // 16. No column width or row height follows from the icon size, so repainting the rows is
    // enough.
    new_var_icon_width = width <= 0 ? 16 : width;
    new_func_icon_resize();
    new_func_refresh_table();
}

} // namespace vexa
