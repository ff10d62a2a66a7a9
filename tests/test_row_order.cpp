// Row order and repeated ids, for the generic MachineDict path and for the
// software-list reader, which sorts its rows by the ids' UTF-8 bytes.

#include "core/text_compare.h"
#include "data/machine_dict.h"
#include "data/xml_parse_sl.h"
#include "tests/xml_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vexa;
using namespace vexa::test;

namespace {

// Ids that order differently by code point than by UTF-16 unit (a character
// beyond the basic plane against U+FFFD), that agree in their first sixteen
// bytes, or that differ only in length.
const QStringList tricky_ids = {
    QStringLiteral("zzz"),
    QString::fromUtf8("a\xef\xbf\xbd"),     // a U+FFFD
    QString::fromUtf8("a\xf0\x9d\x92\x9c"), // a U+1D49C
    QStringLiteral("abcdefghijklmnopq2"),
    QStringLiteral("abcdefghijklmnopq10"),
    QStringLiteral("abcdefghijklmnop"),
    QStringLiteral("abc"),
    QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
};

QStringList in_code_point_order(QStringList ids)
{
    std::sort(ids.begin(), ids.end(), code_point_less);
    return ids;
}

TEST(RowOrder, MachineDictSortsAndKeepsTheLastOfARepeatedId)
{
    MachineDict dict;
    dict.reset(1);
    for (const QString &id : tricky_ids)
        dict.add_row(id, {QStringLiteral("first ") + id});
    dict.add_row(QStringLiteral("abc"), {QStringLiteral("second abc")});
    dict.finish();
    EXPECT_EQ(dict.ids(), in_code_point_order(tricky_ids));
    for (int r = 0; r < dict.size(); ++r)
        EXPECT_EQ(dict.row_of(dict.id(r)), r);
    EXPECT_EQ(dict.value(dict.row_of(QStringLiteral("abc")), 0), QStringLiteral("second abc"));
    EXPECT_EQ(dict.value(dict.row_of(QStringLiteral("zzz")), 0), QStringLiteral("first zzz"));
}

TEST(RowOrder, SoftwareRowsFollowCodePointOrder)
{
    QByteArray xml = "<softwarelists><softwarelist name=\"l\">";
    for (const QString &id : tricky_ids)
        xml += "<software name=\"" + id.toUpper().toUtf8() + "\"><description>" + id.toUtf8() + "</description></software>";
    xml += "</softwarelist></softwarelists>";
    QTemporaryDir dir;
    const auto data = xml_parse_sl::main(write_temp(dir, "sl.xml", xml));
    ASSERT_TRUE(data);
    QStringList expected;
    for (const QString &id : tricky_ids)
        expected.append(QStringLiteral("l ") + id);
    EXPECT_EQ(data->machine_dict.ids(), in_code_point_order(expected));
    const int description = data->column_index(QStringLiteral("description"));
    for (int r = 0; r < data->machine_dict.size(); ++r) {
        EXPECT_EQ(data->machine_dict.row_of(data->machine_dict.id(r)), r);
        EXPECT_EQ(QStringLiteral("l ") + data->machine_dict.value(r, description), data->machine_dict.id(r));
    }
}

} // namespace
