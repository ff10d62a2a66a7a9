/*
 * Saves the configuration in a scratch folder and reads the file back, to pin down which
 * collectors each kind of save runs. A collector is registered with a step and an owner object,
 * and writes its values into the record before that record reaches the disk. Configuration and
 * collectors are shared by the whole process, so SetUp replaces the first, and both SetUp and
 * TearDown clear the second.
 */
#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

namespace {

// Runs a save in a scratch program folder with a fresh configuration.
class ConfigSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        old_ = QDir::currentPath();
        // Relative paths resolve against the current folder, so this switch has to come before the
        // working folder is made.
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        QDir().mkpath(filepath::working_folder());
        GlobalVariable &gv = global_variable();
        gv.gamelist_type = ListKind::Mame;
        const ConfigDefaults d = get_configure_file_default_value(ListKind::Mame);
        gv.user_configure_data = ConfigRecord(d.values);
        gv.user_configure_data_order = d.order;
        misc_funcs().collectors().clear();
    }
    void TearDown() override
    {
        // The lambdas capture locals of a test body that has already returned, so they must go
        // before another save can call them.
        misc_funcs().collectors().clear();
        QDir::setCurrent(old_);
    }
    ConfigRecord saved() const
    {
        const ConfigDefaults d = get_configure_file_default_value(ListKind::Mame);
        return get_configure_file_value(filepath::config_file(ListKind::Mame), d, ListKind::Mame);
    }

    QTemporaryDir dir_;
    QString old_;
};

void set_text(const char *key, const char *value, ConfigRecord &r)
{
    r.set(QString::fromLatin1(key), ConfigValue::text(QString::fromUtf8(value)));
}

} // namespace

TEST_F(ConfigSave, CollectsOnlyFromLiveWidgetsInStepOrder)
{
    auto table = std::make_unique<QObject>();
    QStringList calls;
    auto &c = misc_funcs().collectors();
    // Registered ahead of TableSelection on purpose: the expected order, table then index, can
    // then come only from the step.
    c.add(CollectStep::IndexChosen, table.get(), [&](ConfigRecord &r) {
        calls << "index";
        set_text("index_be_chosen", "internal|year|1980", r);
    });
    c.add(CollectStep::TableSelection, table.get(), [&](ConfigRecord &r) {
        calls << "table";
        set_text("game_be_chosen", "pacman", r);
    });
    // A null owner means no widget has to be alive, so this one still runs after the table is
    // gone.
    c.add(CollectStep::WindowSize, nullptr, [&](ConfigRecord &r) {
        calls << "size";
        set_text("size", "1000x700", r);
    });

    ASSERT_TRUE(misc_funcs().save_user_configure());
    EXPECT_EQ(calls, QStringList({"table", "index"}));  // window size only in the longer save
    EXPECT_EQ(saved().text("game_be_chosen"), "pacman");
    EXPECT_EQ(saved().text("size"), "800x600");

    calls.clear();
    table.reset();  // the table is gone: its values are no longer collected
    // Had the dead table's collector run, it would have put "pacman" back over this value.
    set_text("game_be_chosen", "galaga", global_variable().user_configure_data);
    ASSERT_TRUE(misc_funcs().save_user_configure_with_window_size());
    EXPECT_EQ(calls, QStringList({"size"}));
    EXPECT_EQ(saved().text("game_be_chosen"), "galaga");
    EXPECT_EQ(saved().text("size"), "1000x700");
}

TEST_F(ConfigSave, PlainWriteAfterFirstRunCollectsNothing)
{
    bool collected = false;
    // With no owner that could be dead, only the kind of save can keep this collector from
    // running.
    misc_funcs().collectors().add(CollectStep::ColumnWidths, nullptr, [&](ConfigRecord &) { collected = true; });
    set_text("mame_path", "/usr/games/mame", global_variable().user_configure_data);
    ASSERT_TRUE(misc_funcs().save_user_configure_just_after_initial());
    EXPECT_FALSE(collected);
    EXPECT_EQ(saved().text("mame_path"), "/usr/games/mame");
}
