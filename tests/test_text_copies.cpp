#include "data/shared_text_block.h"
#include "data/text_copies.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The texts of one shared buffer, as the data cache loads them.
std::vector<QString> block_of(const QStringList &texts)
{
    SharedTextBlock block;
    for (const QString &text : texts)
        block.append(text);
    return *SharedTextBlock::texts(QByteArrayView(block.utf8()), block.lengths().data(), block.lengths().size());
}

int uses(const QString &text)
{
    return const_cast<QString &>(text).data_ptr().d_ptr()->ref_.loadRelaxed();
}

} // namespace

// A wrong count of the buffer's uses frees it while texts still view it, or
// never frees it: whatever the plan, every copy must hold exactly one use,
// and the helper none once it is gone.
TEST(TextCopies, EveryCopyHoldsOneUseOfTheBufferWhateverThePlan)
{
    const std::vector<QString> texts = block_of({"nes smb", "nes zelda", "", "吃豆人 😀"});
    const QString elsewhere = QString::fromUtf8("snes smw"); // a buffer of its own
    const struct
    {
        const char *name;
        std::size_t planned;
        bool other_text;
    } cases[] = {
        {"as many as made", 4, false},
        {"more than made", 100, false},
        {"fewer than made", 2, false},
        {"none planned", 0, false},
        {"a text of another buffer among them", 4, true},
    };
    for (const auto &c : cases) {
        const int before = uses(texts.front());
        const int other_before = uses(elsewhere);
        QStringList copies;
        {
            TextCopies copy(texts.front(), c.planned);
            for (const QString &text : texts)
                copies.append(copy(text));
            if (c.other_text)
                copies.append(copy(elsewhere));
        }
        ASSERT_EQ(copies.size(), qsizetype(texts.size()) + (c.other_text ? 1 : 0)) << c.name;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(copies[qsizetype(i)], texts[i]) << c.name;
            EXPECT_EQ(copies[qsizetype(i)].constData(), texts[i].constData()) << c.name << ": shares the characters";
        }
        EXPECT_EQ(uses(texts.front()), before + int(texts.size())) << c.name;
        if (c.other_text)
            EXPECT_EQ(uses(elsewhere), other_before + 1) << c.name;
        copies.clear();
        EXPECT_EQ(uses(texts.front()), before) << c.name;
        EXPECT_EQ(uses(elsewhere), other_before) << c.name;
    }
}

TEST(TextCopies, CopiesInSetsOutliveTheLoadedTexts)
{
    QSet<QString> set;
    {
        const std::vector<QString> texts = block_of({"a2600 outlaw", "nes smb", "nes smbj"});
        TextCopies copy(texts.front(), texts.size());
        for (const QString &text : texts)
            set.insert(copy(text));
        // An empty sample plans nothing and copies as usual.
        TextCopies none(QString(), 10);
        set.insert(none(texts.back()));
    }
    EXPECT_EQ(set, (QSet<QString>{"a2600 outlaw", "nes smb", "nes smbj"}));
    set.insert(QStringLiteral("nes smb"));
    EXPECT_EQ(set.size(), 3);
}
