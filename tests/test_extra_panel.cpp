/*
 * Exercises the extra panel through its public widgets, first alone in a bare host window and then
 * inside the full main window. In the first setting a test changes the current item, posts the
 * event, and judges the refresh by the change in the decode counter, the colour of the drawn
 * picture and the text on show. In the second, settings go in before the window is built, the
 * widgets are compared with them, and changed widgets are saved and read back from the
 * configuration file.
 */
#include "extra_test_support.h"
#include "qt_printers.h"
#include "shell_test_support.h"

#include "core/read_user_config.h"
#include "extra/ui_extra.h"
#include "extra/ui_extra_image_area.h"
#include "extra/ui_extra_image_container_2.h"
#include "extra/ui_extra_text_area.h"
#include "extra/ui_extra_text_container_2.h"
#include "extradata/extra_image_decode.h"
#include "shell/ui_main_window.h"
#include "widgets/ui_paned_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexa;
using namespace extra_test;

namespace {

class ExtraPanel : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Pictures are loose .png files named after the item, so the zip switch is turned off
        // below.
        config().set("snap_path", ConfigValue::text(dir_.filePath("snap")));
        config().set("extra_image_chooser_index", ConfigValue::integer(0));
        config().set("extra_image_usezip", ConfigValue::integer(0));
        // Viewer 2 shows a kind without pictures, so every decode is viewer 1's.
        config().set("extra_image_chooser_2_index", ConfigValue::integer(20));
        config().set("history.dat_path", ConfigValue::text(dir_.filePath("history.dat")));
        config().set("extra_text_chooser_index", ConfigValue::integer(1));
        // With the index switched off the text is found by scanning history.dat, so these tests
        // need no index built first.
        config().set("extra_text_use_index_1", ConfigValue::text("0"));
        int shade = 0;
        for (const QString &id : ids) {
            // Each item gets its own red, 40 for pacman up to 200 for mslug, so a colour
            // identifies the item. QColor takes at most 255, so this step has room for six items.
            colours.insert(id, QColor(40 * ++shade, 0, 0));
            ASSERT_TRUE(write_file(dir_.filePath("snap/" + id + ".png"), png(colours.value(id))));
        }
        // Only sf2 has an entry; selecting another item must leave the text empty.
        ASSERT_TRUE(write_file(dir_.filePath("history.dat"), "$info=sf2\n$bio\nStreet Fighter II.\n$end\n"));
    }
    void TearDown() override
    {
        // The host owns the panel as its Qt parent, so both are gone before the base fixture takes
        // down the state they use.
        host_.reset();
        MainWindowFixture::TearDown();
    }
    ConfigRecord &config() { return global_variable().user_configure_data; }

    // Builds and shows the panel on the first call and returns the same one afterwards. Settings
    // the constructor has to see must be set before that first call.
    Extra *panel()
    {
        if (!host_) {
            host_ = std::make_unique<QWidget>();
            panel_ = new Extra(host_.get());
            panel_->resize(400, 700);
            host_->resize(400, 700);
            host_->show();
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        }
        return panel_;
    }
    // The event carries no payload, so the current item has to be set before it is posted.
    void select(const QString &id)
    {
        global_variable().current_item = id;
        event_bus().post(QString::fromLatin1(events::CurrentGame), nullptr);
    }
    // Gives an invalid colour when nothing is drawn. It reads panel_ directly, so panel() must
    // have been called first.
    QColor shown() const
    {
        const QImage &drawn = panel_->new_ui_image_1()->new_ui_image_area()->drawn_image();
        return drawn.isNull() ? QColor() : drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    }

    const QStringList ids = {"pacman", "puckman", "sf2", "neogeo", "mslug"};
    QHash<QString, QColor> colours;
    std::unique_ptr<QWidget> host_;
    Extra *panel_ = nullptr;
};

// Holding an arrow key: ten moves within the delay decode one picture, the
// last entry's.
TEST_F(ExtraPanel, MovesWithinTheDelayRefreshOnce)
{
    panel();
    config().set("extra_delay_time", ConfigValue::integer(200));
    // Counted after the panel is up, so only decodes caused by the moves are measured.
    const qint64 before = decoded_picture_count();
    // Goes through the five items twice; the last move is i = 9, and 9 % 5 = 4 is mslug.
    for (int i = 0; i < 10; ++i)
        select(ids.at(i % ids.size()));
    EXPECT_EQ(decoded_picture_count(), before);
    QTRY_COMPARE_WITH_TIMEOUT(decoded_picture_count(), before + 1, 3000);
    EXPECT_EQ(shown(), colours.value("mslug"));
    // Longer than the 200 ms delay, so a second refresh still pending would show up in the count.
    QTest::qWait(300);
    EXPECT_EQ(decoded_picture_count(), before + 1);

    // Without the delay every move refreshes at once.
    config().set("extra_delay_time_use_flag", ConfigValue::integer(0));
    select("sf2");
    EXPECT_EQ(decoded_picture_count(), before + 2);
    EXPECT_EQ(shown(), colours.value("sf2"));
}

// Only what can be seen is refreshed; a tab is refreshed when chosen.
TEST_F(ExtraPanel, OnlyTheVisibleTabIsRefreshed)
{
    // Without the delay a selection takes effect within the call, and the checks can follow
    // directly.
    config().set("extra_delay_time_use_flag", ConfigValue::integer(0));
    panel()->setCurrentIndex(1);
    const qint64 before = decoded_picture_count();
    select("sf2");
    EXPECT_EQ(decoded_picture_count(), before);
    EXPECT_EQ(panel_->new_ui_text_1()->new_ui_text()->toPlainText(), QString("Street Fighter II.\n"));
    // The sf2 text must be cleared, not left standing, for an item without an entry.
    select("pacman");
    EXPECT_EQ(panel_->new_ui_text_1()->new_ui_text()->toPlainText(), QString());
    panel_->setCurrentIndex(0);
    // Two items were selected while the pictures were hidden, yet only the latest is decoded.
    EXPECT_EQ(decoded_picture_count(), before + 1);
    EXPECT_EQ(shown(), colours.value("pacman"));
}

// The count is taken before panel(), so constructing and first showing the panel are both covered.
TEST_F(ExtraPanel, BuildingThePanelReadsNothing)
{
    const qint64 before = decoded_picture_count();
    panel();
    EXPECT_EQ(decoded_picture_count(), before);
    EXPECT_TRUE(global_variable().extra_index_for_histroty_dat.isEmpty());
}

class ExtraPanelInMainWindow : public shell_test::MainWindowFixture
{
protected:
    ConfigRecord &config() { return global_variable().user_configure_data; }
    // Settings must be in place before this call, since the tests expect the new widgets to start
    // from them.
    void build()
    {
        root_ = std::make_unique<QMainWindow>();
        root_->resize(1200, 800);
        ui_main_window::main(root_.get(), [](int level, QWidget *parent) { return new shell_test::FakeTable(level, parent); });
    }
    Extra *panel() const { return qobject_cast<Extra *>(global_variable().Notebook_for_extra.data()); }
    // Reads the file on disk rather than the record in memory, so a check proves what was really
    // written.
    ConfigRecord saved(ListKind kind = ListKind::Mame) const
    {
        const ConfigDefaults d = get_configure_file_default_value(kind);
        return get_configure_file_value(filepath::config_file(kind), d, kind);
    }
};

TEST_F(ExtraPanelInMainWindow, StateIsRestoredAndCollected)
{
    config().set("extra_tab_index", ConfigValue::integer(1));
    config().set("pos3", ConfigValue::integer(180));
    config().set("extra_image_chooser_index", ConfigValue::integer(5));
    config().set("extra_image_chooser_2_index", ConfigValue::integer(25));
    config().set("extra_image_usezip", ConfigValue::integer(0));
    config().set("extra_text_chooser_index", ConfigValue::integer(3));
    config().set("extra_text_use_index_1", ConfigValue::text("0"));
    build();
    Extra *extra = panel();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(global_variable().PanedWindow_2.data(), extra->new_ui_image_panes());
    EXPECT_EQ(extra->currentIndex(), 1);
    EXPECT_TRUE(extra->isTabVisible(2));
    EXPECT_EQ(extra->new_ui_image_1()->new_ui_chooser()->currentIndex(), 5);
    EXPECT_EQ(extra->new_ui_image_2()->new_ui_chooser()->currentIndex(), 0);  // 25 is beyond the list
    EXPECT_FALSE(extra->new_ui_image_1()->new_ui_zip()->isChecked());
    // The second viewer's zip and index switches were not set above, so these two show their
    // defaults, which are on.
    EXPECT_TRUE(extra->new_ui_image_2()->new_ui_zip()->isChecked());
    EXPECT_FALSE(extra->new_ui_text_1()->new_ui_use_index()->isChecked());
    EXPECT_TRUE(extra->new_ui_text_2()->new_ui_use_index()->isChecked());

    // From here only widgets change, not the settings; the save has to collect the new values from
    // them.
    extra->setCurrentIndex(2);
    extra->new_ui_image_2()->new_ui_chooser()->setCurrentIndex(7);
    extra->new_ui_image_2()->new_ui_zip()->setChecked(false);
    extra->new_ui_text_1()->new_ui_use_index()->setChecked(true);
    extra->new_ui_text_2()->new_ui_chooser()->setCurrentIndex(1);
    extra->new_ui_image_panes()->set_sash_position(0, 220);
    QCoreApplication::processEvents();

    ASSERT_TRUE(misc_funcs().save_user_configure());
    ConfigRecord file = saved();
    EXPECT_EQ(file.number("extra_tab_index"), 2);
    EXPECT_EQ(file.number("extra_image_chooser_index"), 5);
    EXPECT_EQ(file.number("extra_image_chooser_2_index"), 7);
    EXPECT_EQ(file.number("extra_image_usezip"), 0);
    EXPECT_EQ(file.number("extra_image_usezip_2"), 0);
    EXPECT_EQ(file.text("extra_text_use_index_1"), QString("1"));
    EXPECT_EQ(file.number("extra_text_chooser_index"), 3);
    EXPECT_EQ(file.number("extra_command_type_chooser_index"), 1);
    // The divider is stored only by the saves that store the window's size.
    EXPECT_EQ(file.number("pos3"), 180);
    ASSERT_TRUE(misc_funcs().save_user_configure_with_window_size());
    EXPECT_EQ(saved().number("pos3"), 220);
}

TEST_F(ExtraPanelInMainWindow, TheSoftwareListProgramShowsTwoTabs)
{
    // The reset comes before the settings, so that they are made on the state the window is built
    // from.
    shell_test::reset_shared_state(ListKind::SoftwareList);
    config().set("extra_tab_index", ConfigValue::integer(2));
    config().set("extra_text_chooser_index", ConfigValue::integer(2));
    build();
    Extra *extra = panel();
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->isTabVisible(2));
    // The stored tab 2 is hidden in this program, so the panel falls back to the first tab.
    EXPECT_EQ(extra->currentIndex(), 0);
    // Position 2 is beyond the two documents of this program: history.xml.
    EXPECT_EQ(extra->new_ui_text_1()->new_ui_chooser()->count(), 2);
    EXPECT_EQ(extra->new_ui_text_1()->new_var_type(), QString("history.xml"));
}

} // namespace
