// The ROM audit from the windows: the "游戏列表" menu's two audits, the
// verdict categories in the index panel, the status bar, the row menu's
// report, the job that asks MAME for its list again, and the cancel, with a
// shell script in place of MAME and made-up ROM folders.

#include "launch_test_support.h"

#include "bench/rom_fixtures.h"
#include "data/audit_cache.h"
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"
#include "index/ui_treeview_for_index.h"
#include "launch/mame_queries.h"
#include "launch/rom_audit_cache.h"
#include "launch/rom_audit_state.h"
#include "shell/rom_audit_link.h"
#include "shell/ui_main_window.h"
#include "shell/ui_menubar.h"
#include "shell/ui_statesbar.h"
#include "widgets/busy_bar.h"
#include "widgets/ui_message_box.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace vexa;
using namespace launch_test;

namespace {

// Five machines: a BIOS and a set that needs it (neither there), a parent
// with an undumped file and its clone (both there, as split archives), and
// a set in a folder whose file has the wrong checksum.
const QByteArray machine_list = R"xml(<?xml version="1.0"?>
<mame build="0.251 (unknown)" debug="no" mameconfig="10">
<machine name="mslug" romof="neogeo"><description>Metal Slug</description><year>1996</year>
  <rom name="sp-s2.sp1" merge="sp-s2.sp1" bios="euro" size="64" crc="0000b001"/>
  <rom name="201-p1.p1" size="64" crc="0000b002"/></machine>
<machine name="neogeo" isbios="yes"><description>Neo Geo</description><year>1990</year>
  <rom name="sp-s2.sp1" bios="euro" size="64" crc="0000b001"/></machine>
<machine name="pacman" cloneof="puckman" romof="puckman"><description>Pac-Man</description><year>1980</year>
  <rom name="pm1.6e" merge="pm1.6e" size="32" crc="0000a001"/>
  <rom name="pacman.6e" size="32" crc="0000a002"/></machine>
<machine name="puckman"><description>Puck Man</description><year>1980</year>
  <rom name="pm1.6e" size="32" crc="0000a001"/>
  <rom name="pm2.6f" size="32" status="nodump"/></machine>
<machine name="sf2"><description>Street Fighter II</description><year>1991</year>
  <rom name="sf2.bin" size="16" crc="0000c001"/></machine>
</mame>
)xml";

const QByteArray software_list = R"xml(<?xml version="1.0"?>
<softwarelists>
<softwarelist name="nes" description="Nintendo NES cartridges">
  <software name="smb"><description>Super Mario Bros.</description><year>1985</year><publisher>Nintendo</publisher>
    <part name="cart" interface="nes_cart"><dataarea name="prg" size="32"><rom name="smb.prg" size="32" crc="0000d001"/></dataarea></part></software>
  <software name="zelda"><description>The Legend of Zelda</description><year>1986</year><publisher>Nintendo</publisher>
    <part name="cart" interface="nes_cart"><dataarea name="prg" size="32"><rom name="zelda.prg" size="32" crc="0000d002"/></dataarea></part></software>
</softwarelist>
</softwarelists>
)xml";

QStringList top_rows(QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

QWidget *visible_window(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Runs `act`; once a visible widget named `name` exists (and `ready` says
// so), `check` runs on it (once). False when it never appeared.
bool while_shown(const char *name, const std::function<void(QWidget *)> &check, const std::function<void()> &act,
                 const std::function<bool(QWidget *)> &ready = nullptr)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *widget = nullptr;
        if (QWidget *root = global_variable().root_window.data())
            widget = root->findChild<QWidget *>(QString::fromLatin1(name));
        if (!widget)
            widget = visible_window(name);
        if (!widget || !widget->isVisible() || seen || (ready && !ready(widget)))
            return;
        seen = true;
        poll.stop();
        check(widget);
    });
    poll.start(20);
    act();
    poll.stop();
    return seen;
}

class AuditFromMenu : public shell_test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        shell_test::MainWindowFixture::SetUp();
        rom_audit_state().clear();
        message_box::set_sink([this](message_box::Kind, const QString &, const QString &text) { messages << text; });
        write_file("list.xml", machine_list);
        write_file("softlist.xml", software_list);
        QDir().mkpath("roms/nes");
        bench::FixtureZip puckman;
        puckman.add("pm1.6e", bench::forged_bytes(32, 0x0000a001));
        ASSERT_TRUE(puckman.write("roms/puckman.zip"));
        bench::FixtureZip pacman;
        pacman.add("PACMAN.6E", bench::forged_bytes(32, 0x0000a002));  // names match in any case
        ASSERT_TRUE(pacman.write("roms/pacman.zip"));
        write_file("roms/sf2/sf2.bin", bench::forged_bytes(16, 0x0000c0ff));
        bench::FixtureZip smb;
        smb.add("smb.prg", bench::forged_bytes(32, 0x0000d001));
        ASSERT_TRUE(smb.write("roms/nes/smb.zip"));
        // MAME answers for its ROM folders and lists; with "slow" it takes
        // its time over the list, long enough to be stopped.
        mame_ = write_script(dir_.filePath("mame.sh"),
                             "case \"$1\" in\n"
                             "-showconfig) printf 'rompath roms\\n' ;;\n"
                             "-listxml) [ -e slow ] && sleep 20; cat list.xml ;;\n"
                             "-getsoftlist) cat softlist.xml ;;\n"
                             "esac\n");
        global_variable().user_configure_data.set("mame_path", ConfigValue::text(mame_));
    }
    void TearDown() override
    {
        message_box::set_sink(nullptr);
        rom_audit_state().clear();
        global_variable().root_window = nullptr;
        shell_test::MainWindowFixture::TearDown();
    }
    // The audit file, as the first run leaves it.
    void save_records(ListKind kind)
    {
        AuditRecords records;
        const bool read = kind == ListKind::Mame
                              ? xml_parse_mame::main("list.xml", nullptr, nullptr, &records).has_value()
                              : xml_parse_sl::main("softlist.xml", nullptr, &records).has_value();
        ASSERT_TRUE(read);
        ASSERT_TRUE(save_audit_cache(records, filepath::cache_audit(kind)));
    }
    void build(ListKind kind = ListKind::Mame)
    {
        if (kind != ListKind::Mame) {
            shell_test::reset_shared_state(kind);
            global_variable().user_configure_data.set("mame_path", ConfigValue::text(mame_));
        }
        build_main_window();
        menu_bar_ = root_->findChild<MenuBar *>();
        index_ = root_->findChild<GameIndex *>();
        states_ = root_->findChild<StatesBar *>();
        ASSERT_TRUE(menu_bar_ && index_ && states_);
    }
    void trigger(const char *entry)
    {
        QAction *action = menu_bar_->find_action(QString::fromUtf8(entry));
        ASSERT_TRUE(action) << entry;
        action->trigger();
    }
    QString status_of(const QString &id)
    {
        global_variable().current_item = id;
        event_bus().post(QString::fromLatin1(events::CurrentGame), root_.get());
        return states_->current_game_field()->text();
    }
    // The row menu's report of `id`, as the text window shows it.
    QString report_of(const QString &id)
    {
        global_variable().current_item = id;
        QString text;
        const bool shown = while_shown(
            "text_window",
            [&](QWidget *window) {
                text = window->findChild<QPlainTextEdit *>()->toPlainText();
                window->close();
            },
            [] { misc_funcs().show_audit_report(); });
        return shown ? text : QStringLiteral("(no window)");
    }
    // As a new session holds the kept results: without the records.
    void forget_records()
    {
        std::optional<KeptAudit> kept = read_kept_audit(filepath::cache_audit_results(ListKind::Mame), ListKind::Mame);
        ASSERT_TRUE(kept);
        rom_audit_state().install(std::move(*kept), nullptr);
    }
    shell_test::FakeTable *showing() { return static_cast<shell_test::FakeTable *>(global_variable().the_showing_table); }

    QString mame_;
    QStringList messages;
    MenuBar *menu_bar_ = nullptr;
    GameIndex *index_ = nullptr;
    StatesBar *states_ = nullptr;
};

TEST_F(AuditFromMenu, AuditAllFillsTheVerdictCategoriesTheStatusBarAndTheReports)
{
    save_records(ListKind::Mame);
    build();
    EXPECT_EQ(status_of("sf2"), QStringLiteral("sf2"));
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));

    const QStringList rows = top_rows(index_->tree());
    const qsizetype unavailable = rows.indexOf(QStringLiteral("未拥有列表"));
    ASSERT_GE(unavailable, 0);
    EXPECT_EQ(rows.mid(unavailable + 1, 4), (QStringList{"校验：完好 (1)", "校验：最佳可用 (1)", "校验：有问题 (1)", "校验：未找到 (2)"}));
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Good), QStringList{"pacman"});
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::BestAvailable), QStringList{"puckman"});
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"});
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::NotFound), (QStringList{"mslug", "neogeo"}));

    // Choosing a category hands its payload to the table.
    index_->new_func_choose(index_->item_of(QStringLiteral("internal|audit_bad")));
    ASSERT_FALSE(showing()->chosen.isEmpty());
    EXPECT_EQ(showing()->chosen.last(), (IndexPayload{QStringList{"internal", "audit_bad"}}));

    EXPECT_TRUE(status_of("sf2").startsWith(QStringLiteral("sf2 | 校验：有问题"))) << qPrintable(status_of("sf2"));
    EXPECT_TRUE(status_of("pacman").startsWith(QStringLiteral("pacman | 校验：完好 | "))) << qPrintable(status_of("pacman"));

    const QString sf2 = report_of("sf2");
    EXPECT_TRUE(sf2.contains(QStringLiteral("sf2.bin (16 bytes) - INCORRECT CHECKSUM:"))) << qPrintable(sf2);
    EXPECT_TRUE(sf2.contains(QStringLiteral("EXPECTED: CRC(0000c001)"))) << qPrintable(sf2);
    EXPECT_TRUE(sf2.contains(QStringLiteral("   FOUND: CRC(0000c0ff)"))) << qPrintable(sf2);
    EXPECT_TRUE(sf2.contains(QStringLiteral("romset sf2 is bad"))) << qPrintable(sf2);
    const QString puckman = report_of("puckman");
    EXPECT_TRUE(puckman.contains(QStringLiteral("pm2.6f (32 bytes) - NOT FOUND - NO GOOD DUMP KNOWN"))) << qPrintable(puckman);
    EXPECT_TRUE(puckman.contains(QStringLiteral("romset puckman is best available"))) << qPrintable(puckman);

    // The results are kept, and a repaired set is seen by "audit changes".
    const std::optional<KeptAudit> kept = read_kept_audit(filepath::cache_audit_results(ListKind::Mame), ListKind::Mame);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->result.count(AuditVerdict::Bad), 1);
    write_file("roms/sf2/sf2.bin", bench::forged_bytes(16, 0x0000c001));
    index_->new_func_choose(index_->item_of(QStringLiteral("internal|audit_bad")));
    const qsizetype chosen_before = showing()->chosen.size();
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：只校验有变动的文件"));
    EXPECT_EQ(top_rows(index_->tree()).mid(unavailable + 1, 4),
              (QStringList{"校验：完好 (2)", "校验：最佳可用 (1)", "校验：有问题 (0)", "校验：未找到 (2)"}));
    EXPECT_TRUE(status_of("sf2").startsWith(QStringLiteral("sf2 | 校验：完好")));
    // The shown verdict category is read again: emptied, then chosen anew.
    ASSERT_GE(showing()->chosen.size(), chosen_before + 2);
    EXPECT_EQ(showing()->chosen.at(showing()->chosen.size() - 2), IndexPayload());
    EXPECT_EQ(showing()->chosen.last(), (IndexPayload{QStringList{"internal", "audit_bad"}}));
}

// "Audit changes" reads again what appeared and what vanished, as well as
// what changed; "Audit all" agrees with it.
TEST_F(AuditFromMenu, AuditChangesSeesArchivesThatAppearOrVanish)
{
    save_records(ListKind::Mame);
    build();
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    ASSERT_EQ(rom_audit_state().verdict("pacman"), AuditVerdict::Good);
    ASSERT_EQ(rom_audit_state().verdict("neogeo"), AuditVerdict::NotFound);

    ASSERT_TRUE(QFile::remove("roms/pacman.zip"));
    bench::FixtureZip neogeo;
    neogeo.add("sp-s2.sp1", bench::forged_bytes(64, 0x0000b001));
    ASSERT_TRUE(neogeo.write("roms/neogeo.zip"));
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：只校验有变动的文件"));
    EXPECT_EQ(rom_audit_state().verdict("pacman"), AuditVerdict::NotFound);
    EXPECT_EQ(rom_audit_state().verdict("neogeo"), AuditVerdict::Good);
    EXPECT_EQ(rom_audit_state().verdict("mslug"), AuditVerdict::NotFound);
    const QList<QStringList> after_changes = {rom_audit_state().ids(AuditVerdict::Good), rom_audit_state().ids(AuditVerdict::BestAvailable),
                                              rom_audit_state().ids(AuditVerdict::Bad), rom_audit_state().ids(AuditVerdict::NotFound)};
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    const QList<QStringList> after_all = {rom_audit_state().ids(AuditVerdict::Good), rom_audit_state().ids(AuditVerdict::BestAvailable),
                                          rom_audit_state().ids(AuditVerdict::Bad), rom_audit_state().ids(AuditVerdict::NotFound)};
    EXPECT_EQ(after_changes, after_all);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
}

TEST_F(AuditFromMenu, ReportWithoutResultsOrForAnUnknownEntrySaysWhy)
{
    save_records(ListKind::Mame);
    build();
    global_variable().current_item = QStringLiteral("sf2");
    misc_funcs().show_audit_report();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("还没有 ROM 校验结果")));
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    global_variable().current_item = QStringLiteral("galaga");
    misc_funcs().show_audit_report();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.last(), QStringLiteral("这一项不在 ROM 校验结果中：galaga"));
}

// Results read back in a later session come without the records; the
// report reads them from the audit file when it is asked for.
TEST_F(AuditFromMenu, KeptResultsComeBackAfterStartAndTheReportReadsTheRecords)
{
    save_records(ListKind::Mame);
    build();
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    root_.reset();
    rom_audit_state().clear();
    build();
    EXPECT_FALSE(top_rows(index_->tree()).contains(QStringLiteral("校验：有问题 (1)")));
    rom_audit_link::read_kept_results_later(root_.get());
    QTRY_VERIFY_WITH_TIMEOUT(rom_audit_state().has_results(), 5000);
    EXPECT_TRUE(top_rows(index_->tree()).contains(QStringLiteral("校验：有问题 (1)")));
    EXPECT_EQ(rom_audit_state().records(), nullptr);
    EXPECT_TRUE(report_of("sf2").contains(QStringLiteral("romset sf2 is bad")));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
}

// Results made from other records than the ones now in ".vexa" (the list
// was made anew, by another MAME) are not shown at the next start: a box
// says that the list changed and offers the audit, which then runs.
TEST_F(AuditFromMenu, KeptResultsOfAnotherListAreNotShownAndTheAuditIsOffered)
{
    save_records(ListKind::Mame);
    build();
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    ASSERT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"});
    root_.reset();
    rom_audit_state().clear();

    // The new MAME says sf2's dump is the one in its folder.
    QByteArray newer = machine_list;
    newer.replace(R"(crc="0000c001")", R"(crc="0000c0ff")");
    write_file("list.xml", newer);
    save_records(ListKind::Mame);
    build();
    QMessageBox *box = nullptr;
    rom_audit_link::read_kept_results_later(root_.get());
    QTRY_VERIFY_WITH_TIMEOUT((box = qobject_cast<QMessageBox *>(visible_window("audit_list_changed"))), 5000);
    EXPECT_TRUE(box->text().contains(QStringLiteral("MAME 的列表已经更新"))) << qPrintable(box->text());
    EXPECT_FALSE(rom_audit_state().has_results());
    EXPECT_FALSE(top_rows(index_->tree()).contains(QStringLiteral("校验：有问题 (1)")));

    QAbstractButton *audit = nullptr;
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("ROM 校验：全部重新校验"))
            audit = button;
    ASSERT_TRUE(audit);
    audit->click();
    QTRY_VERIFY_WITH_TIMEOUT(rom_audit_state().has_results(), 10000);
    EXPECT_EQ(rom_audit_state().verdict("sf2"), AuditVerdict::Good);
    EXPECT_TRUE(top_rows(index_->tree()).contains(QStringLiteral("校验：有问题 (0)")));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
}

// Without an audit file MAME is asked for its list again first.
TEST_F(AuditFromMenu, MissingAuditFileAsksMameForItsListAgain)
{
    build();
    ASSERT_FALSE(QFileInfo::exists(filepath::cache_audit(ListKind::Mame)));
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：只校验有变动的文件"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    EXPECT_TRUE(QFileInfo::exists(filepath::cache_audit(ListKind::Mame)));
    EXPECT_EQ(rom_audit_state().count(AuditVerdict::NotFound), 2);
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"});
    EXPECT_FALSE(QFileInfo::exists(QDir(filepath::working_folder()).filePath("audit_list_temp.xml")));

    // MAME gone and no audit file: the user hears why, the results stay.
    QFile::remove(filepath::cache_audit(ListKind::Mame));
    ASSERT_NO_FATAL_FAILURE(forget_records());
    global_variable().user_configure_data.set("mame_path", ConfigValue::text(dir_.filePath("no_mame")));
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages.last().isEmpty());
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"});
}

// Escape on the bar stops the audit's wait for MAME; the results of the
// audit before stay, in the windows and in ".vexa".
TEST_F(AuditFromMenu, EscapeCancelsAndKeepsThePreviousResults)
{
    save_records(ListKind::Mame);
    build();
    root_->resize(600, 400);
    root_->show();
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    const QByteArray kept_before = read_all(filepath::cache_audit_results(ListKind::Mame));
    ASSERT_FALSE(kept_before.isEmpty());

    QFile::remove(filepath::cache_audit(ListKind::Mame));
    ASSERT_NO_FATAL_FAILURE(forget_records());
    write_file("slow", "");
    write_file("roms/sf2/sf2.bin", bench::forged_bytes(16, 0x0000c001));
    QString bar_text;
    QElapsedTimer timer;
    timer.start();
    const bool seen = while_shown(
        "busy_bar",
        [&](QWidget *bar) {
            bar_text = static_cast<Busy_Bar *>(bar)->text();
            QTest::keyClick(bar, Qt::Key_Escape);
        },
        [this] { trigger("ROM 校验：全部重新校验"); },
        [](QWidget *bar) { return static_cast<Busy_Bar *>(bar)->text().contains(QStringLiteral("重新读取列表")); });
    ASSERT_TRUE(seen);
    EXPECT_LT(timer.elapsed(), 15000) << "MAME was waited for to its end";
    EXPECT_TRUE(bar_text.contains(QStringLiteral("（按 Esc 键取消）"))) << qPrintable(bar_text);
    EXPECT_EQ(messages, QStringList{"ROM 校验已取消，之前的校验结果保持不变"});
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"});
    EXPECT_TRUE(top_rows(index_->tree()).contains(QStringLiteral("校验：有问题 (1)")));
    EXPECT_EQ(read_all(filepath::cache_audit_results(ListKind::Mame)), kept_before);
    EXPECT_FALSE(QFileInfo::exists(filepath::cache_audit(ListKind::Mame)));
}

// A MAME that names no ROM folder (it cannot be run, prints no rompath,
// takes too long, or names only folders that do not exist) would make an
// audit find nothing: the audit does not run, says why, and the results
// of the last one stay, in the windows and in ".vexa".
TEST_F(AuditFromMenu, NoRomFoldersFromMameKeepsThePreviousResults)
{
    save_records(ListKind::Mame);
    build();
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    ASSERT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"});
    const QString results = filepath::cache_audit_results(ListKind::Mame);
    const QByteArray kept_before = read_all(results);
    set_mame_query_time_limit(500);
    struct Case
    {
        const char *what;
        QByteArray showconfig;  // what the stand-in MAME does when asked
        const char *said;       // in the message
    };
    const Case cases[] = {
        {"no rompath line", "echo 'Unknown option: -showconfig'; exit 1", "rompath"},
        {"no existing folder", "printf 'rompath missing;/no/such/folder\\n'", "missing;/no/such/folder"},
        {"too slow", "sleep 5; printf 'rompath roms\\n'", "MAME"},
    };
    for (const Case &c : cases) {
        write_script(mame_, "case \"$1\" in\n-showconfig) " + c.showconfig + " ;;\nesac\n");
        for (const char *entry : {"ROM 校验：只校验有变动的文件", "ROM 校验：全部重新校验"}) {
            messages.clear();
            ASSERT_NO_FATAL_FAILURE(trigger(entry));
            ASSERT_EQ(messages.size(), 1) << c.what;
            EXPECT_TRUE(messages.last().startsWith(QStringLiteral("ROM 校验没有运行，之前的校验结果保持不变：")))
                << c.what << qPrintable(messages.last());
            EXPECT_TRUE(messages.last().contains(QString::fromUtf8(c.said))) << c.what << qPrintable(messages.last());
            EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"}) << c.what;
            EXPECT_TRUE(top_rows(index_->tree()).contains(QStringLiteral("校验：有问题 (1)"))) << c.what;
            EXPECT_EQ(read_all(results), kept_before) << c.what;
        }
    }
    set_mame_query_time_limit(mame_query_timeout_ms);
}

// Closing the main window while an audit runs is not refused without a
// word: a box says what runs and offers to stop it. "Go on" leaves the
// audit running; "Stop" cancels it (the results before stay), and the
// window is still there to close.
TEST_F(AuditFromMenu, ClosingTheWindowDuringAnAuditOffersToStopIt)
{
    save_records(ListKind::Mame);
    build();
    root_->resize(600, 400);
    root_->show();
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    const QByteArray kept_before = read_all(filepath::cache_audit_results(ListKind::Mame));
    QFile::remove(filepath::cache_audit(ListKind::Mame));
    ASSERT_NO_FATAL_FAILURE(forget_records());
    write_file("slow", "");
    // The orderly exit would close the window through this.
    int exits = 0;
    const std::function<void()> close_window = misc_funcs().close_top_level_window;
    misc_funcs().close_top_level_window = [&exits] { ++exits; };

    QStringList box_texts;
    bool still_running_after_go_on = false;
    QElapsedTimer timer;
    timer.start();
    const bool seen = while_shown(
        "busy_bar",
        [&](QWidget *) {
            // The window manager's close button, twice: one box.
            root_->close();
            root_->close();
            QTRY_VERIFY_WITH_TIMEOUT(visible_window("job_running_box"), 5000);
            auto *box = qobject_cast<QMessageBox *>(visible_window("job_running_box"));
            ASSERT_TRUE(box);
            int boxes = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                boxes += w->objectName() == QLatin1String("job_running_box") && w->isVisible();
            EXPECT_EQ(boxes, 1);
            box_texts << box->text();
            const auto button = [&box](const char *text) {
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QString::fromUtf8(text))
                        return b;
                return static_cast<QAbstractButton *>(nullptr);
            };
            ASSERT_TRUE(button("继续") && button("停止"));
            // Clicked as the user clicks, through the wait's input block.
            QTest::mouseClick(button("继续"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!visible_window("job_running_box"), 5000);
            QWidget *bar = root_->findChild<QWidget *>(QStringLiteral("busy_bar"));
            still_running_after_go_on = bar && bar->isVisible();
            root_->close();
            QTRY_VERIFY_WITH_TIMEOUT(visible_window("job_running_box"), 5000);
            box = qobject_cast<QMessageBox *>(visible_window("job_running_box"));
            ASSERT_TRUE(box && button("停止"));
            QTest::mouseClick(button("停止"), Qt::LeftButton);
        },
        [this] { trigger("ROM 校验：全部重新校验"); },
        [](QWidget *bar) { return static_cast<Busy_Bar *>(bar)->text().contains(QStringLiteral("重新读取列表")); });
    misc_funcs().close_top_level_window = close_window;
    ASSERT_TRUE(seen);
    EXPECT_LT(timer.elapsed(), 15000) << "MAME was waited for to its end";
    ASSERT_EQ(box_texts.size(), 1);
    EXPECT_TRUE(box_texts[0].contains(QStringLiteral("正在进行：ROM 校验"))) << qPrintable(box_texts[0]);
    EXPECT_TRUE(still_running_after_go_on);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(root_->isVisible());
    EXPECT_EQ(messages, QStringList{"ROM 校验已取消，之前的校验结果保持不变"});
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Bad), QStringList{"sf2"});
    EXPECT_EQ(read_all(filepath::cache_audit_results(ListKind::Mame)), kept_before);
}

TEST_F(AuditFromMenu, SoftwareListProgramAuditsItsItems)
{
    save_records(ListKind::SoftwareList);
    build(ListKind::SoftwareList);
    ASSERT_NO_FATAL_FAILURE(trigger("ROM 校验：全部重新校验"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::Good), QStringList{"nes smb"});
    EXPECT_EQ(rom_audit_state().ids(AuditVerdict::NotFound), QStringList{"nes zelda"});
    EXPECT_TRUE(top_rows(index_->tree()).contains(QStringLiteral("校验：未找到 (1)")));
    EXPECT_TRUE(status_of("nes zelda").startsWith(QStringLiteral("nes zelda | 校验：未找到")));
    const QString report = report_of("nes zelda");
    EXPECT_TRUE(report.contains(QStringLiteral("nes:zelda"))) << qPrintable(report);
}

} // namespace
