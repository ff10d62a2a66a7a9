/*
 * A sample history.xml and damaged or reshaped copies of it are searched by a scan from the top
 * and through indexes of byte positions. For a repeated name the scan gives the first entry and
 * the index the last. The first entry is indexed at 0 and a later one just after the line end that
 * follows its predecessor, which is why line breaks, edits and file size each have a test. Reading
 * by position also checks the id, so an outdated position gives nothing instead of another entry's
 * text.
 */
#include "extradata/extra_read_history_xml.h"
#include "tests/qt_printers.h"
#include "tests/xml_test_support.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;
namespace hx = vexa::extra_read_history_xml;

namespace {

// The sample holds an entry with both machines and software, two entries for pacman, one without a
// text, and one whose text contains a child element. The counts and texts expected below depend on
// it.
const QByteArray history_xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<history version="2.51" date="2022-12-28">
	<entry>
		<systems>
			<system name="sf2" />
			<system name="sf2ce" />
		</systems>
		<software>
			<item list="snes" name="sf2" />
		</software>
		<text>Street Fighter II &amp; its
second line</text>
	</entry>
	<entry>
		<systems><system name="pacman" /></systems>
		<text>First Pac-Man entry.</text>
	</entry>
	<entry>
		<!-- a comment inside the entry -->
		<systems><system name="pacman" /></systems>
		<text>Second Pac-Man entry.</text>
	</entry>
	<entry>
		<systems><system name="notext" /></systems>
	</entry>
	<entry>
		<software><item list="nes" name="smb" /><item list="nes" name="smb3" /></software>
		<text>Before the child<b>bold</b> and after.</text>
	</entry>
</history>
)";

// The kind decides which index is asked and how the id is written: a plain name for machines,
// list, space and name for software.
struct Xml_case
{
    ListKind kind;
    const char *id;
    std::optional<QString> by_scan;
    std::optional<QString> by_index;
};

void expect_entries(const QString &path, const std::vector<Xml_case> &cases)
{
    // One call gives both indexes, and each case picks its own by kind.
    const std::optional<hx::History_xml_index> both = hx::get_both_indexes(path);
    ASSERT_TRUE(both);
    for (const Xml_case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(hx::getinfo(path, id, c.kind), c.by_scan);
        const DocumentIndex &index = c.kind == ListKind::Mame ? both->machines : both->software;
        std::optional<QString> through_index;
        // Without this check a missing name would give position 0, which is where the first entry
        // is indexed.
        if (index.contains(id))
            through_index = hx::getinfo_by_index(path, id, index.value(id), c.kind);
        EXPECT_EQ(through_index, c.by_index);
    }
}

// notext expects an empty string, not nullopt: the entry exists but has no text. "nes smb3" ends
// at the child element, so "bold" and what follows are left out. Names are matched with their
// case, and a software name without its list finds nothing.
const std::vector<Xml_case> cases = {
    {ListKind::Mame, "sf2", "Street Fighter II & its\nsecond line", "Street Fighter II & its\nsecond line"},
    {ListKind::Mame, "sf2ce", "Street Fighter II & its\nsecond line", "Street Fighter II & its\nsecond line"},
    {ListKind::SoftwareList, "snes sf2", "Street Fighter II & its\nsecond line", "Street Fighter II & its\nsecond line"},
    {ListKind::Mame, "pacman", "First Pac-Man entry.", "Second Pac-Man entry."},
    {ListKind::Mame, "notext", "", ""},
    {ListKind::SoftwareList, "nes smb3", "Before the child", "Before the child"},
    {ListKind::SoftwareList, "sf2", std::nullopt, std::nullopt},
    {ListKind::Mame, "smb", std::nullopt, std::nullopt},
    {ListKind::Mame, "SF2", std::nullopt, std::nullopt},
    {ListKind::Mame, "", std::nullopt, std::nullopt},
};

TEST(ExtraHistoryXml, ScanAndIndexFindTheirEntries)
{
    QTemporaryDir dir;
    const QString path = write_temp(dir, "history.xml", history_xml);
    expect_entries(path, cases);
    const hx::History_xml_index both = hx::get_both_indexes(path).value();
    // pacman has two entries but one key, so the machines are sf2, sf2ce, pacman and notext. The
    // software keys are "snes sf2", "nes smb" and "nes smb3".
    EXPECT_EQ(both.machines.value("sf2"), 0);
    EXPECT_EQ(both.machines.keys().size(), 4);
    EXPECT_EQ(both.software.keys().size(), 3);
}

TEST(ExtraHistoryXml, APositionOnAnotherEntryGivesNothing)
{
    QTemporaryDir dir;
    const QString path = write_temp(dir, "history.xml", history_xml);
    const DocumentIndex index = hx::get_index(path, ListKind::Mame).value();
    // The file gets a longer first text; pacman's old position now falls
    // on another entry or inside one.
    QByteArray edited = history_xml;
    // This adds 48 bytes inside the first entry, so the old positions behind it are 48 bytes too
    // low, while the first entry keeps its position 0.
    edited.replace("second line", "second line, and a third one that moves everything after it");
    write_temp(dir, "history.xml", edited);
    EXPECT_FALSE(hx::getinfo_by_index(path, "pacman", index.value("pacman"), ListKind::Mame));
    EXPECT_FALSE(hx::getinfo_by_index(path, "notext", index.value("notext"), ListKind::Mame));
    EXPECT_EQ(hx::getinfo_by_index(path, "sf2", 0, ListKind::Mame), QString("Street Fighter II & its\nsecond line, and a third one that moves everything after it"));
    // One position lies past the end of the file, the next one inside the XML declaration.
    EXPECT_FALSE(hx::getinfo_by_index(path, "sf2", edited.size() + 10, ListKind::Mame));
    EXPECT_FALSE(hx::getinfo_by_index(path, "pacman", 5, ListKind::Mame));
}

TEST(ExtraHistoryXml, BrokenFiles)
{
    QTemporaryDir dir;
    // A parse error ends a scan with what it found before; the index of a
    // file that cannot be parsed is not built.
    const QByteArray malformed = QByteArray(history_xml).replace("<text>First Pac-Man entry.</text>", "<text>First</txet>");
    // The cut falls in the middle of a text. In both damaged files the fault comes after the sf2
    // entry and before notext, so a scan can still find the first but not the second.
    const QByteArray truncated = history_xml.left(history_xml.indexOf("Second Pac-Man"));
    for (const QByteArray &bytes : {malformed, truncated}) {
        const QString path = write_temp(dir, "broken.xml", bytes);
        EXPECT_EQ(hx::getinfo(path, "sf2", ListKind::Mame), QString("Street Fighter II & its\nsecond line"));
        EXPECT_FALSE(hx::getinfo(path, "notext", ListKind::Mame));
        QString error;
        // The index is refused as a whole, although sf2 could have been recorded before the fault,
        // and the reason is reported through the last argument.
        EXPECT_FALSE(hx::get_index(path, ListKind::Mame, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // A system without its name ends the search.
    const QString nameless = write_temp(dir, "nameless.xml",
                                        "<h><entry><systems><system/></systems><text>A</text></entry>"
                                        "<entry><systems><system name=\"b\"/></systems><text>B</text></entry></h>");
    // b has a complete entry of its own, but the scan meets the nameless system first.
    EXPECT_FALSE(hx::getinfo(nameless, "b", ListKind::Mame));
    // The last sample needs its length given, since it starts with a zero byte that would
    // otherwise end the string.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not xml"), QByteArray("\x00\x01\xff", 3)}) {
        const QString path = write_temp(dir, "garbage.xml", bytes);
        EXPECT_FALSE(hx::getinfo(path, "sf2", ListKind::Mame));
        EXPECT_FALSE(hx::get_index(path, ListKind::Mame));
    }
    EXPECT_FALSE(hx::getinfo(dir.filePath("missing.xml"), "sf2", ListKind::Mame));
    EXPECT_FALSE(hx::get_index(dir.filePath("missing.xml"), ListKind::Mame));
}

// Without line breaks every entry after the first starts "after the line"
// of its predecessor, which is the end of the file: only the first entry
// is found through the index, and none shows another's text.
TEST(ExtraHistoryXml, AFileWithoutLineBreaks)
{
    QTemporaryDir dir;
    QByteArray one_line = history_xml;
    // The line break inside the first text becomes a space as well, hence "its second line" in the
    // expected text.
    one_line.replace("\n", " ").replace("\t", "");
    const QString path = write_temp(dir, "one_line.xml", one_line);
    const DocumentIndex index = hx::get_index(path, ListKind::Mame).value();
    EXPECT_EQ(index.value("sf2"), 0);
    EXPECT_EQ(index.value("pacman"), one_line.size());
    EXPECT_EQ(hx::getinfo_by_index(path, "sf2", 0, ListKind::Mame), QString("Street Fighter II & its second line"));
    EXPECT_FALSE(hx::getinfo_by_index(path, "pacman", index.value("pacman"), ListKind::Mame));
    // The scan does not depend on line ends and still finds the entry.
    EXPECT_EQ(hx::getinfo(path, "pacman", ListKind::Mame), QString("First Pac-Man entry."));
}

// Entries far apart in a large file: the line end after an entry may lie
// in the next chunk the reader takes.
TEST(ExtraHistoryXml, IndexOfALargeFile)
{
    QTemporaryDir dir;
    QByteArray big = "<?xml version=\"1.0\"?>\n<history>\n";
    const QByteArray filler(4000, 'x');
    // Makes 2000 entries of a little over 4000 bytes each, about 8 MB in all. Each text starts
    // with the entry's own number, so a text from the wrong entry would show.
    for (int i = 0; i < 2000; ++i) {
        big += "\t<entry>\n\t\t<systems><system name=\"m" + QByteArray::number(i) + "\"/></systems>\n\t\t<text>"
               + QByteArray::number(i) + filler + "</text>\n\t</entry>";
        // The line end follows the closing tag directly in every third entry and after three
        // blanks in the others, so the search for it must get past blanks.
        big += (i % 3 == 0) ? "\n" : "   \n";
    }
    big += "</history>\n";
    const QString path = write_temp(dir, "big.xml", big);
    const DocumentIndex index = hx::get_index(path, ListKind::Mame).value();
    // The names m0 to m1999 are all different, so none may be lost or merged.
    ASSERT_EQ(index.size(), 2000);
    for (int i : {0, 1, 261, 262, 263, 1024, 1999}) {
        SCOPED_TRACE(i);
        const QString id = QStringLiteral("m%1").arg(i);
        EXPECT_EQ(hx::getinfo_by_index(path, id, index.value(id), ListKind::Mame), QString::number(i) + QString(filler));
    }
    // The scan has to read through the whole file to reach the last entry.
    EXPECT_EQ(hx::getinfo(path, "m1999", ListKind::Mame), QString::number(1999) + QString(filler));
}

} // namespace
