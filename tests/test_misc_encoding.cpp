// Encoding detection for MAME's console output.

#include "core/global_variable.h"
#include "data/misc.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

const QByteArray gbk_text("\xC4\xA3\xC4\xE2\xC6\xF7");  // "模拟器" in GBK
const QByteArray utf8_text("\xE6\xA8\xA1\xE6\x8B\x9F\xE5\x99\xA8");  // "模拟器" in UTF-8

} // namespace

TEST(EncodingDetection, Table)
{
    const struct
    {
        const char *name;
        QList<QByteArray> lines;
        QString configured;
        QString expected;
    } cases[] = {
        {"ascii", {"MAME v0.251", "ok"}, "", "utf-8"},
        {"no output", {}, "", "utf-8"},
        {"utf-8 with mark", {QByteArray("\xEF\xBB\xBF") + utf8_text, "x"}, "", "utf-8"},
        {"gbk", {"MAME", gbk_text}, "", "gbk"},
        {"configured wins even when it does not fit", {utf8_text}, "gbk", "gbk"},
        {"configured wins over detection", {gbk_text}, "latin1", "latin1"},
        // 0x81 0x20 is valid in neither UTF-8 nor GBK; neither is a lead byte at the end.
        {"undecodable falls back to utf-8", {"ok\x81\x20"}, "", "utf-8"},
        {"cut-off sequence falls back to utf-8", {"ok\xC4"}, "", "utf-8"},
        // A UTF-8 sequence cut off at the line end is not UTF-8 (these two
        // bytes happen to be one GBK character).
        {"cut-off utf-8", {utf8_text.left(2)}, "", "gbk"},
    };
    for (const auto &c : cases) {
        QString expected = c.expected;
#ifdef Q_OS_WIN
        // The ANSI code page is tried before GBK there.
        if (expected == QLatin1String("gbk") && c.configured.isEmpty())
            expected = QStringLiteral("ansi");
#endif
        EXPECT_EQ(check_binary_string_list_encoding(c.lines, c.configured), expected) << c.name;
    }
}

TEST(EncodingDetection, UsesTheLiveConfiguration)
{
    ConfigRecord &config = global_variable().user_configure_data;
    const ConfigRecord saved = config;
    config.set(QStringLiteral("encoding"), ConfigValue::text(QStringLiteral("utf-8")));
    EXPECT_EQ(check_binary_string_list_encoding({gbk_text}), QStringLiteral("utf-8"));
    config.set(QStringLiteral("encoding"), ConfigValue::text(QString()));
    EXPECT_EQ(check_binary_string_list_encoding({gbk_text}), QStringLiteral("gbk"));
    config = saved;
}

TEST(EncodingDetection, DecodingReplacesBadBytes)
{
    EXPECT_EQ(decode_binary_string(gbk_text, QStringLiteral("gbk")), QString::fromUtf8(utf8_text));
    EXPECT_EQ(decode_binary_string(QByteArray("\xEF\xBB\xBF") + "MAME", QStringLiteral("utf-8")), "MAME");
    const QString replaced = decode_binary_string("ok\xFFok", QStringLiteral("utf-8"));
    EXPECT_EQ(replaced, QStringLiteral("ok\uFFFDok"));
    EXPECT_EQ(decode_binary_string("ok\xE6", QStringLiteral("utf-8")), QStringLiteral("ok\uFFFD"));
    // An unknown name decodes as UTF-8 instead of failing.
    EXPECT_EQ(decode_binary_string(utf8_text, QStringLiteral("no-such-encoding")), QString::fromUtf8(utf8_text));
    EXPECT_EQ(decode_binary_string_list({"a", "b"}), (QStringList{"a", "b"}));
}
