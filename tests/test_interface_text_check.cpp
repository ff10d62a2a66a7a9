/*
 * Checks the tool that compares the Chinese texts in C++ sources with the entries of a language
 * file. A scan yields the texts that pass through a translation call or marker, plus problems for
 * those used in another way; a reader splits the language file into entries. The comparison joins
 * both into lists of missing and unused texts and problems, and the last test runs the whole path
 * on a small source tree in a temporary folder.
 */
#include "tools/interface_text_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vexa::translation_check;

namespace {

// One source snippet with what the scan must yield; both lists empty means that the snippet holds
// nothing to translate and nothing to complain about.
struct ScanCase
{
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char *name;
    const char *source;
    QStringList texts;           // "line:text"
    QStringList problem_places;  // "line:" and a piece of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScanCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScanCase &c, std::ostream *os) { *os << c.name; }

QStringList texts_of(const SourceScan &scan)
{
    QStringList out;
    for (const SourceText &text : scan.texts)
        out << QString::number(text.line) + QLatin1Char(':') + text.text;
    return out;
}

class SourceScanCases : public testing::TestWithParam<ScanCase>
{
};

TEST_P(SourceScanCases, FindsTheTextsAndTheProblems)
{
    const ScanCase &c = GetParam();
    const SourceScan scan = scan_source(QStringLiteral("f.cpp"), QString::fromUtf8(c.source));
    EXPECT_EQ(texts_of(scan), c.texts);
    // The loop indexes problem_places by the position in scan.problems, so a difference in size
    // has to end the test here.
    ASSERT_EQ(scan.problems.size(), c.problem_places.size());
    for (qsizetype n = 0; n < scan.problems.size(); ++n) {
        const QString expected = c.problem_places[n];
        const qsizetype colon = expected.indexOf(QLatin1Char(':'));
        EXPECT_EQ(scan.problems[n].line, expected.left(colon).toInt());
        EXPECT_TRUE(scan.problems[n].message.contains(expected.mid(colon + 1)))
            << scan.problems[n].message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceScanCases,
    testing::Values(
        ScanCase{"Wrapped", "a(translation(QStringLiteral(\"保存\")));", {"1:保存"}, {}},
        ScanCase{"CallOverLines", "x = translation(\n    QStringLiteral(\"甲\"));", {"2:甲"}, {}},
        ScanCase{"OtherWrappers",
                 "translation(QString::fromUtf8(\"甲\")); dict.translation(u\"乙\"_s); translation(\"丙\");",
                 {"1:甲", "1:乙", "1:丙"},
                 {}},
        ScanCase{"AdjacentLiteralsJoin", "translation(QStringLiteral(\"甲\"\n \"乙\"));", {"1:甲乙"}, {}},
        ScanCase{"Escapes",
                 R"(translation(QStringLiteral("甲\t\"乙\"\\")); translation(u"\u4e2d"); translation("\xe4\xb8\xad");)",
                 {"1:甲\t\"乙\"\\", "1:中", "1:中"},
                 {}},
        ScanCase{"RawLiteral", "translation(QStringLiteral(R\"x(甲\")乙)x\"));", {"1:甲\")乙"}, {}},
        ScanCase{"MarkerInTable",
                 "const Pair pairs[] = {\n {u\"year\", translation_noop(u\"年代\")},\n {\"#id\", "
                 "translation_noop(\"缩写\")}};",
                 {"2:年代", "3:缩写"},
                 {}},
        ScanCase{"VariableIsLeftToTheMarker", "QString t(const char *p) { return translation(QString::fromUtf8(p)); }",
                 {},
                 {}},
        ScanCase{"CommentsAreNotCode",
                 "// translation(QStringLiteral(\"甲\"))\n/* \"乙\"\n \"丙\" */ translation(QStringLiteral(\"丁\"));",
                 {"3:丁"},
                 {}},
        ScanCase{"CharacterLiteralsDoNotOpenStrings",
                 "if (c == '\"' || c == '\\'') n = 1'000; translation(QStringLiteral(\"甲\"));",
                 {"1:甲"},
                 {}},
        ScanCase{"LabelBuiltBeforeTranslation", "translation(QStringLiteral(\"图片 \") + type);", {},
                 {"1:\"图片 \""}},
        ScanCase{"ChoiceInsideTheCall", "translation(mame ? QStringLiteral(\"甲\") : QStringLiteral(\"乙\"));", {},
                 {"1:\"甲乙\""}},
        ScanCase{"ChineseShownWithoutTranslation",
                 "label->setText(QStringLiteral(\"甲\"));\nadd_translation(QStringLiteral(\"乙\"));", {},
                 {"1:\"甲\" does not pass through", "2:\"乙\" does not pass through"}},
        ScanCase{"NeverShownWithItsReason", "const char *probe = \"甲\"; // untranslated: an encoding probe", {}, {}},
        ScanCase{"UntranslatedTableUpToItsStatementEnd",
                 "// untranslated: symbols of the document itself\nconst Pair symbols[] = {\n {\"_S\", \"开始键\"},\n "
                 "{\"_P\", f(\"拳\")}};\nlabel->setText(QStringLiteral(\"甲\"));",
                 {},
                 {"5:\"甲\" does not pass through"}},
        ScanCase{"AsciiOutsideIsFine", "label->setText(QStringLiteral(\"( >= windows 8.1 )\"));", {}, {}}),
    [](const testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.name); });

TEST(LanguageFileLines, KeepLineNumbersAndTheProgramsTabRule)
{
    const LanguageFileLines file = read_language_file("\xEF\xBB\xBF甲\tA\n\nno tab\n乙\tx\tB\n\tC\n");
    ASSERT_EQ(file.entries.size(), 2);
    EXPECT_EQ(file.entries[0].line, 1);
    EXPECT_EQ(file.entries[0].source, QStringLiteral("甲"));
    EXPECT_EQ(file.entries[1].line, 4);
    EXPECT_EQ(file.entries[1].source, QStringLiteral("乙\tx"));
    EXPECT_EQ(file.entries[1].translated, QStringLiteral("B"));
    EXPECT_EQ(file.skipped_lines, (QList<int>{3, 5}));
}

TEST(InterfaceTextCompare, NamesEachMissingUnusedAndMalformedPlace)
{
    SourceScan sources;
    // Seven places but six different texts, since 保存 occurs twice; text_count below counts the
    // texts, ASCII ones included.
    sources.texts = {{"a.cpp", 3, "保存"},     {"a.cpp", 9, "保存"},   {"b.cpp", 1, "1/2/3"},
                     {"b.cpp", 2, "年代 "},    {"b.cpp", 4, "两行\n文字"}, {"b.cpp", 5, "romof："},
                     {"b.cpp", 6, "bios"}};
    sources.problems = {{"c.cpp", 7, "some problem"}};
    const LanguageFileLines language =
        read_language_file("保存\tSave\nbios\tBIOS\n年代\tYear\n旧\tOld\n保存\tStore\n主版本\t主版本\n");
    const CheckReport report = compare_texts(sources, language, QStringLiteral("E.txt"));

    // One line per text, at its first place; an ASCII text needs no entry,
    // and a trailing blank makes a different text.
    EXPECT_EQ(report.missing, (QStringList{"b.cpp:2: \"年代 \"", "b.cpp:5: \"romof：\""}));
    // The entry 年代 is unused although the source has "年代 " with a blank: the match is exact, so
    // one slip shows up in both lists. The repeated 保存 is a problem, not an unused entry.
    EXPECT_EQ(report.unused, (QStringList{"E.txt:3: \"年代\"", "E.txt:4: \"旧\"", "E.txt:6: \"主版本\""}));
    // The order is fixed: language file problems first, then texts that cannot be entries, then
    // those the scan brought along. The text with a line break is listed here and not as missing.
    ASSERT_EQ(report.problems.size(), 4);
    EXPECT_TRUE(report.problems[0].startsWith("E.txt:5: repeats the entry of line 1")) << report.problems[0].toStdString();
    EXPECT_TRUE(report.problems[1].startsWith("E.txt:6: the translation of \"主版本\" is still Chinese"));
    EXPECT_TRUE(report.problems[2].startsWith("b.cpp:4: \"两行\n文字\" holds a line break"));
    EXPECT_EQ(report.problems[3], QStringLiteral("c.cpp:7: some problem"));
    EXPECT_EQ(report.text_count, 6);
    EXPECT_FALSE(report.ok());

    const QString text = report.text(QStringLiteral("E.txt"));
    // The surrounding line breaks and the two blanks pin each place to an indented line of its
    // own.
    EXPECT_TRUE(text.contains(QStringLiteral("\n  b.cpp:2: \"年代 \"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n  E.txt:4: \"旧\"\n")));
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to return void, and a
// failure to open leaves the helper but not the calling test.
void write(const QDir &dir, const QString &path, const QByteArray &bytes)
{
    dir.mkpath(QFileInfo(dir.filePath(path)).path());
    QFile file(dir.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A new text fails the check until its entry is added; tests and benchmarks
// are not the program's interface and are never scanned.
TEST(InterfaceTextTree, FailsAsSoonAsATextLacksItsEntry)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir root(temp.path());
    // Relative to the root of the tree; the same string labels the language file in the report.
    const QString language = QStringLiteral("vexa_source/ui_translation/English.txt");
    write(root, "shell/menu.cpp", "m->addMenu(translation(QStringLiteral(\"其它\")));\n");
    // Neither this text nor the one in bench has an entry, so scanning either folder would make
    // the first report fail.
    write(root, "tests/test_menu.cpp", "EXPECT_EQ(translation(QStringLiteral(\"测试\")), x);\n");
    write(root, "bench/bench.cpp", "label(QStringLiteral(\"基准\"));\n");
    write(root, language, "\xEF\xBB\xBF其它\tOther\n");
    CheckReport report = check_source_tree(temp.path(), language);
    EXPECT_TRUE(report.ok()) << report.text(language).toStdString();
    EXPECT_EQ(report.text_count, 1);

    write(root, "index/panel.cpp", "\n\nmenu->addAction(translation(QStringLiteral(\"全部收起\")));\n");
    report = check_source_tree(temp.path(), language);
    EXPECT_EQ(report.missing, QStringList{"index/panel.cpp:3: \"全部收起\""});
}

} // namespace
