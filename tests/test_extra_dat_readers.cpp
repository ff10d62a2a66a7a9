/*
 * Small .dat files are written to a temporary folder and read back, and the results are compared
 * with fixed tables. An entry can be reached in two ways: a scan of the text from the top, or an
 * index that maps names to byte positions, followed by a read at one position. The by-index
 * readers take the id along with the position and give nothing when the header found there does
 * not carry that id, so a position alone never decides the answer. Other tests call the header
 * patterns, the symbol replacement and the line reader directly, and the last ones feed in
 * damaged, missing and oversized input.
 */
#include "extradata/extra_command.h"
#include "extradata/extra_command_english.h"
#include "extradata/extra_command_symbols.h"
#include "extradata/extra_dat_entry.h"
#include "extradata/extra_gameinit_dat.h"
#include "extradata/extra_history_dat.h"
#include "extradata/extra_line_reader.h"
#include "extradata/extra_mameinfo_dat.h"
#include "tests/qt_printers.h"
#include "tests/xml_test_support.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;

namespace {

// Joins the lines into one text for comparison. A missing result stays nullopt instead of becoming
// an empty string, so the tables can tell "no such entry" from "an entry without text".
std::optional<QString> joined(const std::optional<QStringList> &lines)
{
    if (!lines)
        return std::nullopt;
    return lines->join(QString());
}

// The sample packs the awkward cases together: a trailing comma that leaves an empty name after
// sf2hf, a comment and an empty line inside a text, two entries for pacman, an entry with $mame in
// place of $bio, and blanks around a comma. history_cases relies on these, and the stale-position
// test searches for exact pieces of the text, so a change here must be carried over to both.
const QByteArray history_dat = "# history.dat for the tests\n"
                               "$info=sf2,sf2ce,sf2hf,\n"
                               "$bio\n"
                               "Street Fighter II (c) 1991 Capcom.\n"
                               "# a comment inside the entry\n"
                               "\n"
                               "Six buttons.\n"
                               "$end\n"
                               "\n"
                               "$info=pacman\n"
                               "$bio\n"
                               "First Pac-Man entry.\n"
                               "$end\n"
                               "$info=pacman\n"
                               "$bio\n"
                               "Second Pac-Man entry.\n"
                               "$end\n"
                               "$info=nobio\n"
                               "$mame\n"
                               "not a history text\n"
                               "$end\n"
                               "$info=galaga , mslug  \n"
                               "$bio\n"
                               "Last entry.\n"
                               "$end\n";

// One id and what each way of looking must return for it; nullopt means that nothing is found.
struct Dat_case
{
    const char *id;
    std::optional<QString> by_scan;
    std::optional<QString> by_index;
};

// Both ways of finding an entry, from one table: the scan takes the first
// entry and compares names as written; the index takes the last entry and
// trims names.
void expect_history_dat(const QString &path, const std::vector<Dat_case> &cases)
{
    const std::optional<DocumentIndex> index = extra_history_dat::get_index(path, ListKind::Mame);
    // A failed ASSERT leaves this helper but not the test that called it. It has to stand before
    // the first use of the index.
    ASSERT_TRUE(index);
    for (const Dat_case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name(path, id, ListKind::Mame)), c.by_scan);
        std::optional<QString> through_index;
        // The name is checked first because value() on a missing key returns a default position,
        // which cannot be told from a real one.
        if (index->contains(id))
            through_index = joined(
                extra_history_dat::get_content_by_file_name_by_index(path, id, index->value(id), ListKind::Mame));
        EXPECT_EQ(through_index, c.by_index);
    }
}

// The last header shows why the columns differ. "$info=galaga , mslug  " loses its trailing blanks
// and is cut at the comma into "galaga " and " mslug". The scan finds "galaga " with its blank,
// but neither "galaga" nor "mslug"; the index holds both trimmed names and not the one with the
// blank. nobio gives nothing because its entry has no $bio block, and the empty id gives nothing
// although a trailing comma leaves an empty name.
const std::vector<Dat_case> history_cases = {
    {"sf2", "Street Fighter II (c) 1991 Capcom.\n\nSix buttons.\n", "Street Fighter II (c) 1991 Capcom.\n\nSix buttons.\n"},
    {"sf2ce", "Street Fighter II (c) 1991 Capcom.\n\nSix buttons.\n", "Street Fighter II (c) 1991 Capcom.\n\nSix buttons.\n"},
    {"sf2hf", "Street Fighter II (c) 1991 Capcom.\n\nSix buttons.\n", "Street Fighter II (c) 1991 Capcom.\n\nSix buttons.\n"},
    {"pacman", "First Pac-Man entry.\n", "Second Pac-Man entry.\n"},
    {"nobio", std::nullopt, std::nullopt},
    {"galaga ", "Last entry.\n", std::nullopt},
    {"galaga", std::nullopt, "Last entry.\n"},
    {"mslug", std::nullopt, "Last entry.\n"},
    {"", std::nullopt, std::nullopt},
    {"missing", std::nullopt, std::nullopt},
};

TEST(ExtraHistoryDat, ScanAndIndexFindTheirEntries)
{
    QTemporaryDir dir;
    expect_history_dat(write_temp(dir, "history.dat", history_dat), history_cases);
}

TEST(ExtraHistoryDat, LineEndsAndByteOrderMarkDoNotChangeTheText)
{
    QTemporaryDir dir;
    QByteArray crlf = history_dat;
    // The expected texts keep their plain "\n", so the CR must be gone from the returned lines and
    // not just from headers and markers.
    crlf.replace("\n", "\r\n");
    expect_history_dat(write_temp(dir, "crlf.dat", crlf), history_cases);
    // The mark puts three bytes in front of the first line, so the entries start three bytes later
    // than in the plain file. The index and the read by position must both count them.
    expect_history_dat(write_temp(dir, "bom.dat", "\xEF\xBB\xBF" + history_dat), history_cases);
    QByteArray cr_only = history_dat;
    cr_only.replace("\n", "\r");
    // A scan reads lone CR line ends as line ends; the index sees one line.
    const QString path = write_temp(dir, "cr.dat", cr_only);
    // The line end in the result is "\n", although the file has none.
    EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name(path, "pacman", ListKind::Mame)),
              QString("First Pac-Man entry.\n"));
    const std::optional<DocumentIndex> index = extra_history_dat::get_index(path, ListKind::Mame);
    // An index is still built. To it the whole file is a single line starting with "#", so there
    // is no header to record.
    ASSERT_TRUE(index);
    EXPECT_FALSE(index->contains("pacman"));
}

// After the file changed, an old position either still leads to the
// entry of its id or gives nothing: never the text of another entry.
TEST(ExtraHistoryDat, AStalePositionNeverGivesAnotherEntry)
{
    QTemporaryDir dir;
    const QString path = write_temp(dir, "history.dat", history_dat);
    const DocumentIndex old_index = extra_history_dat::get_index(path, ListKind::Mame).value();
    // Each edit disturbs the old positions differently. The longer text moves everything behind it
    // by 31 bytes but leaves the sf2 header in place; the new entry in front moves all old entries
    // by 39 bytes; the cut removes the first entry, so that pacman starts the file; the rename
    // keeps the second pacman header at its position but gives it another name.
    const QByteArray edits[] = {
        QByteArray(history_dat).replace("Six buttons.\n", "Six buttons, and a longer text than before.\n"),
        "$info=new\n$bio\nA new first entry.\n$end\n" + history_dat,
        history_dat.mid(history_dat.indexOf("$info=pacman")),
        QByteArray(history_dat).replace("$info=pacman\n$bio\nSecond", "$info=puckman\n$bio\nSecond"),
    };
    for (const QByteArray &edited : edits) {
        write_temp(dir, "history.dat", edited);
        const DocumentIndex new_index = extra_history_dat::get_index(path, ListKind::Mame).value();
        // Goes through the names known before the edit, each with its old position, against the
        // changed file.
        for (auto it = old_index.constBegin(); it != old_index.constEnd(); ++it) {
            SCOPED_TRACE(it.key().toStdString() + " in\n" + edited.toStdString());
            const auto stale = extra_history_dat::get_content_by_file_name_by_index(path, it.key(), *it, ListKind::Mame);
            if (!stale)
                continue;
            // Some text came back, so the id must still have an entry in the edited file.
            ASSERT_TRUE(new_index.contains(it.key()));
            // The comparison is with what a fresh position gives, not with the text from before
            // the edit: sf2 keeps its position under the first edit but then has the longer text.
            EXPECT_EQ(stale, extra_history_dat::get_content_by_file_name_by_index(path, it.key(), new_index.value(it.key()),
                                                                                 ListKind::Mame));
        }
    }
    // The renamed entry's old position now starts an entry of another name.
    EXPECT_FALSE(extra_history_dat::get_content_by_file_name_by_index(path, "pacman", old_index.value("pacman"),
                                                                      ListKind::Mame));
    // sf2 is still in the file at this point, so these two refusals rest on the position alone:
    // one lies far past the end (1 << 20 is 1048576), the other is negative.
    EXPECT_FALSE(extra_history_dat::get_content_by_file_name_by_index(path, "sf2", 1 << 20, ListKind::Mame));
    EXPECT_FALSE(extra_history_dat::get_content_by_file_name_by_index(path, "sf2", -1, ListKind::Mame));
}

// Plain ASCII headers and headers with other characters are cut into
// names by two paths; both must agree on blanks around the header and
// the names, and on what is no header at all.
TEST(ExtraHistoryDat, IndexNamesOfAsciiAndNonAsciiHeadersAlike)
{
    QTemporaryDir dir;
    // The bytes E3 80 80 are U+3000, the ideographic space, in UTF-8. Before "$info=wide" it is a
    // blank to be passed over; after the equals sign, before "ideo", it spoils the header just as
    // the plain space before "spaced" does.
    const QString path = write_temp(dir, "mixed.dat",
                                    "  $info=sf2 ,\tsf2ce \n$bio\nA.\n$end\n"
                                    "\t$info=d\xC3\xBCmmy , sf2hf\n$bio\nB.\n$end\n"
                                    "\xE3\x80\x80$info=wide\n$bio\nC.\n$end\n"
                                    "$info= spaced\n$bio\nD.\n$end\n"
                                    "$info=\xE3\x80\x80ideo\n$bio\nE.\n$end\n"
                                    "$info=\n$bio\nF.\n$end\n");
    const DocumentIndex index = extra_history_dat::get_index(path, ListKind::Mame).value();
    // The whole set is compared, so a name too many fails like a missing one: "spaced", "ideo" and
    // an empty name must not turn up.
    EXPECT_EQ(QSet<QString>(index.keyBegin(), index.keyEnd()),
              (QSet<QString>{"sf2", "sf2ce", QString::fromUtf8("d\xC3\xBCmmy"), "sf2hf", "wide"}));
    // Both look-ups use the second name of a header, which must lead to the start of the same
    // entry as the first name.
    EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name_by_index(path, "sf2ce", index.value("sf2ce"),
                                                                         ListKind::Mame)),
              QString("A.\n"));
    EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name_by_index(path, "sf2hf", index.value("sf2hf"),
                                                                         ListKind::Mame)),
              QString("B.\n"));
}

// A software id is the list, one space and the name, as in "nes smb"; the list comes from the
// header's key and the name from behind the equals sign.
TEST(ExtraHistoryDat, SoftwareEntriesByListAndName)
{
    QTemporaryDir dir;
    // The Mario entry has two header lines in a row, one for each list, and a single text. smw
    // must be found although its line is not the first of the entry.
    const QString path = write_temp(dir, "history.dat",
                                    "$info=smb\n$bio\nThe arcade machine.\n$end\n"
                                    "$nes=smb,smb3\n$snes=smw\n$bio\nA Mario game.\n$end\n"
                                    "$nes=zelda\n$bio\nFirst Zelda.\n$end\n"
                                    "$nes=zelda\n$bio\nSecond Zelda.\n$end\n");
    const DocumentIndex index = extra_history_dat::get_index(path, ListKind::SoftwareList).value();
    // "$info=smb" has the same shape as "$nes=smb", but it must not be taken for a software list
    // called info.
    EXPECT_FALSE(index.contains("info smb"));
    // Repeated entries behave as they do for machines: the scan gives the first Zelda, the index
    // the last. "snes smb" fails because smb stands under nes, and "nes" fails because a list
    // without a name is no id.
    const struct
    {
        const char *id;
        std::optional<QString> by_scan;
        std::optional<QString> by_index;
    } cases[] = {
        {"nes smb", "A Mario game.\n", "A Mario game.\n"},
        {"nes smb3", "A Mario game.\n", "A Mario game.\n"},
        {"snes smw", "A Mario game.\n", "A Mario game.\n"},
        {"nes zelda", "First Zelda.\n", "Second Zelda.\n"},
        {"snes smb", std::nullopt, std::nullopt},
        {"nes", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name(path, id, ListKind::SoftwareList)), c.by_scan);
        std::optional<QString> through_index;
        if (index.contains(id))
            through_index = joined(extra_history_dat::get_content_by_file_name_by_index(path, id, index.value(id),
                                                                                       ListKind::SoftwareList));
        EXPECT_EQ(through_index, c.by_index);
    }
}

TEST(ExtraMameinfoDat, MachineAndSourceFileEntries)
{
    QTemporaryDir dir;
    // The text of a machine stands under $mame and that of a source file under $drv. The second
    // entry has indented markers, which must work like those at the line start; $story is neither
    // of the two, so norev has no text.
    const QString path = write_temp(dir, "mameinfo.dat",
                                    "$info=sf2\n$mame\nGame: Street Fighter II\n$end\n"
                                    "$info=cps1.cpp\n  $drv\nDriver notes\n  $end\n"
                                    "$info=norev\n$story\nnothing\n$end\n");
    const DocumentIndex index = extra_mameinfo_dat::get_index(path).value();
    // One column is enough for both ways, since no name is repeated or has blanks around it. The
    // last key checks that names are compared whole: a folder in front of cps1.cpp is not cut off.
    const struct
    {
        const char *key;
        std::optional<QString> text;
    } cases[] = {
        {"sf2", "Game: Street Fighter II\n"},
        {"cps1.cpp", "Driver notes\n"},
        {"norev", std::nullopt},
        {"capcom/cps1.cpp", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(joined(extra_mameinfo_dat::get_content_by_file_name(path, c.key)), c.text);
        std::optional<QString> through_index;
        if (index.contains(c.key))
            through_index = joined(extra_mameinfo_dat::get_content_by_file_name_by_index(path, c.key, index.value(c.key)));
        EXPECT_EQ(through_index, c.text);
    }
}

TEST(ExtraGameinitDat, TheIndexReadsEveryBlockOfTheEntry)
{
    QTemporaryDir dir;
    const QString path = write_temp(dir, "gameinit.dat",
                                    "$info=sf2\n$mame\nFirst block.\n$end\n$mame\nSecond block.\n$end\n"
                                    "$info=pacman\n$mame\nPac-Man block.\n$end\n");
    // The positions come from the history reader's index. It can serve this file because the
    // entries start with the same $info headers.
    const DocumentIndex index = extra_history_dat::get_index(path, ListKind::Mame).value();
    // The scan stops at the first $end, so the second block is not part of its result.
    EXPECT_EQ(joined(extra_gameinit_dat::get_content_by_file_name(path, "sf2")), QString("First block.\n"));
    // Reading by position goes on past $end to the next $mame block and stops at the next header:
    // "Pac-Man block." does not run into the text of sf2.
    EXPECT_EQ(joined(extra_gameinit_dat::get_content_by_file_name_use_index(path, "sf2", index.value("sf2"))),
              QString("First block.\nSecond block.\n"));
    EXPECT_EQ(joined(extra_gameinit_dat::get_content_by_file_name_use_index(path, "pacman", index.value("pacman"))),
              QString("Pac-Man block.\n"));
    // The position is a real entry start, but the header there names sf2, so asking for pacman
    // gives nothing.
    EXPECT_FALSE(extra_gameinit_dat::get_content_by_file_name_use_index(path, "pacman", index.value("sf2")));
}

TEST(ExtraDatHeaders, HeaderPatterns)
{
    // Blanks after the names are cut off, while a blank or nothing right after "=" makes the line
    // no header. A blank in front is refused here too, although the index accepts indented
    // headers.
    const struct
    {
        const char *line;
        std::optional<QString> names;
    } info[] = {
        {"$info=sf2,sf2ce", "sf2,sf2ce"},
        {"$info=sf2  \t", "sf2"},
        {"$info= sf2", std::nullopt},
        {"$info=", std::nullopt},
        {" $info=sf2", std::nullopt},
        {"$infox=sf2", std::nullopt},
    };
    for (const auto &c : info) {
        SCOPED_TRACE(c.line);
        // The result is a view of this string, so the string needs a name and must live until
        // toString() has made its copy.
        const QString line = QString::fromUtf8(c.line);
        const std::optional<QStringView> names = dat::info_names(line);
        EXPECT_EQ(names ? std::optional<QString>(names->toString()) : std::nullopt, c.names);
    }
    // The line is split at the last "=" that leaves valid names behind it. "$a=b=c" gives the list
    // "a=b" and the name "c"; in "$a=b= " only a blank follows the last "=", so the one before it
    // is used and the names are "b=". A null list marks a line that must be refused.
    const struct
    {
        const char *line;
        const char *list;
        const char *names;
    } software[] = {
        {"$nes=smb,smb3", "nes", "smb,smb3"},
        {"$a=b=c", "a=b", "c"},
        {"$a=b= ", "a", "b="},
        {"$=smb", nullptr, nullptr},
        {"$nes= smb", nullptr, nullptr},
    };
    for (const auto &c : software) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const std::optional<dat::Software_header> header = dat::software_header(line);
        ASSERT_EQ(header.has_value(), c.list != nullptr);
        if (header) {
            EXPECT_EQ(header->list.toString(), QString(c.list));
            EXPECT_EQ(header->names.toString(), QString(c.names));
        }
    }
}

// The first entry holds four blocks, the third of them empty and the fourth with indented markers,
// and one line that lies outside any block.
const QByteArray command_dat = "$info=sf2,sf2ce\n"
                               "$cmd\n"
                               "[Ryu]\n"
                               "_2_3_6_P Hadouken\n"
                               "$end\n"
                               "lines between blocks are not shown\n"
                               "$cmd\n"
                               "[Ken]\n"
                               "@L-punch or ^E\n"
                               "$end\n"
                               "$cmd\n"
                               "$end\n"
                               "   $cmd\n"
                               "indented markers\n"
                               "   $end\n"
                               "$info=pacman\n"
                               "$cmd\n"
                               "Pac-Man moves\n"
                               "$end\n";

TEST(ExtraCommand, SectionsOfAMoveList)
{
    QTemporaryDir dir;
    const QString path = write_temp(dir, "command.dat", command_dat);
    // The keys are block numbers counted from 1. The empty third block leaves no section but still
    // uses up its number, so the indented block is 4 and not 3. The codes are already replaced:
    // "_2_3_6_P" has become "↓↘→拳".
    const extra_command::Move_list expected = {
        {1, {"[Ryu]\n", "↓↘→拳 Hadouken\n"}},
        {2, {"[Ken]\n", "轻拳 or 轻拳\n"}},
        {4, {"indented markers\n"}},
    };
    EXPECT_EQ(extra_command::get_content_by_file_name(path, "sf2ce"), expected);
    const DocumentIndex index = extra_command::get_index(path).value();
    EXPECT_EQ(extra_command::get_content_by_file_name_use_index(path, "sf2", index.value("sf2")), expected);
    // Counting starts again at 1 for each entry.
    EXPECT_EQ(extra_command::get_content_by_file_name_use_index(path, "pacman", index.value("pacman")),
              (extra_command::Move_list{{1, {"Pac-Man moves\n"}}}));
    EXPECT_FALSE(extra_command::get_content_by_file_name_use_index(path, "pacman", index.value("sf2")));
    EXPECT_FALSE(extra_command::get_content_by_file_name(path, "galaga"));
}

TEST(ExtraCommand, SymbolReplacement)
{
    // "_^s" shows that the order of replacement matters: "^s" wins and leaves the underscore
    // alone, although "_^" is a code as well and starts earlier in the line. Unknown codes such as
    // "@qcf", and a lone "_" or "^", stay as they are.
    const struct
    {
        const char *line;
        const char *shown;
    } cases[] = {
        {"_2_3_6_P", "↓↘→拳"},
        {"@L-punch ^E", "轻拳 轻拳"},
        {"_^s", "_Ｓ"},
        {"@qcf", "@qcf"},
        {"codes at the end _", "codes at the end _"},
        {"ends with a code _2", "ends with a code ↓"},
        {"@custom8 @8player @A-button", "自定义⑧ P8 Ａ"},
        {"^", "^"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(extra_command::command_replace({QString::fromUtf8(c.line)}), QStringList{QString::fromUtf8(c.shown)});
    }
    const auto &table = replace_dict();
    // Size and both ends are pinned because the order of the table is part of its meaning. The
    // size comes first, as first() and last() need a table that is not empty.
    ASSERT_EQ(table.size(), 203);
    EXPECT_EQ(table.first().first, QString("@A-button"));
    EXPECT_EQ(table.last().first, QString("_^"));
}

TEST(ExtraCommandEnglish, HeadingsOverEightRulesStartSections)
{
    QTemporaryDir dir;
    // A line in dashes counts as a heading when at least eight rule characters follow on the next
    // line; the seven under "NOT A HEADING" are too few. Here an indented $cmd opens no block,
    // unlike in the other command reader.
    const QString path = write_temp(dir, "command_english.dat",
                                    "$info=sf2\n"
                                    "$cmd\n"
                                    "Street Fighter II\n"
                                    "- SPECIAL MOVES -\n"
                                    "────────\n"
                                    "Hadouken: _2_3_6_P\n"
                                    "- NOT A HEADING -\n"
                                    "───────\n"
                                    "$end\n"
                                    "  $cmd\n"
                                    "indented marker: not a block\n"
                                    "  $end\n"
                                    "$cmd\n"
                                    "- THROWS -\n"
                                    "──────────\n"
                                    "Shoulder throw\n"
                                    "$end\n");
    // Two blocks give three sections. The first block is split before "SPECIAL MOVES"; the second
    // opens with its heading, which must not leave an empty section in front, so "THROWS" is 3.
    const extra_command::Move_list expected = {
        {1, {"Street Fighter II\n"}},
        {2, {"- SPECIAL MOVES -\n", "────────\n", "Hadouken: ↓↘→拳\n", "- NOT A HEADING -\n", "───────\n"}},
        {3, {"- THROWS -\n", "──────────\n", "Shoulder throw\n"}},
    };
    EXPECT_EQ(extra_command_english::get_content_by_file_name(path, "sf2"), expected);
    // The index of the other command reader is used, since both readers find entries by the same
    // headers.
    const DocumentIndex index = extra_command::get_index(path).value();
    EXPECT_EQ(extra_command_english::get_content_by_file_name_use_index(path, "sf2", index.value("sf2")), expected);
    // A heading on the first line does not start a second section.
    EXPECT_EQ(extra_command_english::command_format_2({"- A -\n", "────────\n", "x\n"}).keys(), QList<int>{1});
}

// Broken or hostile files give the empty result, never a crash or a hang.
TEST(ExtraDatBadInput, EveryBrokenFileGivesNothingOrWhatItHolds)
{
    QTemporaryDir dir;
    QByteArray garbage(1 << 20, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    // Without $end the text runs to the end of the file. A byte that is not UTF-8 becomes U+FFFD,
    // written here as EF BF BD, and the rest of its line is kept.
    const struct
    {
        const char *what;
        QByteArray bytes;
        std::optional<QString> sf2;
    } cases[] = {
        {"binary garbage", garbage, std::nullopt},
        {"no $end", "$info=sf2\n$bio\nText without end.\n", "Text without end.\n"},
        {"invalid UTF-8", "$info=sf2\n$bio\nbad \xff byte\n$end\n", "bad \xEF\xBF\xBD byte\n"},
        {"empty file", QByteArray(), std::nullopt},
        {"only a header", "$info=sf2", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write_temp(dir, "bad.dat", c.bytes);
        EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name(path, "sf2", ListKind::Mame)), c.sf2);
        const std::optional<DocumentIndex> index = extra_history_dat::get_index(path, ListKind::Mame);
        // An empty file or one full of garbage still has an index, just one without sf2. A missing
        // index is kept for files that cannot be read, as checked after the loop.
        ASSERT_TRUE(index);
        // A header without a text may or may not be indexed; if it is, reading it must agree with
        // the scan.
        if (index->contains("sf2"))
            EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name_by_index(path, "sf2", index->value("sf2"),
                                                                                  ListKind::Mame)),
                      c.sf2);
        EXPECT_FALSE(extra_command::get_content_by_file_name(path, "sf2ce"));
    }
    // A missing file and a folder in place of a file give nullopt, not an empty index.
    EXPECT_FALSE(extra_history_dat::get_index(dir.filePath("missing.dat"), ListKind::Mame));
    EXPECT_FALSE(extra_history_dat::get_content_by_file_name(dir.filePath("missing.dat"), "sf2", ListKind::Mame));
    EXPECT_FALSE(extra_history_dat::get_index(dir.path(), ListKind::Mame));
}

TEST(ExtraDatBadInput, LongHeaderAndLineWithoutEnd)
{
    QTemporaryDir dir;
    // A header of a megabyte is still a header.
    QByteArray names;
    // The current size is used as the number, so the names differ: clone0, clone7, clone14 and so
    // on. sf2 comes after all of them, and a header cut short anywhere would lose it.
    while (names.size() < (1 << 20))
        names += "clone" + QByteArray::number(names.size()) + ",";
    const QString path = write_temp(dir, "long.dat", "$info=" + names + "sf2\n$bio\nFound.\n$end\n");
    EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name(path, "sf2", ListKind::Mame)), QString("Found.\n"));
    const DocumentIndex index = extra_history_dat::get_index(path, ListKind::Mame).value();
    EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name_by_index(path, "sf2", index.value("sf2"),
                                                                          ListKind::Mame)),
              QString("Found.\n"));

    // A line longer than any real one is passed over, not held.
    QByteArray huge(Dat_line_reader::max_line_bytes + 3 * Dat_line_reader::chunk_size, 'x');
    // The overlong line stands once inside a text and once as a header at the end of the file,
    // with no line end after it.
    const QString big = write_temp(dir, "big.dat", "$info=sf2\n$bio\n" + huge + "\nAfter.\n$end\n$info=" + huge);
    // Only the overlong line is dropped; reading picks up again at the next line of the same
    // entry.
    EXPECT_EQ(joined(extra_history_dat::get_content_by_file_name(big, "sf2", ListKind::Mame)), QString("After.\n"));
    const DocumentIndex big_index = extra_history_dat::get_index(big, ListKind::Mame).value();
    EXPECT_EQ(big_index.keys(), QStringList{"sf2"});
}

TEST(ExtraLineReader, LinesAndPositions)
{
    QTemporaryDir dir;
    // The literal is split after the mark because "a" is a hex digit and would otherwise be read
    // as part of the \xBF escape.
    const QString path = write_temp(dir, "lines.txt", "\xEF\xBB\xBF" "a\r\nbb\rc\n\nlast");
    const struct
    {
        // Positions are byte offsets in the file, with the mark counted: "a" is at 3, its CR and
        // LF at 4 and 5, "bb" at 6. Lf mode drops the CR of a CRLF but keeps a lone one inside the
        // line; Universal mode ends the line there, so "c" starts at 9.
        Dat_line_reader::Line_ends mode;
        QList<QPair<QByteArray, qint64>> lines;
    } cases[] = {
        {Dat_line_reader::Line_ends::Lf, {{"a", 3}, {"bb\rc", 6}, {"", 11}, {"last", 12}}},
        {Dat_line_reader::Line_ends::Universal, {{"a", 3}, {"bb", 6}, {"c", 9}, {"", 11}, {"last", 12}}},
    };
    for (const auto &c : cases) {
        Dat_line_reader reader(c.mode);
        ASSERT_TRUE(reader.open(path));
        QList<QPair<QByteArray, qint64>> got;
        Dat_line_reader::Line line;
        // The bytes are a view, so they are copied before the next call.
        while (reader.next(line))
            got.append({line.bytes.toByteArray(), line.start});
        EXPECT_EQ(got, c.lines);
    }
    Dat_line_reader reader;
    // Opening at 6 starts with the line "bb\rc", which also shows that the default mode is Lf.
    EXPECT_TRUE(reader.open(path, 6));
    Dat_line_reader::Line line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.bytes.toByteArray(), QByteArray("bb\rc"));
    // The file is 16 bytes long; a start beyond its end makes open() fail.
    EXPECT_FALSE(reader.open(path, 1000));
}

} // namespace
