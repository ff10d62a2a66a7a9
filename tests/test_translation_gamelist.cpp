/*
 * Checks how a translation text file becomes a table from id to name, and how that table is merged
 * into rows of machine data. The parsing tests write raw bytes to a temporary file and pass its
 * path to read_translation_file. The merging tests build a small MachineDict, call add_translation
 * on it and then look at the rows, the column names and the text pool.
 */
#include "core/translation_gamelist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vexa;
using translation_gamelist::add_translation;
using translation_gamelist::read_translation_file;
using Table = QHash<QString, QString>;

namespace {

// The bytes reach the disk unchanged, because without QIODevice::Text no line ending is converted;
// the "\r\n" case depends on that. A second call for the same folder replaces the first file.
QString write_file(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("translation.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

struct ParseCase
{
    const char *name;
    QByteArray bytes;
    // Empty means that the file was read but no line was usable. A file that cannot be read gives
    // no table at all.
    Table expected;
};

// gtest calls this to print a parameter, so a failure shows the case name instead of its raw
// bytes.
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

class GameNameFileParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(GameNameFileParse, ReadsTheTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ParseCase &c = GetParam();
    const auto table = read_translation_file(write_file(dir, c.bytes));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table, c.expected);
}

QString u8(const char *text) { return QString::fromUtf8(text); }

// The name is the text between the first and the second tab, so "sf2\t\tName" has an empty name
// and is dropped. Ids are trimmed and lowered but keep inner blanks: " NES  SMB" becomes "nes
// smb". The lambda at the end builds the test names, for which gtest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameNameFileParse,
    testing::Values(
        ParseCase{"UpperCaseIdWithBlanks", "  SF2 \t Street Fighter II \n", {{"sf2", "Street Fighter II"}}},
        ParseCase{"SecondTabIgnored", "sf2\tName\tnote\tmore\n", {{"sf2", "Name"}}},
        ParseCase{"NoTabSkipped", "sf2 Name\npacman\tPac\n", {{"pacman", "Pac"}}},
        ParseCase{"LaterLineWins", "sf2\tFirst\nSF2\tSecond\n", {{"sf2", "Second"}}},
        ParseCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFsf2\tName\r\nmk\tMortal\r\n",
                  {{"sf2", "Name"}, {"mk", "Mortal"}}},
        ParseCase{"InvalidBytesEscaped", "sf2\tNa\xFFme\n", {{"sf2", "Na\\xffme"}}},
        ParseCase{"OutsideBasicPlaneKept", "sf2\t\xF0\x9F\x98\x80 \xE8\xA1\x97\xE9\x9C\xB8\n",
                  {{"sf2", u8("\xF0\x9F\x98\x80 \xE8\xA1\x97\xE9\x9C\xB8")}}},
        ParseCase{"SoftwareListIdWithBlank", " NES  SMB\tSuper Mario Bros.\n", {{"nes  smb", "Super Mario Bros."}}},
        ParseCase{"EmptyNameBetweenTabsSkipped", "sf2\t\tName\nmk\t   \tMortal\n", {}},
        ParseCase{"BlankLinesAndEmptyIdSkipped", "\n   \n \t Name\n", {}}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(GameNameFileRead, MissingFileGivesNoTable)
{
    QTemporaryDir dir;
    EXPECT_FALSE(read_translation_file(dir.filePath(QStringLiteral("none.txt"))).has_value());
    // A folder is not a readable file either.
    EXPECT_FALSE(read_translation_file(dir.path()).has_value());
}

TEST(GameNameFileRead, NamedEncodingIsStrict)
{
    QTemporaryDir dir;
    // "街机" in GBK.
    const QString path = write_file(dir, "sf2\t\xBD\xD6\xBB\xFA\n");
    const auto gbk = read_translation_file(path, QStringLiteral("gbk"));
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(gbk->value(QStringLiteral("sf2")), u8("\xE8\xA1\x97\xE6\x9C\xBA"));
    // The same bytes are not UTF-8: escaped by default, refused when named.
    EXPECT_TRUE(read_translation_file(path)->value(QStringLiteral("sf2")).startsWith(QStringLiteral("\\xbd")));
    // An unknown encoding name, or one byte sequence that is invalid in the named encoding,
    // refuses the whole file instead of skipping a line.
    EXPECT_FALSE(read_translation_file(path, QStringLiteral("no-such-encoding")).has_value());
    EXPECT_FALSE(read_translation_file(write_file(dir, "sf2\tA\x81 B\n"), QStringLiteral("gbk")).has_value());
}

// Rows: status, description, year, translation.
MachineDict make_rows(int columns, const QList<QStringList> &rows)
{
    MachineDict dict;
    dict.reset(columns);
    // The first text of a row is its id and the rest fill the columns, so a row needs one text
    // more than the column count. finish() follows the last row, before any look-up.
    for (const QStringList &row : rows)
        dict.add_row(row.first(), row.mid(1));
    dict.finish();
    return dict;
}

TEST(AddTranslation, PartialTableResetsOtherRowsToDescription)
{
    QStringList columns = {"status", "description", "year", "translation"};
    MachineDict rows = make_rows(4, {{"a", "good", "Alpha", "1980", "old a"},
                                     {"b", "good", "Beta", "1981", "old b"},
                                     {"c", "bad", "Gamma", "1982", "old c"}});
    // Only "b" has a new name. Rows "a" and "c" fall back to their descriptions, so names from an
    // earlier file do not survive, and the unknown "zz" adds no row.
    add_translation({{"b", "Beta translated"}, {"zz", "not in rows"}}, rows, columns);

    EXPECT_EQ(columns, QStringList({"status", "description", "year", "translation"}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.row(rows.row_of("a")), QStringList({"good", "Alpha", "1980", "Alpha"}));
    EXPECT_EQ(rows.row(rows.row_of("b")), QStringList({"good", "Beta", "1981", "Beta translated"}));
    EXPECT_EQ(rows.row(rows.row_of("c")), QStringList({"bad", "Gamma", "1982", "Gamma"}));
    EXPECT_FALSE(rows.contains("zz"));
    // Replaced names must not linger in the text pool, which is saved whole
    // with the cache.
    for (const QString &text : rows.pool().strings())
        EXPECT_FALSE(text.startsWith(QStringLiteral("old "))) << text.toStdString();
}

TEST(AddTranslation, MissingTranslationColumnIsAppended)
{
    QStringList columns = {"description", "year"};
    MachineDict rows = make_rows(2, {{"a", "Alpha", "1980"}, {"b", "Beta", "1981"}});
    // The list of column names and the rows must grow together, here from two to three; "b" has no
    // translation and takes its description.
    add_translation({{"a", "Alpha translated"}}, rows, columns);

    EXPECT_EQ(columns, QStringList({"description", "year", "translation"}));
    EXPECT_EQ(rows.columns_count(), 3);
    EXPECT_EQ(rows.row(rows.row_of("a")), QStringList({"Alpha", "1980", "Alpha translated"}));
    EXPECT_EQ(rows.row(rows.row_of("b")), QStringList({"Beta", "1981", "Beta"}));
}

TEST(AddTranslation, NoDescriptionColumnChangesNothing)
{
    QStringList columns = {"year", "translation"};
    MachineDict rows = make_rows(2, {{"a", "1980", "kept"}});
    // Without a description there is no text to fall back on, so even the matching id "a" keeps
    // its old value.
    add_translation({{"a", "new"}}, rows, columns);

    EXPECT_EQ(columns, QStringList({"year", "translation"}));
    EXPECT_EQ(rows.row(0), QStringList({"1980", "kept"}));
}

} // namespace
