// The windows of launching (F1 command files, Ctrl+B BIOS chooser, MAME's
// information text) and the availability scan from the "游戏列表" menu,
// with small shell scripts in place of MAME and the emulators.

#include "launch_test_support.h"

#include "core/misc_functions.h"
#include "data/data_cache.h"
#include "launch/emu_files.h"
#include "launch/emulator_start.h"
#include "shell/launch_link.h"
#include "shell/ui_about_windows.h"
#include "shell/ui_bios_chooser.h"
#include "shell/ui_command_list_window.h"
#include "shell/ui_main_window.h"
#include "shell/ui_menubar.h"
#include "widgets/ui__treeview_with_scrollbar.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace vexa;
using namespace launch_test;

namespace {

// A hidden window does not count, so this gives null once a window is closed, even while its
// object still exists. A visible widget of that name that is not a QDialog also gives null.
QDialog *open_window(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Runs `open` (which returns when its window closes); once the window
// named `name` is on screen, `check` runs and Escape closes the window.
// False when the window never opened.
bool with_window(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &check)
{
    // Declared before the timer, so it outlives the timer whose handler refers to it.
    bool seen = false;
    QTimer poll;
    // The handler runs from the event loop that `open` spins, which is the only chance to act
    // while that call is still blocked.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog *window = open_window(name);
        if (!window || seen)
            return;
        // Both are set before `check` runs, because a check may spin the event loop itself, as
        // QTRY_VERIFY does, and a further tick would then run it a second time.
        seen = true;
        poll.stop();
        check(window);
        // The check may have closed the window already, as Return does in a chooser. A failed
        // ASSERT inside `check` leaves only that lambda, so Escape is still sent and `open` can
        // return.
        if (window->isVisible())
            QTest::keyClick(window, Qt::Key_Escape);
    });
    poll.start(20);
    open();
    // Still running here when no window appeared during `open`.
    poll.stop();
    return seen;
}

// A press and a double click, as the window system delivers them.
void double_click(QWidget *widget, QPoint at)
{
    // `at` is in the coordinates of `widget`. For an item view, that widget has to be the
    // viewport, which is where the view takes its mouse events from.
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // A release names the button that changed but reports none as held, hence NoButton as the
    // second button argument.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    // sendEvent() delivers at once and takes no ownership, so the event on the stack can serve for
    // the second release too.
    QApplication::sendEvent(widget, &release);
}

// Texts of the first column in display order, top level only; children would be left out.
QStringList rows(QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// The object name belongs to the frame around the tree, so the tree is reached through the frame.
// Null when the window has no such frame, which callers assert before using the result.
QTreeWidget *tree_of(QDialog *window, const char *name)
{
    auto *frame = window->findChild<Treeview_with_scrollbar *>(QString::fromLatin1(name));
    return frame ? frame->new_ui_tree() : nullptr;
}

// Connects the launch code to the windows and lets the recording script play MAME. A test writes
// command files, opens a window through with_window(), and reads what was started from
// recorded_arguments().
class LaunchWindows : public LaunchFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first because `emulator_`, used below, comes from it.
        LaunchFixture::SetUp();
        launch_link::install();
        // Assigned after install(), so this counter stays in place whatever install() sets up.
        misc_funcs().focus_showing_table = [this] { ++focus_calls_; };
        config().set("mame_path", ConfigValue::text(emulator_));
    }
    // Adds a column holding `value` to the machine table. The list of names, the table data and
    // the index by name have to agree, so all three are extended together.
    void add_source_column(const QString &value)
    {
        auto &gv = global_variable();
        gv.all_data->columns << QStringLiteral("sourcefile");
        gv.all_data->machine_dict.append_column(value);
        // The name was appended just above, so its index is the new size minus one: 5 for a table
        // that had five columns.
        gv.columns_index.insert(QStringLiteral("sourcefile"), gv.all_data->columns.size() - 1);
    }
    // The opening lines of a command file: one `command` line for the program and one for its
    // first argument. With "custom" and nothing after it, the recorded arguments are just
    // "custom"; the machine is not added by itself.
    QByteArray run_emulator(const char *argument) const
    {
        return "command " + emulator_.toUtf8() + "\ncommand " + argument + "\n";
    }
};

// Covers which files each list shows and the three ways to start one: Return, double click and
// Ctrl+Return. Files with a name that is not a number are listed as well, while readme.md is not.
TEST_F(LaunchWindows, CommandFilesOfAMachineInTwoListsThatStartThem)
{
    // The source folder follows from this value without its extension: capcom/cps1.cpp leads to
    // .vexa/emu_source/capcom/cps1.
    add_source_column(QStringLiteral("capcom/cps1.cpp"));
    // Each file passes a different word, so the recorded arguments tell which file was started.
    write_file(".vexa/emu/0.txt", run_emulator("zero") + "%machine%\n");
    write_file(".vexa/emu/custom.txt", run_emulator("custom"));
    write_file(".vexa/emu/readme.md", run_emulator("never"));
    write_file(".vexa/emu_source/capcom/cps1/1.txt", run_emulator("source"));

    EXPECT_FALSE(with_window("command_list_window", [] { show_command_list(); }, [](QDialog *) {}))
        << "nothing opens before an entry was selected";

    global_variable().current_item = QStringLiteral("sf2");
    // Filled while the window is open and compared after it has closed.
    QStringList after_return, after_double_click, after_ctrl_return;
    const bool opened = with_window("command_list_window", [] { show_command_list(); }, [&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("运行参数列表 sf2"));
        EXPECT_EQ(window->size(), QSize(700, 400));
        EXPECT_FALSE(window->isModal());
        QTreeWidget *left = tree_of(window, "command_list_common");
        QTreeWidget *right = tree_of(window, "command_list_source");
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->headerItem()->text(0), QStringLiteral("全体(.vexa/emu)"));
        EXPECT_EQ(right->headerItem()->text(0), QStringLiteral("源代码分类(.vexa/emu_source/capcom/cps1)"));
        EXPECT_EQ(rows(left), (QStringList{"0.txt", "custom.txt"}));
        EXPECT_EQ(rows(right), QStringList{"1.txt"});
        EXPECT_EQ(window->focusWidget(), left);

        // The key goes straight to the right tree, although the left one has the focus.
        QTest::keyClick(right, Qt::Key_Return);
        // Read without waiting: a plain Return comes back only when the emulator has ended, unlike
        // Ctrl+Return below.
        after_return = recorded_arguments();
        // Row 1 is custom.txt. visualItemRect() answers in viewport coordinates, which is why the
        // viewport gets the double click.
        const QRect second = left->visualItemRect(left->topLevelItem(1));
        double_click(left->viewport(), second.center());
        after_double_click = recorded_arguments();
        left->setCurrentItem(left->topLevelItem(0));
        // The record of the double click has to go first, or the wait below would end at once on
        // the old "custom". The wait also asks for content, since the file can exist before the
        // script has written to it.
        QFile::remove(record_);
        QTest::keyClick(left, Qt::Key_Return, Qt::ControlModifier);
        // Not waited for: the emulator runs on its own.
        QTRY_VERIFY(QFile::exists(record_) && !recorded_arguments().isEmpty());
        after_ctrl_return = recorded_arguments();
        EXPECT_TRUE(window->isVisible()) << "the window stays open after a start";
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(after_return, QStringList{"source"});
    EXPECT_EQ(after_double_click, QStringList{"custom"});
    // "zero" is the word in 0.txt and "sf2" is what its %machine% line became.
    EXPECT_EQ(after_ctrl_return, (QStringList{"zero", "sf2"}));
    EXPECT_EQ(open_window("command_list_window"), nullptr) << "Escape closes it";
}

// add_source_column() is not called here, so there is no value to derive a subfolder from and the
// heading names .vexa/emu_source itself.
TEST_F(LaunchWindows, MachineWithoutSourceColumnShowsTheSourceFolderAndAnEmptyList)
{
    global_variable().current_item = QStringLiteral("sf2");
    EXPECT_TRUE(with_window("command_list_window", [] { show_command_list(); }, [&](QDialog *window) {
        QTreeWidget *right = tree_of(window, "command_list_source");
        ASSERT_TRUE(right);
        EXPECT_EQ(right->headerItem()->text(0), QStringLiteral("源代码分类(.vexa/emu_source)"));
        EXPECT_EQ(right->topLevelItemCount(), 0);
    }));
}

// The id "nes smb" is a list and an item split by a blank. The list picks the folder, so the file
// under snes must not show up.
TEST_F(LaunchWindows, CommandFilesOfASoftwareListRunWithSoftwarePlaceholders)
{
    global_variable().gamelist_type = ListKind::SoftwareList;
    write_file(".vexa/emu_sl/nes/1.txt", "%mame%\n%xml:software%\n%machine%\n");
    write_file(".vexa/emu_sl/snes/1.txt", "%mame%\n%software%\n");
    global_variable().current_item = QStringLiteral("nes smb");
    EXPECT_TRUE(with_window("command_list_window", [] { show_command_list(); }, [&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("运行参数列表 nes smb"));
        EXPECT_EQ(window->size(), QSize(500, 400));
        QTreeWidget *list = tree_of(window, "command_list_sl");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("全体(.vexa/emu_sl/nes)"));
        EXPECT_EQ(rows(list), QStringList{"1.txt"});
        QTest::keyClick(list, Qt::Key_Return);
    }));
    // The two placeholder lines after %mame% result in a single argument, with list and item
    // joined by a colon.
    EXPECT_EQ(recorded_arguments(), QStringList{"nes:smb"});
}

// Stands in for the browser: the pages the program asked to open.
class PageRecorder : public QObject
{
    Q_OBJECT
public:
    // In the order of the requests, so a test can check both the page and that it was opened once.
    QList<QUrl> opened;
public slots:
    // Has to stay a slot of this name: QDesktopServices finds the method through the meta-object
    // by the string "open".
    void open(const QUrl &url) { opened << url; }
};

// In Vexa_sl every start goes through a command file: without one, the box
// names the missing file, shows what it holds and opens the guide; F1 shows
// the same above its empty list.
TEST_F(LaunchWindows, SoftwareItemWithoutItsCommandFileSaysWhichFileAndWhatItHolds)
{
    global_variable().gamelist_type = ListKind::SoftwareList;
    const QString guide_page = about_windows::shipped_manual_path(QStringLiteral("starting-entries.html"));
    // The page is created where the program looks for its manual. The path is made relative to the
    // working directory, the form in which the other files are written.
    write_file(QDir::current().relativeFilePath(guide_page), "<html>starting entries</html>");
    PageRecorder browser;
    // From here until unsetUrlHandler() below, file URLs go to the recorder and no real browser
    // starts.
    QDesktopServices::setUrlHandler("file", &browser, "open");
    // With -1 as the key the box names 1.txt; with 4, further down, it names 4.txt.
    start_game(QStringLiteral("softwarelist"), -1, QStringLiteral("nes smb"), {}, true, false);
    EXPECT_TRUE(recorded_arguments().isEmpty());
    const QList<QMessageBox *> boxes = open_boxes("notice_box");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("没有命令文件"));
    const QString text = boxes[0]->text();
    EXPECT_TRUE(text.contains(QDir::current().absoluteFilePath(".vexa/emu_sl/nes/1.txt"))) << qPrintable(text);
    // The proposed content for this item: the program, the list name as a fixed argument, then the
    // item.
    EXPECT_TRUE(text.contains(QStringLiteral("%mame%\ncommand nes\n%software%"))) << qPrintable(text);
    // The button is found by its label, so changing the text in the program means changing it
    // here.
    QAbstractButton *guide = nullptr;
    for (QAbstractButton *button : boxes[0]->buttons())
        if (button->text() == QStringLiteral("打开使用说明"))
            guide = button;
    ASSERT_TRUE(guide);
    guide->click();
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(guide_page).absoluteFilePath())});
    // Closed before the next start, so that the single box counted afterwards is the new one.
    close_boxes("notice_box");

    // Key 4 names its own file.
    start_game(QStringLiteral("softwarelist"), 4, QStringLiteral("nes smb"), {}, true, false);
    ASSERT_EQ(open_boxes("notice_box").size(), 1);
    EXPECT_TRUE(open_boxes("notice_box")[0]->text().contains(QStringLiteral("emu_sl/nes/4.txt")));
    close_boxes("notice_box");

    global_variable().current_item = QStringLiteral("nes smb");
    EXPECT_TRUE(with_window("command_list_window", [] { show_command_list(); }, [&](QDialog *window) {
        QWidget *note = window->findChild<QWidget *>("command_files_missing");
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->isVisible());
        auto *label = note->findChild<QLabel *>();
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->text().contains(".vexa/emu_sl/nes") && label->text().contains("%software%"))
            << qPrintable(label->text());
        auto *button = note->findChild<QPushButton *>();
        ASSERT_TRUE(button);
        // Forgets the page opened from the box, so the count of one below belongs to this click.
        browser.opened.clear();
        button->click();
        EXPECT_EQ(browser.opened.size(), 1);
    }));
    QDesktopServices::unsetUrlHandler("file");

    // With a file in the folder the note is gone.
    write_file(".vexa/emu_sl/nes/1.txt", "%mame%\n%software%\n");
    EXPECT_TRUE(with_window("command_list_window", [] { show_command_list(); }, [&](QDialog *window) {
        EXPECT_FALSE(window->findChild<QWidget *>("command_files_missing"));
    }));
}

// Replaces the plain recorder with a script that answers `<machine> -listxml` and hands any other
// call on to the recorder. The machine "broken" gets a message on stderr and exit status 5,
// "neogeo" a list with BIOS sets, and any other name a machine entry without one.
class BiosChooser : public LaunchWindows
{
protected:
    void SetUp() override
    {
        LaunchWindows::SetUp();
        // MAME's "-listxml" for any machine: neogeo has two BIOS sets.
        mame_ = write_script(dir_.filePath("bin/mame.sh"),
                             "if [ \"$2\" = -listxml ]; then\n"
                             "  if [ \"$1\" = broken ]; then echo \"No matching machines found for '$1'\" >&2; exit 5; fi\n"
                             "  echo '<?xml version=\"1.0\"?><mame>'\n"
                             "  if [ \"$1\" = neogeo ]; then echo '<machine name=\"neogeo\"><biosset name=\"euro\"/>"
                             "<biosset name=\"unibios40\"/></machine>'; else echo \"<machine name=\\\"$1\\\"/>\"; fi\n"
                             "  echo '</mame>'; exit 0\nfi\nexec '" + emulator_.toUtf8() + "' \"$@\"\n");
        // Overrides the path that LaunchWindows::SetUp() stored, so it has to come after that
        // call.
        config().set("mame_path", ConfigValue::text(mame_));
    }
    // Kept so that a test which points mame_path elsewhere can set it back.
    QString mame_;
};

// The rows keep the order of the XML. Down moves from "euro" to "unibios40", so Return starts the
// second set.
TEST_F(BiosChooser, ListsMameBiosSetsAndStartsTheChosenOne)
{
    global_variable().current_item = QStringLiteral("neogeo");
    EXPECT_TRUE(with_window("bios_chooser", [] { show_bios_chooser(); }, [&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("neogeo - BIOS 选择，仅部分游戏适用"));
        EXPECT_EQ(window->size(), QSize(500, 400));
        auto *tree = window->findChild<QTreeWidget *>();
        ASSERT_TRUE(tree);
        EXPECT_TRUE(tree->isHeaderHidden());
        EXPECT_EQ(rows(tree), (QStringList{"euro", "unibios40"}));
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Return);
    }));
    // The second argument is -bios and not -listxml, so the script passes the whole call on to the
    // recorder.
    EXPECT_EQ(recorded_arguments(), (QStringList{"neogeo", "-bios", "unibios40"}));
}

// No chooser opens when there is nothing to choose or MAME gave no list; a
// box says which, and why MAME gave none.
TEST_F(BiosChooser, WithoutBiosSetsOrAListNoWindowOpensAndABoxSaysWhy)
{
    struct Case
    {
        const char *machine;
        QString mame;   // empty: the fixture's
        QMessageBox::Icon icon;
        // Parts that have to occur in the text of the box; the rest of the text is not checked.
        QStringList said;
    };
    // An answer without BIOS sets is information. A failed answer and a program that cannot be run
    // are warnings, and those also carry the details: exit status and stderr output, or the path
    // that was tried.
    const Case cases[] = {
        {"sf2", {}, QMessageBox::Information, {"sf2 没有可选的 BIOS"}},
        {"broken", {}, QMessageBox::Warning,
         {"没有得到 broken 的 BIOS 列表", "MAME 的输出不是 XML 列表", "MAME 的退出状态：5",
          "No matching machines found for 'broken'"}},
        {"neogeo", dir_.filePath("no_mame"), QMessageBox::Warning, {"无法运行 MAME", dir_.filePath("no_mame")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine);
        // Set in each round, because the last case uses a path of its own.
        config().set("mame_path", ConfigValue::text(c.mame.isEmpty() ? mame_ : c.mame));
        global_variable().current_item = QString::fromLatin1(c.machine);
        EXPECT_FALSE(with_window("bios_chooser", [] { show_bios_chooser(); }, [](QDialog *) {}));
        const QList<QMessageBox *> boxes = open_boxes("notice_box");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0]->icon(), c.icon);
        // show_bios_chooser() has already returned while the box is still open, which only works
        // with a box that does not block.
        EXPECT_FALSE(boxes[0]->isModal());
        for (const QString &part : c.said)
            EXPECT_TRUE(boxes[0]->text().contains(part)) << qPrintable(boxes[0]->text());
        close_boxes("notice_box");
    }
    EXPECT_TRUE(recorded_arguments().isEmpty()) << "nothing was started";
    // With no entry selected the request is dropped silently: neither a window nor a box.
    global_variable().current_item.reset();
    EXPECT_FALSE(with_window("bios_chooser", [] { show_bios_chooser(); }, [](QDialog *) {}));
    EXPECT_TRUE(open_boxes("notice_box").isEmpty());
}

// A command file that asks for the uni BIOS of a machine MAME gives no list
// for starts nothing, and says so with the file and MAME's words.
TEST_F(BiosChooser, CommandFileWhoseUniBiosHasNoAnswerSaysWhyItDidNotRun)
{
    // The 3 passed below picks this file, 3.txt.
    write_file(QStringLiteral(".vexa/emu/3.txt"), "%mame%\n%machine%\n%unibios_last%\n");
    get_other_emu_configure(QStringLiteral("broken"), 3, true, false);
    EXPECT_TRUE(recorded_arguments().isEmpty());
    EXPECT_TRUE(root_->isVisible());
    const QList<QMessageBox *> boxes = open_boxes("notice_box");
    ASSERT_EQ(boxes.size(), 1);
    // Title and text are searched as one string, so a part may stand in either of them.
    for (const QString &part : {QStringLiteral("命令文件没有运行"), QStringLiteral("3.txt"),
                                QStringLiteral("%unibios_last%"), QStringLiteral("No matching machines found for 'broken'")})
        EXPECT_TRUE((boxes[0]->windowTitle() + boxes[0]->text()).contains(part)) << qPrintable(boxes[0]->text());
    close_boxes("notice_box");

    // With an answer the same file starts MAME with the chosen set.
    get_other_emu_configure(QStringLiteral("neogeo"), 3, true, false);
    // One %unibios_last% line turns into two arguments, -bios and the name of the set.
    EXPECT_EQ(recorded_arguments(), (QStringList{"neogeo", "-bios", "unibios40"}));
    EXPECT_TRUE(open_boxes("notice_box").isEmpty());
}

// The script writes to stdout, then to stderr, then a last line with a byte that is not valid
// UTF-8. The window has to show both streams in that order.
TEST_F(LaunchWindows, MameInformationInATextWindowTitledByTheOption)
{
    const QString mame = write_script(dir_.filePath("bin/info.sh"),
                                      "echo \"info for $1 $2\"\necho 'from stderr' >&2\nprintf 'gbk? \\xff\\n'\n");
    config().set("mame_path", ConfigValue::text(mame));
    StartGameRequest request;
    request.id = QStringLiteral("sf2");
    // The option serves twice: it is passed to MAME after the id and becomes the title of the
    // window.
    request.other_option = {QStringLiteral("-listroms")};
    QString text, title;
    EXPECT_TRUE(with_window("text_window", [&] { misc_funcs().mame_show_info(request); }, [&](QDialog *window) {
        title = window->windowTitle();
        text = window->findChild<QPlainTextEdit *>()->toPlainText();
        EXPECT_TRUE(window->findChild<QPlainTextEdit *>()->isReadOnly());
        EXPECT_FALSE(window->isModal());
    }));
    EXPECT_EQ(title, QStringLiteral("-listroms"));
    // Compared only up to "gbk? ", so what the odd byte turns into is left open.
    EXPECT_TRUE(text.startsWith(QStringLiteral("info for sf2 -listroms\nfrom stderr\ngbk? "))) << qPrintable(text);

    // A program that cannot be started still opens the window, with the path that was tried in its
    // text. The option is cleared as well, so the request holds nothing but the id.
    config().set("mame_path", ConfigValue::text(dir_.filePath("no_mame")));
    request.other_option.clear();
    EXPECT_TRUE(with_window("text_window", [&] { misc_funcs().mame_show_info(request); }, [&](QDialog *window) {
        text = window->findChild<QPlainTextEdit *>()->toPlainText();
    }));
    EXPECT_TRUE(text.contains(QStringLiteral("no_mame"))) << "why MAME did not answer";
}

// The scan from the menu of the real main window, with stand-in tables.
class ScanFromMenu : public shell_test::MainWindowFixture
{
protected:
    // Not part of SetUp(), because a test has to store its settings and tables before the window
    // is built from them.
    void build()
    {
        build_main_window();
    }
    void TearDown() override
    {
        // Cleared before the base class cleans up, so code running there finds no window through
        // the global pointer.
        global_variable().root_window = nullptr;
        shell_test::MainWindowFixture::TearDown();
    }
};

TEST_F(ScanFromMenu, BothScansInstallTheSetsSaveTheCacheAndShowTheAvailableList)
{
    auto &gv = global_variable();
    // Makes pacman a clone of puckman. Only puckman.zip exists below, so the split scan must miss
    // pacman and the merged scan must count it through its parent.
    gv.all_data->dict_data.parent_to_clone.insert("puckman", {"pacman"});
    // A folder counts as a set just like an archive. The file mslug.txt is neither, so mslug has
    // to end up as unavailable.
    QDir().mkpath("roms/sf2");
    write_file("roms/puckman.zip", "");
    write_file("roms/mslug.txt", "");
    // Only the path is made up here; the folder is never created.
    const QString gone = dir_.filePath("gone/roms");
    // The rompath line mixes a quoted name, a relative folder, an absolute one and trailing
    // blanks, which the scan has to take apart. Any call other than -showconfig prints nothing.
    const QString mame = write_script(dir_.filePath("mame.sh"),
                                      "[ \"$1\" = -showconfig ] && printf 'homepath .\\nrompath   \"missing\";roms;"
                                          + gone.toUtf8() + "  \\n'\n");
    gv.user_configure_data.set("mame_path", ConfigValue::text(mame));
    // Differs from the available list that the scan has to choose, so the switch can be seen.
    gv.user_configure_data.set("index_be_chosen", ConfigValue::text("internal|year"));
    build();
    auto *menu_bar = root_->findChild<MenuBar *>();
    ASSERT_TRUE(menu_bar);
    QAction *split = menu_bar->find_action(QStringLiteral("刷新列表，split/分离模式 (不具体校验文件，只检查有没有压缩包/文件夹)"));
    QAction *merged = menu_bar->find_action(QStringLiteral("刷新列表，merged/合并模式 (不具体校验文件，只检查有没有压缩包/文件夹)"));
    ASSERT_TRUE(split && merged);
    QAction *note = menu_bar->find_action(QStringLiteral("以上两项，只是检查文件是否存在，没有检查文件的正确性"));
    ASSERT_TRUE(note);
    // This entry only explains the two above it and cannot be triggered.
    EXPECT_FALSE(note->isEnabled());

    // The fixture's tables are FakeTable objects, which record each index they are asked to show
    // in `chosen`.
    auto *showing = static_cast<shell_test::FakeTable *>(gv.the_showing_table);
    ASSERT_TRUE(showing);
    // Building the window may already have requested lists, so only the growth from here on
    // counts.
    const qsizetype before = showing->chosen.size();
    split->trigger();
    // Checked directly after trigger(): the scan has finished by the time that call returns.
    EXPECT_EQ(gv.available_set, (QSet<QString>{"sf2", "puckman"}));
    EXPECT_EQ(gv.unavailable_set, (QSet<QString>{"pacman", "neogeo", "mslug"}));
    EXPECT_EQ(read_available_cache(filepath::cache_available(ListKind::Mame)), gv.available_set);
    ASSERT_GE(showing->chosen.size(), before + 2);
    EXPECT_EQ(showing->chosen.at(showing->chosen.size() - 2), IndexPayload()) << "the table is emptied first";
    EXPECT_EQ(showing->chosen.last(), (IndexPayload{QStringList{"internal", "available_set"}}));
    // The result names every folder searched, in MAME's order, and marks
    // the one that is not there; a relative one that is not there is no
    // ROM folder at all.
    const auto outcome = [] {
        // Null unless exactly one box is open, so a second box would fail the checks as well as a
        // missing one.
        const QList<QMessageBox *> boxes = open_boxes("scan_outcome");
        return boxes.size() == 1 ? boxes[0] : nullptr;
    };
    ASSERT_TRUE(outcome());
    EXPECT_EQ(outcome()->icon(), QMessageBox::Information);
    EXPECT_FALSE(outcome()->isModal());
    const QStringList lines = outcome()->text().split('\n');
    EXPECT_EQ(lines.first(), QStringLiteral("找到 2 个拥有的条目。"));
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QDir::current().absoluteFilePath("roms"), gone + QStringLiteral("（不存在）")}));

    merged->trigger();
    // pacman joins through the archive of its parent, which raises the count from 2 to 3.
    EXPECT_EQ(gv.available_set, (QSet<QString>{"sf2", "puckman", "pacman"}));
    EXPECT_EQ(read_available_cache(filepath::cache_available(ListKind::Mame)), gv.available_set);
    ASSERT_TRUE(outcome()) << "one box, its text replaced";
    EXPECT_TRUE(outcome()->text().startsWith(QStringLiteral("找到 3 个拥有的条目。")));

    // MAME gone, or without a rompath: the owned list and its cache stay,
    // and the box says why nothing was scanned.
    const qsizetype requests = showing->chosen.size();
    // The first program does not exist; the second runs but prints only a homepath line.
    const struct
    {
        QString program;
        QString why;
    } failures[] = {
        {dir_.filePath("no_mame"), QStringLiteral("无法运行 MAME")},
        {write_script(dir_.filePath("quiet.sh"), "echo 'homepath .'\n"), QStringLiteral("没有 rompath 行")},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.why.toStdString());
        gv.user_configure_data.set("mame_path", ConfigValue::text(failure.program));
        split->trigger();
        // A split scan that did run would give two entries without pacman, so three entries prove
        // that the result of the merged scan was kept.
        EXPECT_EQ(gv.available_set, (QSet<QString>{"sf2", "puckman", "pacman"}));
        EXPECT_EQ(read_available_cache(filepath::cache_available(ListKind::Mame)), gv.available_set);
        EXPECT_EQ(showing->chosen.size(), requests) << "the list shown stays";
        ASSERT_TRUE(outcome());
        EXPECT_EQ(outcome()->icon(), QMessageBox::Warning);
        const QString text = outcome()->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("没有扫描 ROM 目录，拥有列表保持不变"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(failure.why) && text.contains(failure.program)) << qPrintable(text);
    }
    close_boxes("scan_outcome");
}

} // namespace

#include "test_launch_windows.moc"
