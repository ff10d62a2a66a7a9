#include "extra_test_support.h"
#include "qt_printers.h"
#include "qapp_for_tests.h"
#include "rerun_in_child.h"
#include "shell_test_support.h"

#include "core/global_static.h"
#include "extra/ui_extra_image_area.h"
#include "extra/ui_extra_image_container.h"
#include "extra/ui_extra_image_container_2.h"
#include "extradata/extra_image_decode.h"
#include "extradata/extra_image_geometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace vexa;
using namespace extra_test;

namespace {

const QColor clone_file(200, 0, 0);
const QColor parent_file(0, 200, 0);
const QColor clone_member(0, 0, 200);
const QColor parent_member(200, 200, 0);

TEST(ExtraImageGeometry, DrawingSizes)
{
    const std::optional<Forced_shape> none;
    const Forced_shape four_three{4, 3};
    const struct
    {
        QSize picture;
        QSize canvas;
        std::optional<Forced_shape> shape;
        std::optional<QSize> drawn;
    } cases[] = {
        {{320, 240}, {400, 400}, none, QSize(400, 300)},
        {{100, 100}, {400, 300}, none, QSize(300, 300)},
        {{640, 480}, {400, 300}, none, QSize(400, 300)},
        {{10, 1000}, {400, 300}, none, QSize(3, 300)},
        {{320, 240}, {400, 400}, four_three, QSize(400, 300)},
        {{240, 320}, {400, 400}, four_three, QSize(300, 400)},
        {{256, 224}, {400, 400}, four_three, QSize(400, 300)},
        {{224, 256}, {200, 400}, four_three, QSize(200, 266)},
        {{320, 240}, {11, 11}, none, QSize(11, 8)},
        {{320, 240}, {10, 400}, none, std::nullopt},
        {{320, 240}, {400, 10}, four_three, std::nullopt},
        {{0, 0}, {400, 300}, none, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1x%2 in %3x%4").arg(c.picture.width()).arg(c.picture.height())
                         .arg(c.canvas.width()).arg(c.canvas.height()).toStdString());
        EXPECT_EQ(image_draw_size(c.picture, c.canvas, c.shape), c.drawn);
    }
    EXPECT_EQ(image_draw_centre(QSize(401, 301)), QPoint(200, 150));
}

// A copy scaled ahead on another thread is the copy the paint would make;
// a change of size before the paint makes its own copy instead.
TEST(ExtraImageArea, CopyScaledAheadIsTheOneThePaintWouldMake)
{
    ensure_qapplication();
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 4, y * 5, (x * y) % 256));
    const auto scaled = [&picture](QSize size) {
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    Image_area area;
    area.resize(300, 300);
    area.show();
    area.new_func_show_image(picture, std::nullopt);
    qint64 copies = area.redraw_count();

    area.draw_ahead();
    EXPECT_EQ(area.drawn_image(), scaled(QSize(300, 225)));
    EXPECT_EQ(area.redraw_count(), ++copies);
    // Nothing waits to be drawn: no copy is made ahead or again.
    area.draw_ahead();
    EXPECT_EQ(area.drawn_image(), scaled(QSize(300, 225)));
    EXPECT_EQ(area.redraw_count(), copies);

    area.resize(200, 100);
    area.draw_ahead();
    area.resize(160, 400);
    EXPECT_EQ(area.drawn_image(), scaled(QSize(160, 120)));
    EXPECT_EQ(area.redraw_count(), ++copies);
}

// ImageMagick writes a flat two-colour picture with a colour table and a
// transparent colour: 1 bit a pixel ("-type PaletteBilevelAlpha"), or 8 bits
// with "-colors 2 PNG8:". Reduced to less than half, such a picture must be
// drawn smooth: a red half that stays red all over, and a thin line that
// becomes a faint, partly transparent stroke, not a two-colour dither.
TEST(ExtraImageArea, PicturesWithAColourTableScaleSmoothly)
{
    ensure_qapplication();
    for (const char *name : {"two_colours_1bit.png", "two_colours_8bit.png"}) {
        SCOPED_TRACE(name);
        const QImage picture = decode_picture_file(QStringLiteral(VEXA_FIXTURES_DIR "/pictures/") + name);
        ASSERT_EQ(picture.size(), QSize(160, 120));
        ASSERT_LE(picture.format(), QImage::Format_Indexed8);  // read with its colour table
        Image_area area;
        area.resize(60, 45);
        area.show();
        area.new_func_show_image(picture, std::nullopt);
        const QImage drawn = area.drawn_image().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), QSize(60, 45));
        int off_red = 0;
        for (int y = 1; y < 44; ++y)
            for (int x = 1; x < 29; ++x)
                off_red += drawn.pixel(x, y) != qRgba(0xc0, 0x30, 0x30, 0xff);
        EXPECT_EQ(off_red, 0);
        int partly = 0;
        for (int y = 0; y < 45; ++y)
            for (int x = 31; x < 60; ++x)
                partly += qAlpha(drawn.pixel(x, y)) > 0 && qAlpha(drawn.pixel(x, y)) < 255;
        EXPECT_GT(partly, 20);
    }
}

// On a screen scaled to 200 %, in a process of its own (the factor is read
// when the application starts): the copy is made for the screen's pixels,
// so stripes one screen pixel wide reach the screen as they are, not as the
// grey of a copy made at half the size and enlarged again.
TEST(ExtraImageArea, OnAScaledScreenPicturesAreScaledToTheScreensPixels)
{
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != "2") {
        vexa_test::rerun_in_child("ExtraImageArea.OnAScaledScreenPicturesAreScaledToTheScreensPixels",
                                  {{"QT_SCALE_FACTOR", "2"}});
        return;
    }
    ensure_qapplication();
    QWidget window;
    auto *area = new Image_area(&window);
    window.resize(100, 75);
    area->resize(100, 75);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(area->devicePixelRatioF(), 2.0);
    QImage stripes(200, 150, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    area->new_func_show_image(stripes, std::nullopt);
    EXPECT_EQ(area->drawn_image().size(), QSize(200, 150));
    EXPECT_EQ(area->drawn_image().devicePixelRatio(), 2.0);
    const QImage shot = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(200, 150));
    int wrong = 0;
    for (int x = 0; x < shot.width(); ++x)
        wrong += shot.pixel(x, 75) != (x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    EXPECT_EQ(wrong, 0);
    // A picture that fills the area at its own proportions is centred on
    // whole screen pixels.
    area->resize(101, 75);
    area->repaint();
    const QImage wider = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(wider.pixel(1, 75), qRgb(0, 0, 0));
    EXPECT_EQ(wider.pixel(2, 75), qRgb(255, 255, 255));
}

class ExtraImageViewer : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        config().set("snap_path", ConfigValue::text(path("snap_a") + ";" + path("snap_b")));
        config().set("snap.zip_path", ConfigValue::text(path("snap.zip")));
        config().set("titles_path", ConfigValue::text(path("titles")));
        config().set("titles.zip_path", ConfigValue::text(path("titles.zip")));
        config().set("extra_image_chooser_index", ConfigValue::integer(0));
        global_variable().current_item = QString("pacman");
        global_variable().all_data->dict_data.clone_to_parent.insert("pacman", "puckman");
    }
    void TearDown() override
    {
        host_.reset();
        MainWindowFixture::TearDown();
    }

    ConfigRecord &config() { return global_variable().user_configure_data; }
    QString path(const QString &name) const { return dir_.filePath(name); }

    Image_container *viewer()
    {
        if (!host_) {
            host_ = std::make_unique<QWidget>();
            viewer_ = new Image_container(host_.get());
            viewer_->resize(400, 330);
            host_->resize(400, 330);
            host_->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        }
        return viewer_;
    }
    // The colour in the middle of what the viewer drew; invalid for the
    // no-image picture.
    QColor shown(const QString &id = "pacman")
    {
        viewer()->new_func_show(id);
        Image_area *area = viewer_->new_ui_image_area();
        if (area->new_var_no_image_shown() || area->drawn_image().isNull())
            return QColor();
        const QImage &drawn = area->drawn_image();
        return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    }

    std::unique_ptr<QWidget> host_;
    Image_container *viewer_ = nullptr;
};

// Each case builds the folders and the archive from scratch and asks the
// viewer for the clone pacman, whose parent is puckman.
TEST_F(ExtraImageViewer, FallbackOrder)
{
    const struct
    {
        const char *what;
        QStringList files;      // relative paths of plain files
        Members members;        // archive members
        bool use_zip;
        int search_first;
        QColor expected;        // invalid: the no-image picture
    } cases[] = {
        {"folder: own file", {"snap_a/pacman.png", "snap_a/puckman.png"}, {}, false, 0, clone_file},
        {"folder: the parent's file", {"snap_b/puckman.png"}, {}, false, 0, parent_file},
        {"folder: the second folder", {"snap_b/pacman.png"}, {}, false, 0, clone_file},
        {"folder: nothing", {}, {{"pacman.png", {}}}, false, 0, QColor()},
        {"zip: own member", {}, {{"pacman.png", png(clone_member)}, {"puckman.png", png(parent_member)}}, true, 0, clone_member},
        {"zip: the parent's member", {"snap_a/pacman.png"}, {{"puckman.png", png(parent_member)}}, true, 0, parent_member},
        {"zip: a damaged own member", {}, {{"pacman.png", "not a picture"}, {"puckman.png", png(parent_member)}}, true, 0, parent_member},
        {"first: own file beats own member", {"snap_a/pacman.png"}, {{"pacman.png", png(clone_member)}}, true, 1, clone_file},
        {"first: own member beats the parent's file", {"snap_a/puckman.png"}, {{"pacman.png", png(clone_member)}}, true, 1, clone_member},
        {"first: the parent's file beats the parent's member", {"snap_a/puckman.png"}, {{"puckman.png", png(parent_member)}}, true, 1, parent_file},
        {"first, no archive: the parent's file", {"snap_b/puckman.png"}, {}, true, 1, parent_file},
        {"no archive: nothing", {"snap_b/puckman.png"}, {}, true, 0, QColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path("snap_a")).removeRecursively();
        QDir(path("snap_b")).removeRecursively();
        QFile::remove(path("snap.zip"));
        for (const QString &file : c.files)
            ASSERT_TRUE(write_file(path(file), png(file.contains("puckman") ? parent_file : clone_file)));
        if (!c.members.isEmpty())
            ASSERT_TRUE(make_zip(path("snap.zip"), c.members));
        config().set("extra_image_search_file_first", ConfigValue::integer(c.search_first));
        host_.reset();  // a fresh viewer, which holds no archive yet
        viewer()->new_ui_zip()->setChecked(c.use_zip);
        EXPECT_EQ(shown(), c.expected);
    }
}

// The "zip" switch looks the entry on show up again at once.
TEST_F(ExtraImageViewer, TogglingTheArchiveSwitchShowsTheEntryAgainAtOnce)
{
    ASSERT_TRUE(write_file(path("snap_a/pacman.png"), png(clone_file)));
    ASSERT_TRUE(make_zip(path("snap.zip"), {{"pacman.png", png(clone_member)}}));
    viewer()->new_ui_zip()->setChecked(false);
    ASSERT_EQ(shown(), clone_file);
    Image_area *area = viewer()->new_ui_image_area();
    const auto middle = [area] {
        const QImage &drawn = area->drawn_image();
        return drawn.isNull() ? QColor() : drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    };
    viewer()->new_ui_zip()->setChecked(true);
    EXPECT_EQ(middle(), clone_member);
    viewer()->new_ui_zip()->setChecked(false);
    EXPECT_EQ(middle(), clone_file);
}

TEST_F(ExtraImageViewer, AFileThatCannotBeDecodedDoesNotFallBackToTheParent)
{
    ASSERT_TRUE(write_file(path("snap_a/pacman.png"), "not a picture"));
    ASSERT_TRUE(write_file(path("snap_a/puckman.png"), png(parent_file)));
    viewer()->new_ui_zip()->setChecked(false);
    EXPECT_EQ(shown(), QColor());
    EXPECT_TRUE(viewer()->new_ui_image_area()->new_var_no_image_shown());
}

TEST_F(ExtraImageViewer, OnlyTheCurrentEntryIsShown)
{
    ASSERT_TRUE(write_file(path("snap_a/sf2.png"), png(clone_file)));
    viewer()->new_ui_zip()->setChecked(false);
    EXPECT_EQ(shown("sf2"), QColor());  // not the current entry: nothing drawn
    global_variable().current_item = QString("sf2");
    EXPECT_EQ(shown("sf2"), clone_file);
    EXPECT_EQ(shown(""), clone_file);   // an empty id changes nothing
}

TEST_F(ExtraImageViewer, TheArchiveStaysOpenUntilAnotherIsNeeded)
{
    ASSERT_TRUE(make_zip(path("snap.zip"), {{"pacman.png", png(clone_member)}}));
    ASSERT_TRUE(make_zip(path("titles.zip"), {{"pacman.png", png(parent_member)}}));
    EXPECT_EQ(shown(), clone_member);
    EXPECT_EQ(viewer()->source().archive().path(), path("snap.zip"));
    // Folders do not need the archive, but it stays open for later.
    viewer()->new_ui_zip()->setChecked(false);
    EXPECT_EQ(shown(), QColor());
    EXPECT_EQ(viewer()->source().archive().path(), path("snap.zip"));
    viewer()->new_ui_zip()->setChecked(true);
    // Choosing another kind refreshes at once, from that kind's archive.
    viewer()->new_ui_chooser()->setCurrentIndex(1);
    EXPECT_EQ(viewer()->source().archive().path(), path("titles.zip"));
    EXPECT_FALSE(viewer()->new_ui_image_area()->new_var_no_image_shown());
    // A missing archive closes the open one.
    QFile::remove(path("titles.zip"));
    EXPECT_EQ(shown(), QColor());
    EXPECT_FALSE(viewer()->source().archive().is_open());
}

// A collection copied over the open archive while the program runs is seen
// at the next look-up, whether the copy made a new file or wrote into the
// old one; an archive that did not change is not opened again.
TEST_F(ExtraImageViewer, AnArchiveReplacedWhileItIsOpenIsOpenedAgain)
{
    const auto zip_bytes = [this](const Members &members) {
        const QString scratch = path("scratch.zip");
        EXPECT_TRUE(make_zip(scratch, members));
        QFile file(scratch);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QFile::remove(scratch);
        return bytes;
    };
    const struct
    {
        const char *what;
        std::function<bool(const QByteArray &)> replace;
    } cases[] = {
        {"a new file renamed over the old one", [this](const QByteArray &bytes) {
             std::error_code error;
             return write_file(path("new.zip"), bytes)
                    && (std::filesystem::rename(path("new.zip").toStdString(), path("snap.zip").toStdString(), error),
                        !error);
         }},
        {"the old file written over", [this](const QByteArray &bytes) { return write_file(path("snap.zip"), bytes); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host_.reset();
        ASSERT_TRUE(make_zip(path("snap.zip"), {{"pacman.png", png(clone_member)}}));
        EXPECT_EQ(shown(), clone_member);
        const qint64 opens = viewer()->source().archive().open_count();
        EXPECT_EQ(shown(), clone_member);
        EXPECT_EQ(shown("pacman"), clone_member);
        EXPECT_EQ(viewer()->source().archive().open_count(), opens);

        ASSERT_TRUE(c.replace(zip_bytes({{"pacman.png", png(parent_member)}, {"other.png", png(clone_file)}})));
        EXPECT_EQ(shown(), parent_member);
        EXPECT_EQ(viewer()->source().archive().open_count(), opens + 1);
        EXPECT_EQ(shown(), parent_member);
        EXPECT_EQ(viewer()->source().archive().open_count(), opens + 1);
    }
}

TEST_F(ExtraImageViewer, BrokenPicturesAndArchivesGiveTheNoImagePicture)
{
    QByteArray full = png(clone_member);
    QByteArray zip_bytes;
    ASSERT_TRUE(make_zip(path("good.zip"), {{"pacman.png", full}}));
    {
        QFile file(path("good.zip"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        zip_bytes = file.readAll();
    }
    const struct
    {
        const char *what;
        std::function<bool()> make;
    } cases[] = {
        {"not a PNG", [&] { return make_zip(path("snap.zip"), {{"pacman.png", "GIF89a not really"}}); }},
        {"truncated PNG", [&] { return make_zip(path("snap.zip"), {{"pacman.png", full.left(full.size() / 2)}}); }},
        {"a huge declared size", [&] { return make_zip(path("snap.zip"), {{"pacman.png", png_declaring(50000, 50000)}}); }},
        {"a wide declared size", [&] { return make_zip(path("snap.zip"), {{"pacman.png", png_declaring(100000, 2)}}); }},
        {"truncated archive", [&] { return write_file(path("snap.zip"), zip_bytes.left(zip_bytes.size() - 30)); }},
        {"not an archive", [&] { return write_file(path("snap.zip"), QByteArray(4096, 'z')); }},
        {"member names that climb", [&] {
             return make_zip(path("snap.zip"), {{"../pacman.png", full}, {"a/../pacman.png", full}});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        host_.reset();  // a fresh viewer, which holds no archive yet
        EXPECT_EQ(shown(), QColor());
        EXPECT_TRUE(viewer()->new_ui_image_area()->new_var_no_image_shown());
    }
    EXPECT_TRUE(decode_picture(png_declaring(9000, 9000)).isNull());
}

// A picture too large to show is refused from what its header declares,
// before a pixel is decoded; for a GIF that is the logical screen it is
// decoded into, which the reader may not report as its size.
TEST(DecodePicture, TooLargeIsRefusedBeforeDecoding)
{
    // 51 bytes, a screen of 65287 x 262 and a frame of another size.
    QFile gif(QStringLiteral(VEXA_FIXTURES_DIR "/fuzz/picture/gif_screen_wider_than_the_limit"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    const qint64 before = decoded_picture_count();
    EXPECT_TRUE(decode_picture(gif.readAll()).isNull());
    EXPECT_EQ(decoded_picture_count(), before);
}

TEST_F(ExtraImageViewer, AnArchiveOfAHundredThousandMembers)
{
    Members members;
    for (int i = 0; i < 100000; ++i)
        members.append({QString("m%1.png").arg(i), QByteArray()});
    members.append({"pacman.png", png(clone_member)});
    ASSERT_TRUE(make_zip(path("snap.zip"), members));
    EXPECT_EQ(shown(), clone_member);
}

TEST_F(ExtraImageViewer, SoftwareListNames)
{
    global_variable().gamelist_type = ListKind::SoftwareList;
    global_variable().current_item = QString("nes smb");
    EXPECT_EQ(Image_source::file_name("nes smb", ListKind::SoftwareList), QString("nes/smb.png"));
    ASSERT_TRUE(make_zip(path("snap.zip"), {{"nes/smb.png", png(clone_member)}, {"smb.png", png(parent_member)}}));
    EXPECT_EQ(shown("nes smb"), clone_member);
    ASSERT_TRUE(write_file(path("snap_b/nes/smb.png"), png(clone_file)));
    ASSERT_TRUE(write_file(path("snap_a/smb.png"), png(parent_file)));
    viewer()->new_ui_zip()->setChecked(false);
    EXPECT_EQ(shown("nes smb"), clone_file);
}

TEST_F(ExtraImageViewer, ShapeAndRedrawOnResize)
{
    ASSERT_TRUE(write_file(path("snap_a/pacman.png"), png(clone_file, QSize(100, 100))));
    viewer()->new_ui_zip()->setChecked(false);
    Image_area *area = viewer()->new_ui_image_area();
    area->resize(400, 300);
    EXPECT_EQ(shown(), clone_file);
    EXPECT_EQ(area->drawn_image().size(), QSize(300, 300));
    // With the 4:3 setting, an entry of the 4:3 set is drawn 4:3.
    config().set("extra_image_keep_aspect_ratio", ConfigValue::integer(1));
    global_variable().set_extra_image_keep_aspect_ratio = {"pacman"};
    shown();
    EXPECT_EQ(area->drawn_image().size(), QSize(400, 300));
    area->resize(200, 400);
    EXPECT_EQ(area->drawn_image().size(), QSize(200, 150));
    // Too small to draw: the last drawing stays.
    area->resize(8, 400);
    EXPECT_EQ(area->drawn_image().size(), QSize(200, 150));
    // A window being laid out resizes the area several times before it is
    // painted: only the last size is scaled, and a size already drawn is
    // not scaled again.
    const qint64 copies = area->redraw_count();
    for (const QSize size : {QSize(300, 200), QSize(320, 240), QSize(360, 270)})
        area->resize(size);
    EXPECT_EQ(area->redraw_count(), copies);
    area->repaint();
    EXPECT_EQ(area->redraw_count(), copies + 1);
    EXPECT_EQ(area->drawn_image().size(), QSize(360, 270));
    EXPECT_EQ(area->drawn_centre(), QPoint(180, 135));
    area->resize(360, 271);
    area->resize(360, 270);
    EXPECT_EQ(area->drawn_image().size(), QSize(360, 270));
    EXPECT_EQ(area->redraw_count(), copies + 1);
    // Viewer 2 reads its own keys, each set otherwise than viewer 1's: its
    // kind (snap, where viewer 1 shows titles), its zip switch and its 4:3
    // switch, which it alone follows.
    config().set("extra_image_chooser_index", ConfigValue::integer(1));
    config().set("extra_image_chooser_2_index", ConfigValue::integer(0));
    config().set("extra_image_usezip", ConfigValue::integer(1));
    config().set("extra_image_usezip_2", ConfigValue::integer(0));
    for (const bool second_keeps_shape : {false, true}) {
        SCOPED_TRACE(second_keeps_shape ? "viewer 2 keeps 4:3" : "viewer 1 keeps 4:3");
        config().set("extra_image_keep_aspect_ratio", ConfigValue::integer(second_keeps_shape ? 0 : 1));
        config().set("extra_image_keep_aspect_ratio_2", ConfigValue::integer(second_keeps_shape ? 1 : 0));
        Image_container_2 second(host_.get());
        second.resize(400, 330);
        second.show();
        EXPECT_EQ(second.new_ui_chooser()->currentIndex(), 0);
        EXPECT_FALSE(second.new_ui_zip()->isChecked());
        Image_area *drawn_by_second = second.new_ui_image_area();
        drawn_by_second->resize(400, 300);
        second.new_func_show("pacman");
        EXPECT_EQ(drawn_by_second->drawn_image().size(), second_keeps_shape ? QSize(400, 300) : QSize(300, 300));
        EXPECT_EQ(drawn_by_second->drawn_image().pixelColor(150, 150), clone_file);
    }
}

} // namespace
