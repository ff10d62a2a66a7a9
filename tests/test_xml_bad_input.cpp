/*
 * Gives damaged, missing and unsuitable files to both list readers and expects an empty result
 * from each. Helpers build the larger inputs, and one table drives both readers over the same
 * bytes.
 */
#include "data/xml_parse_mame.h"
#include "data/xml_parse_sl.h"
#include "tests/xml_test_support.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::test;

namespace {

QByteArray truncated_fixture(const char *name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    // Half of the bytes ends before the root element is closed, as after an interrupted write.
    return all.left(all.size() / 2);
}

// Each entity repeats the one before ten times: a0 is 10 characters, a1 is 100, and a9 would
// expand to 10^10. A reader that expanded it in full would run out of memory.
QByteArray entity_bomb()
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE mame [\n<!ENTITY a0 \"aaaaaaaaaa\">\n";
    for (int i = 1; i < 10; ++i)
        xml += "<!ENTITY a" + QByteArray::number(i) + " \"" + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    xml += "]>\n<mame><machine name=\"m\"><description>&a9;</description></machine></mame>\n";
    return xml;
}

// Whatever is wrong with the file, both readers give no data set (so no
// cache is written) instead of crashing or returning part of the list.
TEST(XmlReadersBadInput, EveryBrokenFileGivesNothing)
{
    QTemporaryDir dir;
    // The binary case begins with a zero byte, so it passes its length; taken as a C string it
    // would be empty.
    const struct Case
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"only white space", "  \n\n"},
        {"plain text", "mame 0.251 (unknown)\nnot xml at all\n"},
        {"binary", QByteArray("\x00\xff\xfe\x01\x02PK\x03\x04", 10)},
        {"mismatched tags", "<mame><machine name=\"a\"><description>A</machine></mame>"},
        {"truncated machine list", truncated_fixture("mame_list.xml")},
        {"truncated software list", truncated_fixture("sl_lists.xml")},
        {"two roots", "<softwarelists/><softwarelists/>"},
        {"invalid UTF-8", "<mame><machine name=\"\xff\xfe\"/></mame>"},
        {"entity expansion bomb", entity_bomb()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write_temp(dir, "bad.xml", c.bytes);
        EXPECT_FALSE(xml_parse_mame::main(path));
        EXPECT_FALSE(xml_parse_sl::main(path));
    }
    EXPECT_FALSE(xml_parse_mame::main(dir.filePath("missing.xml")));
    EXPECT_FALSE(xml_parse_sl::main(dir.filePath("missing.xml")));
    // A path that exists but is a directory must fail like a missing file.
    EXPECT_FALSE(xml_parse_mame::main(dir.path()));
}

} // namespace
