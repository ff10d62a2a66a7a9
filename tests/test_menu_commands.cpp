// The commands of the "分类列表", "周边", "语言/language" and "文件路径"
// menus, "标记未拥有" and the option commands, each triggered from the real
// menu bar of the real main window, as a click does, and known by what it
// does.

#include "extra_test_support.h"
#include "menu_test_support.h"
#include "shell_test_support.h"

#include "core/read_user_config.h"
#include "data/data_cache.h"
#include "gamelist/ui_small_window_check_boxes.h"
#include "gamelist/ui_game_list_table_1_level_99.h"
#include "shell/ui_main_window.h"
#include "shell/ui_menubar.h"
#include "widgets/ui_message_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QSlider>

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;

namespace {

QByteArray read_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void press(QWidget *window, const QString &label)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->text() == label) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << label.toStdString();
}

class MenuCommands : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        GlobalVariable &gv = global_variable();
        // A folder file with one id the data set does not have.
        QDir().mkpath("folders");
        ASSERT_TRUE(extra_test::write_file(
            "folders/mine.ini", "[FOLDER_SETTINGS]\nRootFolderIcon golden\n[ROOT_FOLDER]\n[fav]\nsf2\nnot_a_machine\n"));
        config().set("folders_path", ConfigValue::text("folders"));
        ASSERT_TRUE(extra_test::write_file("history.dat", "$info=puckman\n$bio\nPuck Man.\n$end\n"));
        config().set("history.dat_path", ConfigValue::text(dir_.filePath("history.dat")));
        QDir().mkpath("snap");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save("snap/pacman.png"));
        config().set("snap_path", ConfigValue::text(dir_.filePath("snap")));
        config().set("index_be_chosen", ConfigValue::text("internal|all_set"));
        gv.available_set = {"puckman"};
        // The list's translation where "读取默认翻译文件" reads it.
        ASSERT_TRUE(extra_test::write_file(filepath::translation_file(ListKind::Mame),
                                           QByteArray("\xEF\xBB\xBF") + "sf2\t街头霸王\n"));
        config().set("ui_language", ConfigValue::text("vexa_source/ui_translation/English.txt"));
        misc_funcs().end_process_hook = [this] { ++ends; };
        message_box::set_sink([this](message_box::Kind, const QString &, const QString &text) { messages << text; });
        message_box::set_question_sink([this](const QString &, const QString &text) {
            questions << text;
            return answer_yes;
        });
        root_ = std::make_unique<QMainWindow>();
        root_->resize(1000, 600);
        ui_main_window::main(root_.get());
        bar = root_->findChild<MenuBar *>();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        message_box::set_sink(nullptr);
        message_box::set_question_sink(nullptr);
        misc_funcs().end_process_hook = nullptr;
        global_variable().available_set.clear();
        MainWindowFixture::TearDown();
    }
    ConfigRecord &config() { return global_variable().user_configure_data; }
    // The table as the screen shows it: what was last painted, not a
    // fresh rendering, so a change shows only when the table was redrawn.
    QImage table_on_screen() const
    {
        QCoreApplication::processEvents();
        const QWidget *table = global_variable().the_showing_table->widget();
        const QPoint at = table->mapTo(root_.get(), QPoint(0, 0));
        return root_->screen()
            ->grabWindow(root_->winId(), at.x(), at.y(), table->width(), table->height())
            .toImage();
    }

    MenuBar *bar = nullptr;
    QStringList messages;
    QStringList questions;
    bool answer_yes = false;
    int ends = 0;   // requests to end the program
};

QString translated(const char *id)
{
    const AllData &data = *global_variable().all_data;
    const qsizetype column = data.columns.indexOf("translation");
    const int row = data.machine_dict.row_of(QString::fromLatin1(id));
    return column < 0 || row == MachineDict::npos ? QString() : data.machine_dict.value(row, static_cast<int>(column));
}

TEST_F(MenuCommands, EachEntryDoesWhatItSays)
{
    GlobalVariable &gv = global_variable();
    const QString out = filepath::out_folder();
    const auto key_flipped = [this](const char *key) {
        const qint64 before = config().number(key);
        return [this, key, before] { return config().number(key) == 1 - before; };
    };
    struct Case
    {
        QString label;
        QStringList windows;                          // titles of the windows it opens
        std::function<void(QWidget *)> in_window;     // what the user does there
        std::function<void()> before;                 // set up just before
        std::function<bool()> done;                   // its effect
    };
    QImage unmarked;
    const Case cases[] = {
        // "分类列表"
        {"保存", {}, {},
         [&] {
             gv.external_index["folders/mine.ini"]["fav"].append("mslug");
             gv.external_index_files_be_edited.insert("folders/mine.ini");
         },
         [&] {
             return read_bytes("folders/mine.ini").contains("mslug") && gv.external_index_files_be_edited.isEmpty();
         }},
        {"导出内置的分类到此文件夹：" + out, {}, {}, {},
         [&] { return read_bytes(out + "/year.ini").contains("pacman"); }},
        {"导出外置的分类到文件夹：" + out + " 并清理超出范围的项目", {}, {}, {},
         [&] {
             return read_bytes(out + "/mine.ini").contains("sf2") && !read_bytes(out + "/mine.ini").contains("not_a_machine")
                    && read_bytes(out + "/mine.ini.txt").contains("not_a_machine");
         }},
        // The years chosen and confirmed: the data set is saved without
        // them, and the program is asked to end.
        {"瘦身", {"内置目录瘦身"},
         [](QWidget *window) {
             qobject_cast<Check_Box_Window *>(window)->box("year")->setChecked(true);
             press(window, "OK");
         },
         {},
         [&] {
             const std::optional<AllData> saved = read_data_cache(filepath::cache_data(ListKind::Mame));
             return saved && !saved->internal_index.contains("year") && saved->internal_index.contains("bios")
                    && ends == 1;
         }},
        // "周边"
        {"周边延迟显示", {}, {}, {}, key_flipped("extra_delay_time_use_flag")},
        {"周边延迟时间设置", {"周边延迟时间设置"},
         [](QWidget *window) {
             window->findChild<QSlider *>()->setValue(321);
             press(window, "确定");
         },
         {}, [this] { return config().number("extra_delay_time") == 321; }},
        {"图片，使用 zip 压缩包时，仍然优先搜索普通文件", {}, {}, {}, key_flipped("extra_image_search_file_first")},
        {"周边文档，建目录加速", {}, {}, {}, [&] { return gv.extra_index_for_histroty_dat.contains("puckman"); }},
        {"周边文档，出招表，文字替换内容检查", {"出招表文字替换对照表"}, {}, {}, [] { return true; }},
        {"周边图片一，使用 4:3 或 3:4 的比例（仅适用于一部分游戏）", {}, {}, {},
         key_flipped("extra_image_keep_aspect_ratio")},
        {"周边图片二，使用 4:3 或 3:4 的比例（仅适用于一部分游戏）", {}, {}, {},
         key_flipped("extra_image_keep_aspect_ratio_2")},
        // The picture copy asks first: "no" copies nothing, "yes" the
        // pictures of the list shown.
        {"提取图片（仅当前列表）", {}, {}, [&] { answer_yes = false; },
         [&] { return questions.size() == 1 && !QFile::exists(out + "/snap/pacman.png"); }},
        {"提取图片（仅当前列表）", {}, {}, [&] { answer_yes = true; },
         [&] { return questions.size() == 2 && QFile::exists(out + "/snap/pacman.png"); }},
        // "语言/language" and "文件路径"
        // Chinese chosen: the language file is forgotten, and saved so.
        {"界面翻译 / UI translation", {"界面翻译/UI translation"},
         [](QWidget *window) { press(window, "中文 / Chinese"); }, [] { QFile::remove(filepath::config_file(ListKind::Mame)); },
         [this] {
             const QString ini = filepath::config_file(ListKind::Mame);
             return config().text("ui_language").isEmpty() && QFile::exists(ini)
                    && get_configure_file_value(ini, get_configure_file_default_value(ListKind::Mame), ListKind::Mame)
                           .text("ui_language")
                           .isEmpty();
         }},
        // The default translation file read into the list.
        {"游戏列表翻译 / gamelist translation", {"导入翻译文件"},
         [](QWidget *window) { press(window, "读取默认翻译文件"); }, {},
         [] { return translated("sf2") == QString::fromUtf8("街头霸王"); }},
        // Its "确认" saves the configuration.
        {"文件路径设置", {"路径设置"}, [](QWidget *window) { press(window, "确认"); }, {},
         [] { return QFile::exists(filepath::config_file(ListKind::Mame)); }},
        // "游戏列表": the unavailable entries are marked at once.
        {"标记未拥有", {}, {}, [&] { unmarked = table_on_screen(); },
         [&] {
             return config().flag("unavailable_mark") && gv.flag_mark_unavailable_game && table_on_screen() != unmarked;
         }},
    };
    QFile::remove(filepath::config_file(ListKind::Mame));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        QAction *action = bar->find_action(c.label);
        ASSERT_NE(action, nullptr);
        if (c.before)
            c.before();
        EXPECT_EQ(menu_test::windows_opened_by(action, c.in_window), c.windows);
        EXPECT_TRUE(c.done());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

} // namespace
