#include "core/text_decode.h"
#include "core/translation_ui.h"
#include "tools/language_file_entries.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vexa;
using Table = QHash<QString, QString>;

namespace {

struct LanguageLineCase
{
    const char *name;
    QByteArray bytes;
    Table expected;
};

void PrintTo(const LanguageLineCase &c, std::ostream *os) { *os << c.name; }

class LanguageFileParse : public testing::TestWithParam<LanguageLineCase>
{
};

TEST_P(LanguageFileParse, BuildsTheTable)
{
    EXPECT_EQ(Translation_Dict::parse(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageFileParse,
    testing::Values(
        LanguageLineCase{"SourceTabTranslation", "\xEF\xBB\xBF" "a\tb\r\n", {{"a", "b"}}},
        LanguageLineCase{"TwoTabsSourceRunsToLastTab", "a\tb\tc\n", {{"a\tb", "c"}}},
        LanguageLineCase{"BlanksAtTheEndsKept", "a \t b \n", {{"a ", " b "}}},
        LanguageLineCase{"EmptyPartsSkipped", "\ta\nb\t\n \t \n   \nno tab\n", {}},
        LanguageLineCase{"LaterLineWins", "a\tfirst\na\tsecond\n", {{"a", "second"}}},
        LanguageLineCase{"InvalidBytesEscaped", "a\t\xFF\n", {{"a", "\\xff"}}}),
    [](const testing::TestParamInfo<LanguageLineCase> &info) { return std::string(info.param.name); });

TEST(LanguageFile, TrailingBlankInSourceDoesNotMatchBuiltInText)
{
    const Translation_Dict dict(Translation_Dict::parse(QStringLiteral("年代 \tYear\n").toUtf8()));
    EXPECT_EQ(dict.translation(QStringLiteral("年代")), QStringLiteral("年代"));
    EXPECT_EQ(dict.translation(QStringLiteral("年代 ")), QStringLiteral("Year"));
}

// Every line of the shipped file must be an entry, and no source text may
// appear twice (the later line would silently win).
TEST(LanguageFile, ShippedEnglishFileIsWellFormed)
{
    const QString path =
        QDir::cleanPath(QStringLiteral(VEXA_FIXTURES_DIR "/../../vexa_source/ui_translation/English.txt"));
    QByteArray bytes;
    ASSERT_TRUE(read_whole_file(path, bytes));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = split_lines(decode_utf8_backslash(bytes));
    Translation_Dict dict;
    ASSERT_TRUE(dict.get_translation_dict_from_file(path));
    EXPECT_EQ(dict.size(), lines.size());
    // The interface-text check reads the file with its own reader; both
    // must see the same entries, or the check would vouch for texts the
    // program does not translate.
    const translation_check::LanguageFileLines checked = translation_check::read_language_file(bytes);
    EXPECT_EQ(checked.entries.size(), dict.size());
    for (const translation_check::LanguageEntry &entry : checked.entries)
        EXPECT_EQ(dict.translation(entry.source), entry.translated) << entry.line;
}

} // namespace
