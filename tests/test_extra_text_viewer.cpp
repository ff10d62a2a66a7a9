#include "extra_test_support.h"
#include "qt_printers.h"
#include "shell_test_support.h"

#include "core/global_static_filepath.h"
#include "core/read_user_config.h"
#include "extra/ui_extra_command_window.h"
#include "extra/ui_extra_text_area.h"
#include "extra/ui_extra_text_container.h"
#include "extra/ui_extra_text_container_2.h"
#include "extradata/extra_docs_make_index.h"
#include "extradata/extra_document_index.h"
#include "extradata/extra_document_view.h"
#include "shell/ui_menubar.h"
#include "widgets/ui_message_box.h"
#include "widgets/use_threading.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QThread>

#include <gtest/gtest.h>

using namespace vexa;
using namespace extra_test;
namespace view = vexa::extra_document_view;

namespace {

const QByteArray history_dat = "$info=puckman\n$bio\nPuck Man, the parent.\n$end\n"
                               "$info=sf2\n$bio\nStreet Fighter II.\n$end\n";
const QByteArray mameinfo_dat = "$info=sf2\n$mame\nGame notes of sf2.\n$end\n"
                                "$info=cps1.cpp\n$drv\nDriver notes of cps1.cpp.\n$end\n"
                                "$info=capcom/cps1.cpp\n$drv\nNotes under the full name.\n$end\n";
const QByteArray short_mameinfo_dat = "$info=sf2\n$mame\nGame notes of sf2.\n$end\n"
                                      "$info=cps1.cpp\n$drv\nDriver notes of cps1.cpp.\n$end\n";
const QByteArray command_dat = "$info=sf2\n"
                               "$cmd\n[Ryu]\n_2_3_6_P Hadouken\n$end\n"
                               "$cmd\n[Ken]\n_6_2_3_P Shoryuken\n$end\n"
                               "$cmd\n$end\n"
                               "$cmd\n[Guile]\n^4_6_P Sonic Boom\n$end\n"
                               "$info=puckman\n$cmd\nOne section only.\n$end\n";

class ExtraText : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        GlobalVariable &gv = global_variable();
        gv.all_data->dict_data.clone_to_parent.insert("pacman", "puckman");
        gv.all_data->columns << "sourcefile";
        const int column = static_cast<int>(gv.all_data->columns.size()) - 1;
        gv.all_data->machine_dict.append_column(QString());
        gv.all_data->machine_dict.set_value(gv.all_data->machine_dict.row_of("sf2"), column, "capcom/cps1.cpp");
        for (const auto &[type, bytes] : QList<QPair<QString, QByteArray>>{{"history.dat", history_dat},
                                                                          {"mameinfo.dat", mameinfo_dat},
                                                                          {"command.dat", command_dat}}) {
            ASSERT_TRUE(write_file(dir_.filePath(type), bytes));
            config().set(type + "_path", ConfigValue::text(dir_.filePath(type)));
        }
    }
    void TearDown() override
    {
        host_.reset();
        MainWindowFixture::TearDown();
    }
    ConfigRecord &config() { return global_variable().user_configure_data; }

    template <typename Viewer>
    Viewer *make()
    {
        host_ = std::make_unique<QWidget>();
        auto *viewer = new Viewer(host_.get());
        viewer->resize(500, 400);
        host_->resize(500, 400);
        host_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        return viewer;
    }
    void build_indexes()
    {
        const Document_index_build build =
            build_document_indexes(ListKind::Mame, config(), dir_.filePath(filepath::working_folder()));
        EXPECT_TRUE(build.failed_type.isEmpty());
    }
    // The context a viewer reads with: with the index, the one in step with
    // the file (an empty one when there is none).
    view::Context context(const QString &type, bool with_index)
    {
        static const DocumentIndex none;
        GlobalVariable &gv = global_variable();
        view::Context c;
        c.data = gv.all_data.get();
        if (with_index) {
            const DocumentIndex *index = extra_document_index::usable_index(gv, type, config().path(type + "_path"));
            c.index = index ? index : &none;
        }
        return c;
    }

    std::unique_ptr<QWidget> host_;
};

// With "用目录" on and no index in step with the file (none built yet, or
// the file replaced since), a viewer finds the entry by scanning the file at
// once and has the index built on the job runner; from then on it reads
// through the index. A file whose index cannot be built is scanned, the
// user is told once, and the build is not tried again for that file.
TEST_F(ExtraText, WithoutAnIndexInStepTheFileIsScannedAndTheIndexBuilt)
{
    int jobs = 0;
    misc_funcs().background_job_runner = [&jobs](std::function<void()> job) {
        ++jobs;
        use_threading(std::move(job));
    };
    QStringList warnings;
    message_box::set_sink([&warnings](message_box::Kind, const QString &, const QString &text) { warnings << text; });
    GlobalVariable &gv = global_variable();
    const auto show = [&gv](Text_container *viewer, const QString &id) {
        gv.current_item = id;
        viewer->new_func_show(id);
        return viewer->new_ui_text()->toPlainText();
    };
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };

    config().set("extra_text_chooser_index", ConfigValue::integer(1));  // history.dat
    auto *viewer = make<Text_container>();
    ASSERT_TRUE(viewer->new_ui_use_index()->isChecked());  // on by default
    EXPECT_EQ(show(viewer, "sf2"), QString("Street Fighter II.\n"));
    EXPECT_EQ(jobs, 0);  // the entry shows first
    settle();
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(gv.extra_index_for_histroty_dat, (DocumentIndex{{"puckman", 0}, {"sf2", 46}}));
    EXPECT_TRUE(QFileInfo(filepath::document_index_cache(ListKind::Mame, "history.dat")).isFile());
    // Through the index a clone shows its parent's entry; nothing is built again.
    EXPECT_EQ(show(viewer, "pacman"), QString("主版本为：puckman\n\nPuck Man, the parent.\n"));
    settle();
    EXPECT_EQ(jobs, 1);

    // The file replaced: the new text at once, then a new index.
    ASSERT_TRUE(write_file(config().path("history.dat_path"),
                           "$info=sf2\n$bio\nStreet Fighter II, the new text.\n$end\n$info=puckman\n$bio\nPuck.\n$end\n"));
    EXPECT_EQ(show(viewer, "sf2"), QString("Street Fighter II, the new text.\n"));
    settle();
    EXPECT_EQ(jobs, 2);
    EXPECT_EQ(gv.extra_index_for_histroty_dat, (DocumentIndex{{"sf2", 0}, {"puckman", 53}}));
    // A later start loads the index from its cache, as long as it is in step.
    gv.extra_index_for_histroty_dat.clear();
    gv.extra_index_stamps.clear();
    gv.extra_index_builds_tried.clear();
    EXPECT_EQ(show(viewer, "pacman"), QString("主版本为：puckman\n\nPuck.\n"));
    EXPECT_EQ(jobs, 2);

    // The move lists the same way.
    config().set("extra_command_type_chooser_index", ConfigValue::integer(0));
    auto *moves = make<Text_container_2>();
    EXPECT_TRUE(show(moves, "sf2").startsWith("[Ryu]"));
    settle();
    EXPECT_EQ(jobs, 3);
    EXPECT_TRUE(gv.extra_index_for_command_dat.contains("sf2"));

    // history.xml that cannot be parsed: scanned, told once, not tried again.
    ASSERT_TRUE(write_file(dir_.filePath("history.xml"), "<history><entry><systems><system name=\"sf2\"/></systems>"
                                                         "<text>SF2 from the XML</text></entry><entry></history>\n"));
    config().set("history.xml_path", ConfigValue::text(dir_.filePath("history.xml")));
    config().set("extra_text_chooser_index", ConfigValue::integer(0));
    viewer = make<Text_container>();
    EXPECT_EQ(show(viewer, "sf2"), QString("SF2 from the XML"));
    settle();
    EXPECT_EQ(jobs, 4);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(dir_.filePath("history.xml")));
    EXPECT_EQ(show(viewer, "sf2"), QString("SF2 from the XML"));
    settle();
    EXPECT_EQ(jobs, 4);
    EXPECT_EQ(warnings.size(), 1);
    message_box::set_sink(nullptr);
    misc_funcs().background_job_runner = nullptr;
}

TEST_F(ExtraText, AClonesParentThroughTheIndex)
{
    build_indexes();
    const QString path = config().path("history.dat_path");
    EXPECT_EQ(view::plain_text(view::document("history.dat", path, "pacman", context("history.dat", true))),
              QString("主版本为：puckman\n\nPuck Man, the parent.\n"));
    EXPECT_TRUE(view::document("history.dat", path, "pacman", context("history.dat", false)).isEmpty());
    // Move lists fall back to the parent without the line.
    const auto moves = view::move_list("command.dat", config().path("command.dat_path"), "pacman",
                                       context("command.dat", true));
    ASSERT_TRUE(moves);
    EXPECT_EQ(moves->value(1), QStringList{"One section only.\n"});
}

TEST_F(ExtraText, SourceFileLinkAndButton)
{
    const QString path = config().path("mameinfo.dat_path");
    // With the index: the last part of the name, as a link, when the full
    // name is not a key.
    write_file(path, short_mameinfo_dat);
    build_indexes();
    global_variable().extra_index_for_mameinfo_dat.clear();
    const view::Pieces with_index = view::document("mameinfo.dat", path, "sf2", context("mameinfo.dat", true));
    EXPECT_EQ(with_index, (view::Pieces{{view::Piece::Kind::Text, "\n"},
                                        {view::Piece::Kind::Source_link, "cps1.cpp"},
                                        {view::Piece::Kind::Text, "\n\nGame notes of sf2.\n"}}));
    // Without: the entry, then a button with the name as the data set has it.
    write_file(path, mameinfo_dat);
    const view::Pieces without = view::document("mameinfo.dat", path, "sf2", context("mameinfo.dat", false));
    EXPECT_EQ(without, (view::Pieces{{view::Piece::Kind::Text, "Game notes of sf2.\n\n"},
                                     {view::Piece::Kind::Source_button, "capcom/cps1.cpp"}}));

    // In the viewer: the button looks the full name up, the link the short one.
    config().set("extra_text_chooser_index", ConfigValue::integer(2));
    config().set("extra_text_use_index_1", ConfigValue::text("0"));
    global_variable().current_item = QString("sf2");
    auto *viewer = make<Text_container>();
    viewer->new_func_show("sf2");
    Text_area *text = viewer->new_ui_text();
    EXPECT_EQ(text->toPlainText(), QString("Game notes of sf2.\n\n") + QChar(QChar::ObjectReplacementCharacter));
    // Copying gives the button's label, not a placeholder.
    text->selectAll();
    text->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("Game notes of sf2.\n\ncapcom/cps1.cpp"));
    // A click on the button.
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    const QRect button = text->cursorRect(end);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(button.left() - 8, button.center().y()));
    EXPECT_EQ(text->toPlainText(), QString("Notes under the full name.\n"));

    write_file(path, short_mameinfo_dat);
    // A file that names the driver without its folder, as most do, still
    // answers the button.
    EXPECT_EQ(view::source_file_entry(path, "capcom/cps1.cpp", context("mameinfo.dat", false)),
              (view::Pieces{{view::Piece::Kind::Text, "Driver notes of cps1.cpp.\n"}}));
    EXPECT_EQ(view::source_file_entry(path, "capcom/", context("mameinfo.dat", false)), view::Pieces{});
    viewer->new_ui_use_index()->setChecked(true);
    viewer->new_func_show("sf2");
    // The file was written again since its index was built: the viewer
    // builds it anew, then shows the entry through it.
    QCoreApplication::processEvents();
    EXPECT_EQ(text->toPlainText(), QString("\ncps1.cpp\n\nGame notes of sf2.\n"));
    QTextCursor link(text->document());
    link.setPosition(3);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->cursorRect(link).center());
    EXPECT_EQ(text->toPlainText(), QString("Driver notes of cps1.cpp.\n"));
}

// The two "用目录" switches are text keys that hold "0" and "1"; a hand
// edit is read from the file as the whole-number keys are, so "False" and
// "0.0" are off. Each viewer reads its own key.
TEST_F(ExtraText, TextSwitchesReadAsTruthValues)
{
    const struct
    {
        const char *text;
        bool on;
    } cases[] = {
        {"1", true}, {"0", false}, {"0.0", false}, {"0.7", false}, {" 0 ", false}, {"-0", false},
        {"False", false}, {"True", true}, {"2", true}, {"1.5", true}, {"yes", true},
    };
    const QString ini = filepath::config_file(ListKind::Mame);
    const ConfigDefaults defaults = get_configure_file_default_value(ListKind::Mame);
    for (const auto &c : cases) {
        for (const bool second : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (second ? " (viewer 2)" : " (viewer 1)"));
            const QByteArray own = second ? "extra_text_use_index_2" : "extra_text_use_index_1";
            const QByteArray other = second ? "extra_text_use_index_1" : "extra_text_use_index_2";
            ASSERT_TRUE(write_file(ini, own + " " + c.text + "\n" + other + " " + (c.on ? "0" : "1") + "\n"));
            global_variable().user_configure_data = get_configure_file_value(ini, defaults, ListKind::Mame);
            QCheckBox *box = second ? make<Text_container_2>()->new_ui_use_index()
                                    : make<Text_container>()->new_ui_use_index();
            EXPECT_EQ(box->isChecked(), c.on);
        }
    }
}

TEST_F(ExtraText, SectionChooser)
{
    config().set("extra_text_use_index_2", ConfigValue::text("0"));
    global_variable().current_item = QString("sf2");
    auto *viewer = make<Text_container_2>();
    viewer->new_func_show("sf2");
    QComboBox *sections = viewer->new_ui_chooser_2();
    ASSERT_TRUE(sections->isVisible());
    EXPECT_EQ(sections->count(), 4);
    EXPECT_EQ(sections->itemText(0), QString("全部"));
    EXPECT_EQ(sections->itemText(1), QString("[Ryu]"));
    EXPECT_EQ(sections->itemText(3), QString("[Guile]"));
    const QString all = viewer->new_ui_text()->toPlainText();
    EXPECT_TRUE(all.startsWith("[Ryu]\n↓↘→拳 Hadouken\n[Ken]\n"));
    // The third entry is the second section; the fourth the one after the
    // empty block.
    viewer->new_func_choose_section(2);
    EXPECT_EQ(viewer->new_ui_text()->toPlainText(), QString("[Ken]\n→↓↘拳 Shoryuken\n"));
    viewer->new_func_choose_section(3);
    EXPECT_EQ(viewer->new_ui_text()->toPlainText(), QString("[Guile]\n←蓄→拳 Sonic Boom\n"));
    viewer->new_func_choose_section(0);
    EXPECT_EQ(viewer->new_ui_text()->toPlainText(), all);

    global_variable().current_item = QString("puckman");
    viewer->new_func_show("puckman");
    EXPECT_EQ(sections->count(), 1);
    EXPECT_EQ(sections->itemText(0), QString("全部"));
    global_variable().current_item = QString("neogeo");
    viewer->new_func_show("neogeo");
    EXPECT_EQ(sections->count(), 1);
    EXPECT_EQ(sections->itemText(0), QString());
    EXPECT_TRUE(viewer->new_ui_text()->toPlainText().isEmpty());
}

// "用目录" switched either way reads the entry on show again at once, not
// only when another entry is chosen.
TEST_F(ExtraText, TogglingTheIndexSwitchShowsTheEntryAgainAtOnce)
{
    build_indexes();
    config().set("extra_text_use_index_1", ConfigValue::text("0"));
    config().set("extra_text_chooser_index", ConfigValue::integer(1));  // history.dat
    global_variable().current_item = QString("sf2");
    auto *viewer = make<Text_container>();
    ASSERT_FALSE(viewer->new_ui_use_index()->isChecked());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        viewer->new_ui_text()->setPlainText("stale");
        viewer->new_ui_use_index()->setChecked(on);
        EXPECT_EQ(viewer->new_ui_text()->toPlainText(), QString("Street Fighter II.\n"));
    }
}

TEST_F(ExtraText, WrapModesAndTheHorizontalScrollbar)
{
    auto *viewer = make<Text_container>();
    Text_area *text = viewer->new_ui_text();
    text->new_func_insert({{view::Piece::Kind::Text, QString(400, 'x') + "\n"}});
    QCoreApplication::processEvents();
    EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
    std::unique_ptr<QMenu> menu(text->new_func_make_context_menu(nullptr));
    ASSERT_EQ(menu->actions().size(), 5);  // the three modes, a separator and "复制"
    EXPECT_EQ(menu->actions().at(0)->text(), QString("不换行"));
    menu->actions().at(0)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(text->horizontalScrollBar()->isVisible());
    EXPECT_GT(text->horizontalScrollBar()->maximum(), 0);
    menu->actions().at(1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
    EXPECT_EQ(text->new_var_wrap(), Text_area::Wrap::Word);
}

// What the user selects in a document can be copied: with the copy keys
// once a click has put the focus in the text, or with "复制" in the menu,
// which offers it only while something is selected.
TEST_F(ExtraText, SelectedTextIsCopiedByKeysAndByTheMenu)
{
    for (const bool move_lists : {false, true}) {
        SCOPED_TRACE(move_lists ? "move-list viewer" : "document viewer");
        Text_container *viewer = move_lists ? make<Text_container_2>() : make<Text_container>();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        Text_area *text = viewer->new_ui_text();
        text->new_func_insert({{view::Piece::Kind::Text, "Street Fighter II.\nSecond line.\n"}});
        QGuiApplication::clipboard()->clear();

        std::unique_ptr<QMenu> menu(text->new_func_make_context_menu(nullptr));
        QAction *copy = menu->actions().last();
        EXPECT_EQ(copy->text(), QString("复制"));
        EXPECT_FALSE(copy->isEnabled());

        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        EXPECT_EQ(QApplication::focusWidget(), text);
        QTextCursor second(text->document());
        second.setPosition(19);
        second.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        text->setTextCursor(second);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("Second line."));

        QTextCursor first(text->document());
        first.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        text->setTextCursor(first);
        menu.reset(text->new_func_make_context_menu(nullptr));
        copy = menu->actions().last();
        ASSERT_TRUE(copy->isEnabled());
        copy->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("Street"));
    }
}

TEST_F(ExtraText, IndexBuildWritesCachesAndKeepsThemWhenAStepFails)
{
    const QString caches = dir_.filePath(filepath::working_folder());
    ASSERT_TRUE(write_file(dir_.filePath("history.xml"), "<history><entry><systems><system name=\"sf2\"/></systems>"
                                                         "<text>SF2</text></entry></history>\n"));
    config().set("history.xml_path", ConfigValue::text(dir_.filePath("history.xml")));
    Document_index_build build = build_document_indexes(ListKind::Mame, config(), caches);
    QStringList built;
    for (const auto &b : build.built)
        built << b.type;
    EXPECT_EQ(built, (QStringList{"history.xml", "history.dat", "mameinfo.dat", "command.dat"}));
    const QString dat_cache = caches + "/cache_index_history_dat.bin";
    ASSERT_TRUE(QFileInfo(dat_cache).isFile());
    QFile cache(dat_cache);
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    const QByteArray before = cache.readAll();
    cache.close();

    // A history.xml that cannot be parsed ends the run before the others.
    ASSERT_TRUE(write_file(dir_.filePath("history.xml"), "<history><entry></history>"));
    ASSERT_TRUE(write_file(dir_.filePath("history.dat"), "$info=other\n$bio\nx\n$end\n"));
    build = build_document_indexes(ListKind::Mame, config(), caches);
    EXPECT_EQ(build.failed_type, QString("history.xml"));
    EXPECT_TRUE(build.built.isEmpty());
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_EQ(cache.readAll(), before);
    cache.close();

    // The software-list program builds only the two history indexes.
    ASSERT_TRUE(write_file(dir_.filePath("history.xml"), "<history/>"));
    build = build_document_indexes(ListKind::SoftwareList, config(), caches);
    EXPECT_TRUE(build.built.isEmpty());
    EXPECT_EQ(document_index_build_order(ListKind::SoftwareList), (QStringList{"history.xml", "history.dat"}));

    // Installing puts an index in memory with what it was built from. At
    // first use an index is loaded from its cache when the cache is of the
    // file as it is now, and not when the file changed since.
    GlobalVariable &gv = global_variable();
    const QString dat = config().path("history.dat_path");
    using extra_document_index::usable_index;
    install_document_indexes(gv, {{{"history.dat", {{"sf2", 42}}, extra_document_index::document_stamp(dat)}}, {}, {}});
    ASSERT_TRUE(usable_index(gv, "history.dat", dat));
    EXPECT_EQ(usable_index(gv, "history.dat", dat)->value("sf2"), 42);
    gv.extra_index_for_histroty_dat.clear();
    gv.extra_index_stamps.clear();
    EXPECT_EQ(usable_index(gv, "history.dat", dat), nullptr);
    build = build_document_indexes(ListKind::Mame, config(), caches, {"history.dat"});
    ASSERT_EQ(build.built.size(), 1);
    ASSERT_TRUE(usable_index(gv, "history.dat", dat));
    EXPECT_EQ(*usable_index(gv, "history.dat", dat), (DocumentIndex{{"other", 0}}));
    // A damaged cache reads as no index.
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    QByteArray damaged = cache.readAll();
    cache.close();
    damaged[damaged.size() - 3] = static_cast<char>(damaged.at(damaged.size() - 3) ^ 0x55);
    ASSERT_TRUE(write_file(dat_cache, damaged));
    gv.extra_index_for_histroty_dat.clear();
    gv.extra_index_stamps.clear();
    EXPECT_EQ(usable_index(gv, "history.dat", dat), nullptr);
    EXPECT_FALSE(extra_document_index::decode(QByteArray("VEXADIX")));
}

// The menu command builds on a worker behind the progress bar, then puts
// every built index in memory and leaves its cache for the next start.
TEST_F(ExtraText, MenuCommandBuildsTheIndexesOnAWorkerAndInstallsThem)
{
    GlobalVariable &gv = global_variable();
    gv.extra_index_for_histroty_dat = {{"stale", 1}};
    const QString cache = QFileInfo(filepath::document_index_cache(ListKind::Mame, "history.dat")).fileName();
    const QString cache_path = filepath::working_folder() + "/" + cache;
    // The program's runner, watched: the files are read and the caches
    // written inside the job, on a thread of its own, and the shared state
    // is changed only after the job, on this thread.
    const QThread *gui = QThread::currentThread();
    const QThread *worker = nullptr;
    bool cache_before_job = true;
    bool installed_during_job = true;
    bool cache_after_job = false;
    misc_funcs().background_job_runner = [&](std::function<void()> job) {
        cache_before_job = QFile::exists(cache_path);
        use_threading([&] {
            worker = QThread::currentThread();
            job();
        });
        installed_during_job = !gv.extra_index_for_histroty_dat.contains("stale");
        cache_after_job = QFile::exists(cache_path);
    };
    extra_docs_make_index();
    misc_funcs().background_job_runner = nullptr;
    EXPECT_NE(worker, nullptr);
    EXPECT_NE(worker, gui);
    EXPECT_FALSE(cache_before_job);
    EXPECT_TRUE(cache_after_job);
    EXPECT_FALSE(installed_during_job);
    EXPECT_EQ(gv.extra_index_for_histroty_dat, (DocumentIndex{{"puckman", 0}, {"sf2", 46}}));
    EXPECT_EQ(gv.extra_index_for_mameinfo_dat.value("cps1.cpp"), 40);
    EXPECT_TRUE(gv.extra_index_for_command_dat.contains("puckman"));
    gv.extra_index_for_histroty_dat.clear();
    const DocumentIndex *cached = extra_document_index::usable_index(gv, "history.dat", config().path("history.dat_path"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->value("sf2"), 46);
}

// From the menu, a damaged history.xml stops the build with a box that
// names the file and the parser's reason; a build that goes through says
// nothing.
TEST_F(ExtraText, MenuCommandSaysWhichDocumentStoppedTheBuildAndWhy)
{
    const auto notices = [] {
        QList<QMessageBox *> boxes;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->objectName() == "notice_box" && box->isVisible())
                boxes << box;
        return boxes;
    };
    MenuBar bar;
    QAction *build = bar.find_action("周边文档，建目录加速");
    ASSERT_TRUE(build);
    build->trigger();
    EXPECT_TRUE(notices().isEmpty());

    const QString history = dir_.filePath("history.xml");
    ASSERT_TRUE(write_file(history, "<history><entry><systems><system name=\"sf2\"/>\n</history>"));
    config().set("history.xml_path", ConfigValue::text(history));
    build->trigger();
    const QList<QMessageBox *> boxes = notices();
    ASSERT_EQ(boxes.size(), 1);
    const QString text = boxes[0]->text();
    EXPECT_TRUE(text.contains("history.xml") && text.contains(QDir::toNativeSeparators(history))) << qPrintable(text);
    EXPECT_TRUE(text.contains("line 2")) << "the parser's reason: " << qPrintable(text);
    EXPECT_FALSE(boxes[0]->isModal());
    boxes[0]->close();
}

TEST(ExtraCommandWindow, TheSymbolTable)
{
    const QStringList lines = extra_command_character_text().split('\n');
    const qsizetype first = lines.indexOf(QString("@A-button       Ａ"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines.at(first - 1), QString());
    EXPECT_EQ(lines.at(first - 4), QString("以下为 替换内容："));
    EXPECT_EQ(lines.at(first + 202), QString("_^              空中"));
    EXPECT_EQ(lines.at(first + 203), QString());
    EXPECT_EQ(lines.size(), first + 204);
}

} // namespace
