/*
 * Checks the tables that turn internal key words, such as column, category, image and document
 * names, into the names shown to the user. Each table is built from a language table, and a name
 * without an entry there keeps its built-in text. The tests cover the fallback for unknown keys,
 * the differences between machine and software lists, full coverage of the keys in use, and the
 * pass through a language table.
 */
#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "core/translation_ui.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Has no entries, so tables built with it show the built-in names.
const Translation_Dict no_language;

TEST(KeyWordTables, LackingKeyShowsAsItself)
{
    EXPECT_EQ(column_display_name(ListKind::Mame, QStringLiteral("romof")), QStringLiteral("romof"));
    EXPECT_EQ(column_display_name(ListKind::SoftwareList, QStringLiteral("xml")), QStringLiteral("xml"));
    EXPECT_EQ(index_display_name(ListKind::SoftwareList, QStringLiteral("xml")), QStringLiteral("xml"));
    EXPECT_EQ(image_type_display_name(QStringLiteral("unknown")), QStringLiteral("unknown"));
    EXPECT_EQ(text_type_display_name(QStringLiteral("command.dat")), QStringLiteral("command.dat"));
    EXPECT_EQ(text_type_2_display_name(QStringLiteral("history.xml")), QStringLiteral("history.xml"));
}

TEST(KeyWordTables, DependOnTheListKind)
{
    const KeyWordTable mame = build_columns_translation(ListKind::Mame, no_language);
    const KeyWordTable sl = build_columns_translation(ListKind::SoftwareList, no_language);
    // The same key reads differently per list kind: for software lists, "#id" is shown as "id" and
    // 缩写 belongs to the column "name" instead.
    EXPECT_EQ(mame.value(QStringLiteral("#id")), QStringLiteral("缩写"));
    EXPECT_EQ(sl.value(QStringLiteral("#id")), QStringLiteral("id"));
    EXPECT_EQ(sl.value(QStringLiteral("name")), QStringLiteral("缩写"));
    // The category and the column named "savestate" read differently.
    EXPECT_EQ(build_index_translation(ListKind::Mame, no_language).value(QStringLiteral("savestate")),
              QStringLiteral("存盘状态"));
    EXPECT_EQ(mame.value(QStringLiteral("savestate")), QStringLiteral("存档状态"));
}

// Every key the panes ask for has its own display name (a missing entry
// would show a raw key in a chooser or the index panel).
TEST(KeyWordTables, CoverEveryKeyThePanesShow)
{
    for (ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        const KeyWordTable index = build_index_translation(kind, no_language);
        for (const QString &key : index_order(kind)) {
            // "xml" is left out because it has no entry and is shown as the key itself, as the
            // first test expects.
            if (key != QLatin1String("xml"))
                EXPECT_TRUE(index.contains(key)) << key.toStdString();
        }
        const KeyWordTable texts = build_extra_text_types_translation(no_language);
        for (const QString &document : extra_text_types(kind))
            EXPECT_TRUE(texts.contains(document)) << document.toStdString();
    }
    const KeyWordTable images = build_extra_image_types_translation(no_language);
    // Equal sizes catch an image type added to the order without a name, and also a name left over
    // for a type that is gone.
    EXPECT_EQ(images.size(), image_types().size());
    EXPECT_EQ(images.value(QStringLiteral("cabinets")), QStringLiteral("图片 cabinets"));
    EXPECT_EQ(images.value(QStringLiteral("other_image_2")), QStringLiteral("图片 其它2"));
    const KeyWordTable texts_2 = build_extra_text_types_2_translation(no_language);
    for (const QString &document : extra_text_types_2())
        EXPECT_TRUE(texts_2.contains(document)) << document.toStdString();
}

TEST(KeyWordTables, NamesPassThroughTheLanguageTable)
{
    // Entries are keyed by the built-in Chinese name, not by the key word: "year" first becomes
    // 年代, and that is looked up to give "Year".
    const Translation_Dict english({{QStringLiteral("年代"), QStringLiteral("Year")},
                                    {QStringLiteral("图片 cabinets"), QStringLiteral("Cabinets")},
                                    {QStringLiteral("出招表 英文版 command_english.dat"), QStringLiteral("Moves")}});
    EXPECT_EQ(build_columns_translation(ListKind::Mame, english).value(QStringLiteral("year")), QStringLiteral("Year"));
    EXPECT_EQ(build_index_translation(ListKind::SoftwareList, english).value(QStringLiteral("year")),
              QStringLiteral("Year"));
    const KeyWordTable images = build_extra_image_types_translation(english);
    // The whole name with its prefix is looked up, so the translation replaces the prefix too; pcb
    // has no entry and keeps 图片 in front.
    EXPECT_EQ(images.value(QStringLiteral("cabinets")), QStringLiteral("Cabinets"));
    EXPECT_EQ(images.value(QStringLiteral("pcb")), QStringLiteral("图片 pcb"));
    EXPECT_EQ(build_extra_text_types_2_translation(english).value(QStringLiteral("command_english.dat")),
              QStringLiteral("Moves"));
    // Untranslated names stay built in.
    EXPECT_EQ(build_columns_translation(ListKind::Mame, english).value(QStringLiteral("manufacturer")),
              QStringLiteral("制造商"));
}

} // namespace
