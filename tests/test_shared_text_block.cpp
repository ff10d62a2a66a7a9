#include "data/shared_text_block.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

namespace {

std::optional<std::vector<QString>> round_trip(const QStringList &texts)
{
    SharedTextBlock block;
    for (const QString &text : texts)
        block.append(text);
    return SharedTextBlock::texts(QByteArrayView(block.utf8()), block.lengths().data(), block.lengths().size());
}

} // namespace

TEST(SharedTextBlock, TextsComeBackAsWritten)
{
    const QString bom_first = QString(QChar(0xFEFF)) + QStringLiteral("kept");
    const QString with_zero = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const struct
    {
        const char *name;
        QStringList texts;
    } cases[] = {
        {"none", {}},
        {"plain and empty", {"pacman", "", "nes smb", ""}},
        {"beyond Latin", {"吃豆人", "Ms. Pac-Man 😀", "Ölfass", "𠀋𠀋"}},
        // A decoder skips a leading byte-order mark unless told to keep it.
        {"mark at the very start", {bom_first, "x"}},
        {"zero inside a text", {with_zero, "c"}},
    };
    for (const auto &c : cases) {
        const auto back = round_trip(c.texts);
        ASSERT_TRUE(back.has_value()) << c.name;
        EXPECT_EQ(QStringList(back->begin(), back->end()), c.texts) << c.name;
        for (const QString &text : *back)
            EXPECT_FALSE(text.isNull()) << c.name;
    }
}

TEST(SharedTextBlock, LoneSurrogateReadsBackAsWrittenInUtf8)
{
    const QString lone = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
    const auto back = round_trip({lone, "after"});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->at(0), QString::fromUtf8(lone.toUtf8()));
    EXPECT_EQ(back->at(1), "after");
}

TEST(SharedTextBlock, DamageIsRefused)
{
    SharedTextBlock block;
    for (const char *text : {"alpha", "βeta", "gamma"})
        block.append(QString::fromUtf8(text));
    const QByteArray utf8 = block.utf8();
    std::vector<std::uint32_t> lengths = block.lengths();

    std::vector<std::uint32_t> longer = lengths;
    ++longer[1];
    EXPECT_FALSE(SharedTextBlock::texts(QByteArrayView(utf8), longer.data(), longer.size()));
    std::vector<std::uint32_t> shorter = lengths;
    --shorter[0];
    EXPECT_FALSE(SharedTextBlock::texts(QByteArrayView(utf8), shorter.data(), shorter.size()));
    // Lengths that account for far fewer units than the bytes decode to
    // must not let the decoding run past the texts' buffer.
    const QByteArray many(1 << 20, 'A');
    const std::uint32_t one_empty_text[] = {0};
    EXPECT_FALSE(SharedTextBlock::texts(QByteArrayView(many), one_empty_text, 1));
    // Lengths far past the bytes must not be taken as a size to allocate.
    std::vector<std::uint32_t> huge = {0xFFFFFFF0u, 0xFFFFFFF0u};
    EXPECT_FALSE(SharedTextBlock::texts(QByteArrayView(utf8), huge.data(), huge.size()));
    QByteArray broken = utf8;
    broken[1] = '\xFF';  // not UTF-8
    EXPECT_FALSE(SharedTextBlock::texts(QByteArrayView(broken), lengths.data(), lengths.size()));
    QByteArray no_end = utf8;
    no_end[5] = 'X';  // the zero after "alpha"
    EXPECT_FALSE(SharedTextBlock::texts(QByteArrayView(no_end), lengths.data(), lengths.size()));
}

TEST(SharedTextBlock, TextsOutliveTheirVectorAndChangeAlone)
{
    QString kept;
    QString changed;
    {
        auto texts = round_trip({"first", "second", "third"});
        ASSERT_TRUE(texts.has_value());
        kept = texts->at(1);
        changed = texts->at(0);
    }
    // The shared buffer lives while any text does.
    EXPECT_EQ(kept, "second");
    // The last holder of the buffer may write into it; the others keep
    // their texts either way.
    changed.append(QStringLiteral(" and more"));
    EXPECT_EQ(changed, "first and more");
    EXPECT_EQ(kept, "second");
    kept.prepend(QStringLiteral(">"));
    EXPECT_EQ(kept, ">second");
    EXPECT_EQ(changed, "first and more");
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(kept.utf16())), ">second");  // still ends in a zero
}
