/*
 * Tests replacing the game names while the program runs, from the check of the file to the saved
 * cache, and the choice of the interface language. The fixture works in a temporary folder and
 * installs two machines in the shared global variable. A file must first pass
 * check_translation_file; then its table is applied to the data set, the showing table is redrawn
 * and the cache is saved. The window tests run this whole path and collect the messages through a
 * warning sink, so that no message box has to be answered.
 */
#include "widget_application.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/relative_path.h"
#include "data/data_cache.h"
#include "data/translation_reload.h"
#include "shell/ui_gamelist_translation_window.h"
#include "shell/ui_select_translation_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace vexa;

namespace {

using vexa_test::ensure_widget_application;

// ASSERT_TRUE needs a void function and leaves only this one: when the file cannot be opened, the
// test is marked as failed but its body runs on.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

std::unique_ptr<AllData> small_data_set(bool with_translation_column)
{
    auto data = std::make_unique<AllData>();
    data->columns = {"status", "description", "year"};
    if (with_translation_column)
        data->columns.append("translation");
    // The count is taken after the optional column was appended, so it is 3 or 4 and matches the
    // length of the rows added below.
    data->machine_dict.reset(static_cast<int>(data->columns.size()));
    for (const auto &[id, description] : {std::pair{"pacman", "Pac-Man"}, std::pair{"sf2", "Street Fighter II"}}) {
        QStringList row = {"good", description, "1980"};
        // The translation starts out equal to the description, so a different text later shows
        // that a translation was applied.
        if (with_translation_column)
            row.append(description);
        data->machine_dict.add_row(id, row);
    }
    data->machine_dict.finish();
    complete_sets(*data);
    return data;
}

QString translation_of(const AllData &data, const QString &id)
{
    const MachineDict &rows = data.machine_dict;
    // Row and column are both looked up by name, so the helper works wherever the translation
    // column stands.
    return rows.value(rows.row_of(id), data.column_index(QStringLiteral("translation")));
}

// Runs in a temporary program folder with a small data set installed, and
// puts the shared state back afterwards.
class TranslationReload : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The current folder belongs to the whole process, so it is noted before it is changed.
        // The working folder is created only after the switch, to land inside the temporary one.
        old_folder_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        QDir().mkpath(filepath::working_folder());
        GlobalVariable &gv = global_variable();
        old_kind_ = gv.gamelist_type;
        // The data set has a single owner and is moved out, which leaves all_data null until
        // install() fills it. The other values are copied.
        old_data_ = std::move(gv.all_data);
        old_columns_index_ = gv.columns_index;
        old_search_ = gv.search_columns_set;
        install(small_data_set(true), ListKind::Mame);
    }

    void TearDown() override
    {
        GlobalVariable &gv = global_variable();
        // Taking the old data set back also destroys the one the test installed.
        gv.all_data = std::move(old_data_);
        gv.gamelist_type = old_kind_;
        gv.columns_index = old_columns_index_;
        gv.search_columns_set = old_search_;
        // Tests set this hook to a lambda that refers to a local counter, so it must not stay in
        // place once the test has ended.
        misc_funcs().redraw_showing_table = nullptr;
        // Done before dir_ is destroyed, since Windows does not delete a folder that is the
        // current one.
        QDir::setCurrent(old_folder_);
    }

    static void install(std::unique_ptr<AllData> data, ListKind kind)
    {
        // The index and the search set are derived from the column names and must be rebuilt with
        // each new data set; with four columns "translation" maps to 3. The previous data set is
        // destroyed here, so references into it end.
        GlobalVariable &gv = global_variable();
        gv.gamelist_type = kind;
        gv.all_data = std::move(data);
        gv.columns_index.clear();
        for (int i = 0; i < gv.all_data->columns.size(); ++i)
            gv.columns_index.insert(gv.all_data->columns.at(i), i);
        gv.search_columns_set = QSet<QString>(gv.all_data->columns.begin(), gv.all_data->columns.end());
    }

    QString file(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
    QString old_folder_;
    ListKind old_kind_ = ListKind::Mame;
    std::unique_ptr<AllData> old_data_;
    QHash<QString, int> old_columns_index_;
    QSet<QString> old_search_;
};

TEST_F(TranslationReload, EachRefusalHasItsWarning)
{
    // The files fail at different stages. The first has no tab and gives an empty table. The
    // second is read well, but "dkong" is neither of the two installed ids, so no entry counts as
    // valid. The temporary folder itself is also tried: it exists, so it gets past the existence
    // check and fails on reading.
    write_file(file("empty.txt"), "no tab here\n");
    write_file(file("foreign.txt"), "dkong\tDonkey Kong\n");
    write_file(file("good.txt"), "SF2\tStreet Fighter II (translated)\n");
    const struct
    {
        QString path;
        QString warning;
    } cases[] = {
        {QString(), QStringLiteral("未指翻译定文件")},
        {file("none.txt"), QStringLiteral("翻译文件不存在：") + file("none.txt")},
        {dir_.path(), QStringLiteral("读取翻译文件，出错。注意将文件的 文本编码 保存为 utf-8-bom")},
        {file("empty.txt"), QStringLiteral("读取翻译文件，翻译数量为 0 ，翻译任务取消")},
        {file("foreign.txt"), QStringLiteral("有效翻译数量为 0 ，翻译任务取消")},
    };
    const MachineDict &rows = global_variable().all_data->machine_dict;
    for (const auto &c : cases) {
        const TranslationFileCheck check = check_translation_file(c.path, rows);
        EXPECT_FALSE(check.ok) << c.path.toStdString();
        EXPECT_EQ(check.warning, c.warning);
    }
    const TranslationFileCheck good = check_translation_file(file("good.txt"), rows);
    EXPECT_TRUE(good.ok);
    // The file has "SF2" in capitals, while the returned table is keyed by the lower-case id.
    EXPECT_EQ(good.table.value(QStringLiteral("sf2")), QStringLiteral("Street Fighter II (translated)"));
}

TEST_F(TranslationReload, AddedColumnReachesTheSharedLookUps)
{
    // This replaces the fixture's data with three columns, at indexes 0 to 2, so the added one has
    // to get index 3. The default of -1 tells a missing entry from a real index.
    install(small_data_set(false), ListKind::Mame);
    apply_translation_to_data_set(global_variable(), {{"sf2", "SF2 translated"}});
    const GlobalVariable &gv = global_variable();
    EXPECT_EQ(gv.columns_index.value(QStringLiteral("translation"), -1), 3);
    EXPECT_TRUE(gv.search_columns_set.contains(QStringLiteral("translation")));
    EXPECT_EQ(translation_of(*gv.all_data, QStringLiteral("sf2")), QStringLiteral("SF2 translated"));
    EXPECT_EQ(translation_of(*gv.all_data, QStringLiteral("pacman")), QStringLiteral("Pac-Man"));
}

TEST_F(TranslationReload, WindowAppliesRedrawsAndSavesTheCache)
{
    if (!ensure_widget_application())
        GTEST_SKIP() << "no widget application";
    write_file(filepath::translation_file(ListKind::Mame), "\xEF\xBB\xBFsf2\tStreet Fighter II (translated)\n");
    int redraws = 0;
    misc_funcs().redraw_showing_table = [&redraws] { ++redraws; };
    QStringList warnings;
    Gamelist_Translation_Window window;
    window.set_warning_sink([&warnings](QWidget *, const QString &text) { warnings.append(text); });

    // The path comes from the current list kind, so no entry has to be filled in, and the window
    // need not be shown.
    window.new_func_read_default_file();

    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(translation_of(*global_variable().all_data, "sf2"), QStringLiteral("Street Fighter II (translated)"));
    // Reading the file back into a separate object proves that the names were saved and not just
    // changed in memory. "pacman" is not in the translation file and is saved with its
    // description.
    const std::optional<AllData> saved = read_data_cache(filepath::cache_data(ListKind::Mame));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(translation_of(*saved, "sf2"), QStringLiteral("Street Fighter II (translated)"));
    EXPECT_EQ(translation_of(*saved, "pacman"), QStringLiteral("Pac-Man"));
}

TEST_F(TranslationReload, WindowRefusalChangesNothing)
{
    if (!ensure_widget_application())
        GTEST_SKIP() << "no widget application";
    write_file(file("foreign.txt"), "dkong\tDonkey Kong\n");
    int redraws = 0;
    misc_funcs().redraw_showing_table = [&redraws] { ++redraws; };
    QStringList warnings;
    Gamelist_Translation_Window window;
    window.set_warning_sink([&warnings](QWidget *, const QString &text) { warnings.append(text); });

    window.new_func_read_chosen_file();  // the entry is still empty
    window.path_entry()->setText(file("foreign.txt"));
    window.new_func_read_chosen_file();

    // The warnings arrive in the order of the calls: one for the empty entry, one for a file whose
    // only id is not in the data. The first refusal leaves the window usable for the second try.
    EXPECT_EQ(warnings, QStringList({QStringLiteral("未指翻译定文件"), QStringLiteral("有效翻译数量为 0 ，翻译任务取消")}));
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(translation_of(*global_variable().all_data, "sf2"), QStringLiteral("Street Fighter II"));
    // Saving comes after a successful application, so a refused file must not create a cache.
    EXPECT_FALSE(QFile::exists(filepath::cache_data(ListKind::Mame)));
}

TEST_F(TranslationReload, SoftwareListWindowReadsItsOwnDefaultFile)
{
    if (!ensure_widget_application())
        GTEST_SKIP() << "no widget application";
    // Only the machine-list file exists; the software-list program must not use it.
    write_file(filepath::translation_file(ListKind::Mame), "sf2\tStreet Fighter II (translated)\n");
    // Only the kind changes and the rows stay the same. The machine-list file would therefore
    // match "sf2", and the last check would reveal its use.
    global_variable().gamelist_type = ListKind::SoftwareList;
    QStringList warnings;
    Gamelist_Translation_Window window;
    window.set_warning_sink([&warnings](QWidget *, const QString &text) { warnings.append(text); });

    window.new_func_read_default_file();

    EXPECT_EQ(warnings, QStringList(QStringLiteral("翻译文件不存在：") + filepath::translation_file(ListKind::SoftwareList)));
    EXPECT_EQ(translation_of(*global_variable().all_data, "sf2"), QStringLiteral("Street Fighter II"));
}

TEST_F(TranslationReload, FailedCacheSaveIsReportedAndTheTranslationKept)
{
    if (!ensure_widget_application())
        GTEST_SKIP() << "no widget application";
    write_file(file("good.txt"), "sf2\tStreet Fighter II (translated)\n");
    // The cache file's place is taken by a folder, so it cannot be written.
    QDir().mkpath(filepath::cache_data(ListKind::Mame));
    QStringList warnings;
    Gamelist_Translation_Window window;
    window.set_warning_sink([&warnings](QWidget *, const QString &text) { warnings.append(text); });
    window.path_entry()->setText(file("good.txt"));

    window.new_func_read_chosen_file();

    // A failed save gives a warning but undoes nothing: the names in memory stay replaced and the
    // window still closes as accepted.
    EXPECT_EQ(warnings, QStringList(cache_save_failed_warning(global_variable())));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(translation_of(*global_variable().all_data, "sf2"), QStringLiteral("Street Fighter II (translated)"));
}

TEST(LanguageChoice, StoredRelativeToTheProgramFolderWhenPossible)
{
    // Only path strings are compared here; the folders need not exist.
    const QString base = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/vexa_program"));
    EXPECT_EQ(relative_to_folder_or_absolute(base + QStringLiteral("/vexa_source/ui_translation/English.txt"), base),
              QDir::toNativeSeparators(QStringLiteral("vexa_source/ui_translation/English.txt")));
    // A folder beside the program folder still has a relative path, one level up.
    EXPECT_EQ(relative_to_folder_or_absolute(base + QStringLiteral("/../lang/x.txt"), base),
              QDir::toNativeSeparators(QStringLiteral("../lang/x.txt")));
#ifdef Q_OS_WIN
    // Two drives have no relative path between them, so the absolute one is kept, with native
    // separators.
    EXPECT_EQ(relative_to_folder_or_absolute(QStringLiteral("Z:/lang/x.txt"), QStringLiteral("C:/vexa")),
              QStringLiteral("Z:\\lang\\x.txt"));
#endif
}

TEST_F(TranslationReload, ChineseButtonClearsTheLanguageAndSaves)
{
    if (!ensure_widget_application())
        GTEST_SKIP() << "no widget application";
    GlobalVariable &gv = global_variable();
    // The fixture does not save the configuration, so this test keeps its own copies and puts them
    // back at the end.
    const ConfigRecord old_config = gv.user_configure_data;
    const QStringList old_order = gv.user_configure_data_order;
    gv.user_configure_data.set(QStringLiteral("ui_language"), ConfigValue::text(QStringLiteral("lang/English.txt")));
    gv.user_configure_data_order = {QStringLiteral("ui_language"), QStringLiteral("size")};
    gv.user_configure_data.set(QStringLiteral("size"), ConfigValue::text(QStringLiteral("800x600")));

    // The call waits for the window, which leaves the rest of the program
    // usable (it is not modal); press its first button from inside the wait.
    QTimer::singleShot(0, [] {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QWidget *window = nullptr;
        // The window is created inside the waiting call, so no pointer to it is at hand and it has
        // to be found among the visible top-level widgets.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<Select_Translation_Window *>(top))
                window = top;
        ASSERT_NE(window, nullptr);
        // Without a name, findChild returns the first push button it meets, so this relies on the
        // button order in the window.
        auto *button = window->findChild<QPushButton *>();
        ASSERT_NE(button, nullptr);
        button->click();
    });
    // The timer had to be set before this call, which does not return until the window is closed;
    // the click runs from the event loop inside it.
    misc_funcs().ui_select_translation();

    EXPECT_EQ(gv.user_configure_data.text(QStringLiteral("ui_language")), QString());
    QFile saved(filepath::config_file(ListKind::Mame));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Clearing the language empties its text but leaves the key in the saved file.
    EXPECT_TRUE(saved.readAll().contains("ui_language"));
    gv.user_configure_data = old_config;
    gv.user_configure_data_order = old_order;
}

} // namespace
