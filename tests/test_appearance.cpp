// Fonts, row heights, icon width, colours and themes, applied to the real
// tables and the program's defaults, and the windows that change them.

#include "rerun_in_child.h"
#include "shell_test_support.h"

#include "gamelist/add_game_list.h"
#include "gamelist/ui_game_list_table_1_level_1.h"
#include "shell/ui_appearance.h"
#include "shell/ui_colour_window.h"
#include "shell/ui_font_window.h"
#include "shell/ui_fonts.h"
#include "shell/ui_row_height_window.h"
#include "shell/ui_scaling_window.h"
#include "shell/ui_theme_window.h"
#include "shell/ui_themes.h"
#include "widgets/font_setting.h"
#include "widgets/ui_message_box.h"
#include "widgets/ui_tree_row_height.h"

#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTreeWidget>

using namespace vexa;
using shell_test::MainWindowFixture;

namespace {

// Family and size fall back separately. "Not Installed" at 14 becomes Fallback Sans but keeps the
// 14, while size 0 and the far too large 1000000 both give the fallback's 9. A negative size is a
// valid one and passes through.
TEST(FontSetting, ResolvesFromTheConfigurationOrTheFallback)
{
    const FontSetting fallback{"Fallback Sans", 9};
    // Takes the place of the font database, so the result does not depend on the fonts of the
    // machine running the test.
    const auto installed = [](const QString &family) { return family == "Installed Serif"; };
    const struct { const char *family; qint64 size; FontSetting expected; } cases[] = {
        {"", 0, {"Fallback Sans", 9}},
        {"Installed Serif", 14, {"Installed Serif", 14}},
        {"Not Installed", 14, {"Fallback Sans", 14}},
        {"Installed Serif", -12, {"Installed Serif", -12}},
        {"", 1000000, {"Fallback Sans", 9}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolve_font_setting(c.family, c.size, fallback, installed), c.expected) << c.family << c.size;
}

// Points become pixels as size times pixels per point, divided by the device pixel ratio: 12 *
// 2.667 is 32, and 32 / 2 gives 16 logical pixels. A factor of 0 leaves the size in points. QFont
// reports -1 for whichever unit was not used to set it, so each case checks both.
TEST(FontSetting, PointsFollowTheUsersScalingAsATotalPixelsPerPoint)
{
    const QFont base;
    struct Case
    {
        // The sign carries the unit: positive is points, negative is pixels.
        int size;
        double pixels_per_point;
        // Qt multiplies logical pixels by this when drawing, so the setting has to be divided by
        // it or the text would be scaled twice.
        double device_pixel_ratio;
        int pixel_size;  // -1: left in points
        int point_size;
    };
    const Case cases[] = {
        {12, 0, 1, -1, 12},         // no scaling of ours: Qt converts points
        {12, 2.667, 2, 16, -1},     // 192 dpi on a screen Qt doubles: 16 logical, 32 device pixels
        {12, 2.667, 1, 32, -1},
        {12, 4.0 / 3, 2, 8, -1},    // 96 dpi on the same screen: 16 device pixels, not 32
        {-12, 2.667, 2, 12, -1},    // pixels stay pixels
        {-12, 0, 1, 12, -1},
    };
    for (const Case &c : cases) {
        const QFont font = font_for_setting({"Some Family", c.size}, base, c.pixels_per_point, c.device_pixel_ratio);
        EXPECT_EQ(font.pixelSize(), c.pixel_size) << c.size << " at " << c.pixels_per_point;
        EXPECT_EQ(font.pointSize(), c.point_size) << c.size << " at " << c.pixels_per_point;
        EXPECT_EQ(font.family(), "Some Family");
    }
    // The nominal size comes back from a font as the setting gave it.
    EXPECT_EQ(setting_of_font(font_for_setting({"F", 11}, base, 0, 1)).size, 11);
    // The font itself holds 13 pixels; the minus sign is put back to mark the unit. Both round
    // trips use factor 0, since with a factor the 11 points would already have become pixels.
    EXPECT_EQ(setting_of_font(font_for_setting({"F", -13}, base, 0, 1)).size, -13);
}

// A screen that Qt already scales by 2, in a process of its own (the factor
// is read when the application starts): the configured pixels per point are
// the total, whatever the screen's own scale.
TEST(FontScaling, ConfiguredFactorIsTheTotalOnAScreenQtDoubles)
{
    // The first run lacks the variable, so it starts this same test in a child process and leaves
    // the checks to it. The child finds the variable set and goes past this block, which ends the
    // recursion. The name passed below has to match the test's own name, so rename both together.
    if (qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS") != "2") {
        vexa_test::rerun_in_child("FontScaling.ConfiguredFactorIsTheTotalOnAScreenQtDoubles",
                                  {{"QT_SCREEN_SCALE_FACTORS", "2"}});
        return;
    }
    ASSERT_TRUE(shell_test::ensure_widget_application());
    // The sums below divide or multiply by 2, so the test stops here if the platform did not take
    // up the factor.
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    shell_test::reset_shared_state();
    GlobalVariable &gv = global_variable();
    // Read before apply_scaling(), which changes the application font. The last check needs the
    // size from before: a standard font of 9 points, for example, has to end up at 9 * 2.667 / 2,
    // rounded to 12 logical pixels. A font already set in pixels gives a negative size and is left
    // out of that check.
    const FontSetting standard = setting_of_font(QApplication::font());
    ui_fonts::apply_scaling(2.667);
    // The screen's own: 96 logical dots per inch drawn twice over.
    EXPECT_NEAR(gv.tk_scaling_number_0, 2.667, 0.01);
    // Nothing of the scaling reaches the environment that MAME, the
    // emulators and the browser inherit.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    gv.user_configure_data.set("gamelist_font_size", ConfigValue::integer(12));
    ui_fonts::font_initial();
    const QFont twelve = ui_fonts::font(ui_fonts::Role::Gamelist);
    // QFontInfo answers in logical pixels: 12 points at 2.667 are 32 device pixels, which is 16
    // here, doubled again for the comparison.
    EXPECT_EQ(QFontInfo(twelve).pixelSize() * 2, 32);
    // The program's default font is drawn at the same scaling from the start.
    if (standard.size > 0)
        EXPECT_EQ(QApplication::font().pixelSize(), qRound(standard.size * 2.667 / 2));
}

// Adds the three real table forms to the scratch fixture and lists them in all_tables, where the
// appearance functions find them. Font, palette, style and style sheet belong to the one
// QApplication of the process, so they are saved before a test and put back after it; otherwise
// one test's look would leak into the next.
class Appearance : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: it makes sure of the application that the lines below read from, and
        // it empties all_tables before the new tables are added.
        MainWindowFixture::SetUp();
        font_ = QApplication::font();
        palette_ = QApplication::palette();
        style_ = QApplication::style()->name();
        parent_ = std::make_unique<QWidget>();
        for (int level = 1; level <= 3; ++level) {
            GameListTable *table = add_game_list(level, parent_.get());
            ASSERT_NE(table, nullptr);
            global_variable().all_tables << table;
        }
    }
    void TearDown() override
    {
        // The tables are deleted before the look is restored, so they take no part in the changes
        // below. The list still holds their pointers until the base TearDown() clears it, so
        // nothing in between may use table().
        parent_.reset();
        qApp->setStyleSheet(QString());
        // The style comes before font and palette because a new style can bring a palette of its
        // own, which would replace the one restored.
        QApplication::setStyle(QStyleFactory::create(style_));
        QApplication::setFont(font_);
        QApplication::setPalette(palette_);
        // Zero takes the program's own scaling away again, and zero in the next line does the same
        // for the tree rows; both are kept outside the shared state that the base class resets.
        ui_fonts::apply_scaling(0);
        set_tree_row_height(0);
        MainWindowFixture::TearDown();
    }

    // The index starts at 0 while levels start at 1, so table(0) is the level 1 form. The cast
    // gives null for a table not derived from GameList_1.
    GameList_1 *table(int i) const { return dynamic_cast<GameList_1 *>(global_variable().all_tables.at(i)); }
    ConfigRecord &config() { return global_variable().user_configure_data; }

    QFont font_;
    QPalette palette_;
    QString style_;
    std::unique_ptr<QWidget> parent_;
};

// Sets a different size for each role, so that a font reaching the wrong widgets shows up as a
// wrong number: 15 for lists, 21 pixels for headers, 13 for the rest and 17 for the text pane.
// Later changes go through set_font(), and the saved values have to follow the fonts in use.
TEST_F(Appearance, FontsReachEveryWidgetOfTheirRoleAndAreSavedAsTheyAre)
{
    // Any installed family will do, but it must be installed, or resolving the setting would
    // replace it with the fallback.
    const QString family = QFontDatabase::families().value(0);
    ASSERT_FALSE(family.isEmpty());
    config().set("gamelist_font", ConfigValue::text(family));
    config().set("gamelist_font_size", ConfigValue::integer(15));
    config().set("gamelist_header_font", ConfigValue::text("No Such Family Anywhere"));
    config().set("gamelist_header_font_size", ConfigValue::integer(-21));
    config().set("others_font_size", ConfigValue::integer(13));
    QTextEdit viewer_1, viewer_2;
    // Registers one viewer only; the other is the control that shows the text font does not spread
    // to every QTextEdit.
    global_variable().extra_text_widget = &viewer_1;
    config().set("text_font_size", ConfigValue::integer(17));
    ui_fonts::font_initial();

    for (int i = 0; i < 3; ++i) {
        // Both sides go through QFontInfo, which names the family really used, since the system
        // may substitute one font for another.
        EXPECT_EQ(QFontInfo(table(i)->new_var_font).family(), QFontInfo(ui_fonts::font(ui_fonts::Role::Gamelist)).family());
        EXPECT_EQ(table(i)->new_var_font.pointSize(), 15);
        EXPECT_EQ(table(i)->new_var_font_for_header.pixelSize(), 21);
    }
    QTreeWidget tree;
    // An unshown widget has not been polished yet, so this makes it take up the font set for its
    // class before it is read.
    tree.ensurePolished();
    EXPECT_EQ(tree.font().pointSize(), 15);   // the trees take the list font
    QLabel label;
    label.ensurePolished();
    EXPECT_EQ(label.font().pointSize(), 13);  // everything else
    EXPECT_EQ(viewer_1.font().pointSize(), 17);
    EXPECT_NE(viewer_2.font().pointSize(), 17);  // not registered: untouched

    // A change in the font window's way reaches all of them at once.
    ui_fonts::set_font(ui_fonts::Role::Gamelist, {family, 19});
    // Lets pending events run, so that widgets made before the change have taken the new font when
    // they are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(table(2)->new_var_font.pointSize(), 19);
    EXPECT_EQ(tree.font().pointSize(), 19);
    // Changing the general font must not override the trees' own: the label goes to 11 while the
    // tree keeps 19.
    ui_fonts::set_font(ui_fonts::Role::Others, {family, 11});
    QCoreApplication::processEvents();
    EXPECT_EQ(label.font().pointSize(), 11);
    EXPECT_EQ(tree.font().pointSize(), 19);

    // Saving goes into a copy, and the checks expect the 19 of the later set_font() and not the 15
    // configured at the start.
    ConfigRecord saved = config();
    ui_fonts::for_save_font(saved);
    EXPECT_EQ(saved.number("gamelist_font_size"), 19);
    EXPECT_EQ(saved.number("gamelist_header_font_size"), -21);
    // The family not installed is saved as the family really used.
    EXPECT_NE(saved.text("gamelist_header_font"), "No Such Family Anywhere");
    EXPECT_FALSE(saved.text("gamelist_header_font").isEmpty());
    // viewer_1 is a local object, so the shared pointer has to be cleared before it goes out of
    // scope.
    global_variable().extra_text_widget = nullptr;
}

TEST_F(Appearance, FontWindowChangesTheRoleOnlyWithASize)
{
    ui_fonts::font_initial();
    Font_Window window(ui_fonts::Role::Gamelist);
    const int before = table(0)->new_var_font.pointSize();
    // Index -1 leaves the box without a choice; OK must then keep the font as it was.
    window.new_ui_size()->setCurrentIndex(-1);
    window.new_func_ok();
    EXPECT_EQ(table(0)->new_var_font.pointSize(), before);
    // Looks the size up by its value, as the position in the list says nothing about it. The
    // negative value means 30 pixels, which is why pixelSize() is checked afterwards.
    window.new_ui_size()->setCurrentIndex(window.new_ui_size()->findData(-30));
    // Clicks the button where the earlier step called new_func_ok(), so the connection between the
    // two is tested as well.
    QTest::mouseClick(window.new_ui_ok(), Qt::LeftButton);
    EXPECT_EQ(table(0)->new_var_font.pixelSize(), 30);
    // Sizes run from -200 to 200 without 0; families are sorted.
    EXPECT_EQ(window.new_ui_size()->count(), 400);
    EXPECT_EQ(window.new_ui_size()->findData(0), -1);
    QStringList families;
    for (int i = 0; i < window.new_ui_family()->count(); ++i)
        families << window.new_ui_family()->itemText(i);
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), [](const QString &a, const QString &b) {
        // Plain comparison by character code, in which capitals come before small letters: "Zed"
        // sorts before "arial". A sort by locale would fail here.
        return QString::compare(a, b) < 0;
    }));
}

TEST_F(Appearance, RowHeightsAndIconWidthFromTheirWindows)
{
    // Kept so that the step with height 0 can show that the tables really stay as they were.
    const int default_height = table(0)->new_var_row_height;
    Row_Height_Window rows(Row_Height_Window::Which::Rows);
    EXPECT_EQ(rows.new_ui_chooser()->currentText(), "0");
    rows.new_ui_chooser()->setCurrentIndex(0);
    rows.new_func_ok();  // 0: stored, nothing changes now
    EXPECT_EQ(config().number("row_height"), 0);
    EXPECT_EQ(table(1)->new_var_row_height, default_height);
    // The entries count up from 0 without gaps, so index 31 is the height 31.
    rows.new_ui_chooser()->setCurrentIndex(31);
    rows.new_func_ok();
    EXPECT_EQ(config().number("row_height"), 31);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table(i)->new_var_row_height, 31);
    // The trees follow the same setting as the rows of the tables.
    EXPECT_EQ(tree_row_height(), 31);

    Row_Height_Window header(Row_Height_Window::Which::Header);
    header.new_ui_chooser()->setCurrentIndex(40);
    header.new_func_ok();
    EXPECT_EQ(table(2)->new_var_row_height_for_header, 40);
    // Checks the height of the header widget itself, as the field above could be right without the
    // header having changed.
    EXPECT_EQ(table(0)->new_ui_header()->height(), 40);

    // A stored 0 is no usable width, so the window starts from 16.
    config().set("icon_size", ConfigValue::integer(0));
    Icon_Size_Window icons;
    EXPECT_EQ(icons.new_ui_entry()->text(), "16");
    icons.new_ui_entry()->setText("4");
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(icons.new_ui_minus(), Qt::LeftButton);
    EXPECT_EQ(icons.new_ui_entry()->text(), "2");  // the button stops at 2
    // One step up from 2 gives the 3 that is then expected in the configuration, in the table and
    // in the width of the status image it draws.
    QTest::mouseClick(icons.new_ui_plus(), Qt::LeftButton);
    icons.new_func_ok();
    EXPECT_EQ(config().number("icon_size"), 3);
    EXPECT_EQ(table(1)->new_var_icon_width, 3);
    EXPECT_EQ(table(1)->status_image(GameList_1::Green).width(), 3);
    // Text that is not a number is ignored, and the 3 stored before stays.
    icons.new_ui_entry()->setText("huge");
    icons.new_func_ok();
    EXPECT_EQ(config().number("icon_size"), 3);
}

// Mixes a plain name, a numbered grey, a hex value and an unknown name to cover the forms a colour
// can be written in, then follows them to the palette, the tables and the splitter handles.
TEST_F(Appearance, UserColoursReachPaletteTablesAndDividersWithBuiltInLooksOnly)
{
    config().set("foreground", ConfigValue::text("navy"));
    // A name from the X11 list, 229 in each channel. Qt's own SVG colour names do not include it,
    // so it needs a lookup beyond QColor's.
    config().set("background", ConfigValue::text("grey90"));
    config().set("selectforeground", ConfigValue::text("#ffff00"));
    config().set("selectbackground", ConfigValue::text("no such colour"));
    config().set("background_for_panedwindow", ConfigValue::text("red"));
    QSplitter panes;
    // A splitter has a visible handle only between two widgets, so two are needed; handle(1) below
    // is the one between them.
    panes.addWidget(new QWidget);
    panes.addWidget(new QWidget);
    const QColor old_selection = QApplication::palette().color(QPalette::Highlight);
    ui_appearance::use_user_configure_colours();
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(229, 229, 229));
    EXPECT_EQ(QApplication::palette().color(QPalette::HighlightedText), QColor(255, 255, 0));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), old_selection);  // an unknown name changes nothing
    EXPECT_EQ(table(0)->new_var_foreground, QColor(0, 0, 128));
    EXPECT_EQ(table(2)->new_var_background, QColor(229, 229, 229));
    EXPECT_EQ(panes.handle(1)->palette().color(QPalette::Window), QColor(255, 0, 0));
    // Without this a plain widget leaves its background to its parent, and the palette colour set
    // on the handle would not be painted.
    EXPECT_TRUE(panes.handle(1)->autoFillBackground());
    // The table draws in them.
    table(0)->widget()->resize(300, 200);
    const QImage image = table(0)->widget()->grab().toImage();
    // The viewport's geometry is in its parent's coordinates, which suits a picture of the whole
    // table widget.
    EXPECT_EQ(image.pixelColor(table(0)->viewport()->geometry().center()), QColor(229, 229, 229));
}

TEST_F(Appearance, ColourWindowStoresItsSwatchesAndAppliesThem)
{
    Colour_Window window;
    // Ties the numbers used below to the settings: swatch 0 is background and swatch 2 is
    // foreground.
    ASSERT_EQ(Colour_Window::keys().size(), 5);
    QColor offered;
    // Replaces the colour dialog, which would wait for a user. It notes the colour offered at
    // first and returns a fixed one; an empty optional, as used further down, stands for a
    // cancelled dialog.
    window.new_var_chooser = [&](const QColor &initial, QWidget *) -> std::optional<QColor> {
        offered = initial;
        return QColor(0x12, 0x34, 0x56);
    };
    QTest::mouseClick(window.new_ui_swatch(0), Qt::LeftButton);  // "背景色"
    EXPECT_EQ(offered, QColor(229, 229, 229));                    // grey90, the default
    EXPECT_EQ(window.new_var_value(0), "#123456");
    window.new_var_chooser = [](const QColor &, QWidget *) -> std::optional<QColor> { return std::nullopt; };
    QTest::mouseClick(window.new_ui_swatch(2), Qt::LeftButton);  // cancelled: unchanged
    EXPECT_EQ(window.new_var_value(2), "black");
    // OK stores the values and applies them at once, so the palette and the tables change without
    // a restart.
    window.new_func_ok();
    EXPECT_EQ(config().text("background"), "#123456");
    EXPECT_EQ(config().text("foreground"), "black");  // names are kept as written
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(table(1)->new_var_background, QColor(0x12, 0x34, 0x56));
}

TEST_F(Appearance, ThemeAtStartChoosesBuiltInAdditionalOrDefault)
{
    // Imitates a program start within one process. The style sheet is cleared, as a new process
    // would have none, but the style stays from the run before; that is why the plastik step still
    // finds "windows".
    const auto start_with = [&](const QString &theme) {
        qApp->setStyleSheet(QString());
        config().set("theme", ConfigValue::text(theme));
        ui_themes::main(*qApp);
    };
    start_with("");
    EXPECT_EQ(QApplication::style()->name(), "fusion");
    EXPECT_EQ(ui_themes::theme_in_use(), "Fusion");
    EXPECT_FALSE(ui_themes::additional_theme_in_use());
    EXPECT_EQ(ui_themes::start_problem(), QString());
    // No theme file anywhere: none is offered.
    EXPECT_TRUE(global_variable().other_themes.isEmpty());

    start_with("Windows");
    EXPECT_EQ(QApplication::style()->name(), "windows");
    EXPECT_EQ(config().text("theme"), "Windows");

    // An additional theme whose file is missing: the look stays, the name
    // too, and the user is told where its file was looked for.
    start_with("plastik");
    EXPECT_EQ(QApplication::style()->name(), "windows");
    EXPECT_EQ(config().text("theme"), "plastik");
    EXPECT_FALSE(ui_themes::additional_theme_in_use());
    QStringList told;
    // Collects the messages in place of opening boxes. The function refers to the local list told,
    // so it is removed again before the test goes on to other themes.
    message_box::set_sink([&told](message_box::Kind, const QString &, const QString &text) { told << text; });
    ui_themes::report_start_problem(nullptr);
    // Stops the test when nothing was reported, since front() on an empty list is not allowed.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains("plastik"));
    for (const char *folder : {".vexa/themes", "vexa_source/themes"})
        EXPECT_TRUE(told.front().contains(QDir::toNativeSeparators(QDir(folder).absoluteFilePath("ttkthemes/plastik/plastik.qss"))))
            << folder;
    // A name no theme has: the default look, the name cleared, and said.
    start_with("no such theme");
    EXPECT_EQ(config().text("theme"), "");
    EXPECT_TRUE(ui_themes::start_problem().contains("no such theme"));
    ui_themes::report_start_problem(nullptr);
    EXPECT_EQ(told.size(), 2);
    // A start without a problem replaces the earlier one, so the report below adds no message and
    // the count stays at 2.
    start_with("Windows");
    ui_themes::report_start_problem(nullptr);
    EXPECT_EQ(told.size(), 2);
    message_box::set_sink(nullptr);

    // Present in the user's themes folder, with the adjustments of its name.
    QDir().mkpath(".vexa/themes/ttkthemes/kroc");
    QFile sheet(".vexa/themes/ttkthemes/kroc/kroc.qss");
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("QWidget { background-color: #203040; color: #e0e0e0; }\n");
    // Closing writes out the buffered text, so the theme loader reads a complete file.
    sheet.close();
    start_with("kroc");
    EXPECT_TRUE(ui_themes::additional_theme_in_use());
    EXPECT_EQ(ui_themes::theme_in_use(), "kroc");
    EXPECT_EQ(ui_themes::start_problem(), QString());
    // Only names whose file was found are offered, so the single sheet written above gives a list
    // of one.
    EXPECT_EQ(global_variable().other_themes, QStringList{"kroc"});
    QLineEdit entry;
    entry.ensurePolished();
    // This colour stands nowhere in the sheet, so it has to come from the adjustments; the text
    // edit below shows the sheet's own #203040.
    EXPECT_EQ(entry.palette().color(QPalette::Base), QColor(0xff, 0xe6, 0xba));
    QTextEdit text;
    text.ensurePolished();
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(0x20, 0x30, 0x40));

    // The tables draw in the theme's colours; the user colours change nothing.
    ui_appearance::apply_after_assembly();
    EXPECT_EQ(table(0)->new_var_background, QColor(0x20, 0x30, 0x40));
    EXPECT_EQ(table(0)->new_var_foreground, QColor(0xe0, 0xe0, 0xe0));
    // The configuration does change, but while an additional theme is in use the tables must keep
    // the sheet's background.
    config().set("background", ConfigValue::text("red"));
    ui_appearance::use_user_configure_colours();
    EXPECT_EQ(table(0)->new_var_background, QColor(0x20, 0x30, 0x40));
}

TEST_F(Appearance, ShippedThemesLoadWhenTheUsersFolderHasNone)
{
    // The program folder holds the shipped data, as beside the programs.
    const QString shipped = QDir(QStringLiteral(VEXA_FIXTURES_DIR) + "/../../vexa_source").absolutePath();
    // Checked first, so that a wrong path ends the test here and does not look like a theme that
    // failed to load.
    ASSERT_TRUE(QFileInfo(shipped + "/themes/awthemes/awdark.qss").isFile());
    // The link name is relative and lands in the scratch folder, one of the two places where theme
    // files are looked for.
    QFile::link(shipped, "vexa_source");
    for (const char *name : {"awdark", "awlight"}) {
        qApp->setStyleSheet(QString());
        config().set("theme", ConfigValue::text(name));
        ui_themes::main(*qApp);
        EXPECT_TRUE(ui_themes::additional_theme_in_use()) << name;
        // As at start: the tables are made under the theme, then the
        // appearance is applied, and each form is drawn when shown.
        QWidget host;
        // Takes the fixture's tables off the list, as they were made before the theme was set;
        // parent_ still owns them.
        global_variable().all_tables.clear();
        for (int level = 1; level <= 3; ++level)
            global_variable().all_tables << add_game_list(level, &host);
        ui_appearance::apply_after_assembly();
        // Every form of the list, the collapsible one too, takes the theme.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Lightness runs from 0 to 255. The limits are loose, below 100 for dark and above 180
            // for light, so small changes to a theme's shades do not break the test.
            const int lightness = table(i)->new_var_background.lightness();
            if (QString(name) == "awdark")
                EXPECT_LT(lightness, 100);
            else
                EXPECT_GT(lightness, 180);
            // Text stays readable on the rows.
            EXPECT_GT(std::abs(table(i)->new_var_foreground.lightness() - lightness), 100) << name;
            QWidget *drawn = table(i)->widget();
            drawn->resize(300, 200);
            drawn->show();
            const QImage rows = table(i)->viewport()->grab().toImage();
            ASSERT_FALSE(rows.isNull());
            // Compares rgb(), eight bits a channel, because two QColor values of the same shade
            // can still differ in how they are stored.
            EXPECT_EQ(rows.pixelColor(rows.width() / 2, rows.height() / 2).rgb(), table(i)->new_var_background.rgb());
            // The header's free end, past its columns, too.
            const QImage header = table(i)->new_ui_header()->grab().toImage();
            ASSERT_FALSE(header.isNull());
            EXPECT_EQ(header.pixelColor(header.width() - 3, header.height() / 2).rgb(),
                      table(i)->new_var_background.rgb());
            drawn->hide();
        }
        // host and its tables are deleted at the end of this pass, so the list must not keep
        // pointers to them.
        global_variable().all_tables.clear();
    }
    // The last start used awlight, yet awdark is still listed: the list follows the files found
    // and not the theme in use.
    EXPECT_EQ(global_variable().other_themes, (QStringList{"awdark", "awlight"}));
}

TEST_F(Appearance, ThemeWindowStoresAChoiceForTheNextStart)
{
    // Given in descending order, so that finding Fusion first proves the window sorts the names.
    global_variable().internal_themes = {"Windows", "Fusion"};
    // The scratch folder has no theme files, so a start would offer no additional theme; the list
    // is filled by hand to give the second tab something to choose.
    global_variable().other_themes = ui_themes::other_theme_names();
    config().set("theme", ConfigValue::text(""));
    Theme_Window window;
    window.show();
    EXPECT_EQ(window.new_ui_tabs()->count(), 2);
    EXPECT_EQ(window.new_ui_chooser(0)->itemText(0), "Fusion");  // ascending
    // The argument is the tab whose chooser is read: 0 for built-in themes, 1 for additional ones.
    window.new_func_ok(1);  // nothing chosen: nothing happens
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(config().text("theme"), "");
    // The additional themes' tab says where their files go.
    QStringList lines;
    for (const QLabel *label : window.new_ui_tabs()->widget(1)->findChildren<QLabel *>())
        lines << label->text();
    EXPECT_TRUE(lines.join('\n').contains(QDir::toNativeSeparators(QDir(".vexa/themes").absolutePath())));
    EXPECT_TRUE(lines.join('\n').contains(QDir::toNativeSeparators(QDir("vexa_source/themes").absolutePath())));
    window.new_ui_chooser(1)->setCurrentText("awdark");
    window.new_func_ok(1);
    EXPECT_EQ(config().text("theme"), "awdark");
    EXPECT_FALSE(window.isVisible());

    // A theme missing at start: both tabs say so, and name the files looked
    // for in full, no line cut.
    config().set("theme", ConfigValue::text("plastik"));
    // Runs a start to produce the problem text, which has to exist before the second window is
    // built.
    ui_themes::main(*qApp);
    ASSERT_FALSE(ui_themes::start_problem().isEmpty());
    Theme_Window told;
    told.show();
    for (int tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE(tab);
        // A page behind another tab may not be laid out yet, so each is brought to the front and
        // events are run before its labels are measured.
        told.new_ui_tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QString text;
        for (const QLabel *label : told.new_ui_tabs()->widget(tab)->findChildren<QLabel *>()) {
            text += label->text() + '\n';
            // The height a wrapped label needs depends on the width it was given; an unwrapped one
            // has a fixed size hint, and only there does the width have to be checked too.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_GE(label->height(), needed) << label->text().toStdString();
            if (!label->wordWrap())
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(QDir("vexa_source/themes").absoluteFilePath("ttkthemes/plastik/plastik.qss"))));
    }
    config().set("theme", ConfigValue::text(""));
    // A start without a theme clears the plastik problem, so that it does not carry over to a
    // later test.
    ui_themes::main(*qApp);
}

// An empty optional means the text is no number and the stored value is left alone. Numbers of
// 0.01 or less, negative ones included, become 0, which stands for no scaling, while 1.5 is kept
// as it is.
TEST_F(Appearance, ScalingWindowStoresNumbersAndAlwaysCloses)
{
    const struct { const char *input; std::optional<double> stored; } cases[] = {
        {"2", 2.0}, {"0", 0.0}, {"-3", 0.0}, {"1.5", 1.5}, {"0.01", 0.0}, {"0.005", 0.0}, {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Scaling_Window::stored_value(c.input), c.stored) << c.input;

    // A value other than the default, so the check after the bad input shows that it was kept and
    // not reset.
    config().set("tk_scaling_number", ConfigValue::real(1.25));
    Scaling_Window window;
    window.show();
    window.new_ui_entry()->setText("not a number");
    window.new_func_ok();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(config().real("tk_scaling_number"), 1.25);
    window.show();
    window.new_ui_entry()->setText("2.667");
    window.new_func_ok();
    // Compares the written form, so the number typed has to keep its digits and not pick up
    // rounding noise.
    EXPECT_EQ(config().value("tk_scaling_number").notation(), "2.667");
}

} // namespace
