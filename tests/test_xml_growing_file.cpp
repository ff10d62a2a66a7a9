// The machine-list reader can follow MAME while it still writes the list.

#include "data/xml_parse_mame.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace vexa;

namespace {

// EXPECT and not ASSERT, because gtest's fatal checks can only return from void functions.
QByteArray fixture()
{
    QFile f(QStringLiteral(VEXA_FIXTURES_DIR "/mame_list.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The file is closed on return, so each piece is flushed to disk before the caller goes on.
void append(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

} // namespace

TEST(XmlGrowingFile, ReadsToTheEndOnlyOnceTheWriterIsDone)
{
    const QByteArray xml = fixture();
    // The same list read from a finished file is the reference for the followed one.
    const auto whole = xml_parse_mame::main(QStringLiteral(VEXA_FIXTURES_DIR "/mame_list.xml"));
    ASSERT_TRUE(whole.has_value());

    QTemporaryDir dir;
    const QString path = dir.filePath("roms.xml");
    append(path, xml.left(xml.size() / 3));
    std::atomic<bool> complete{false};
    std::optional<AllData> followed;
    std::thread reader([&] { followed = xml_parse_mame::main(path, nullptr, &complete); });
    // The reader waits at the end of what is there so far.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    append(path, xml.mid(xml.size() / 3, xml.size() / 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Takes the rest, including what the division dropped: 100 bytes are written as 33, 33 and 34.
    append(path, xml.mid(2 * (xml.size() / 3)));
    // Set only after the last piece is on disk; earlier, the reader could take a pause for the end
    // of the list.
    complete = true;
    // Joined before followed is read, as the reader thread writes it.
    reader.join();
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(followed->machine_dict.ids(), whole->machine_dict.ids());
    EXPECT_EQ(followed->internal_index, whole->internal_index);
}

TEST(XmlGrowingFile, WriterEndingEarlyOrCancelStopsTheReader)
{
    const QByteArray xml = fixture();
    QTemporaryDir dir;
    const QString path = dir.filePath("roms.xml");
    append(path, xml.left(xml.size() / 2));
    std::atomic<bool> complete{false};
    std::optional<AllData> cut;
    std::thread reader([&] { cut = xml_parse_mame::main(path, nullptr, &complete); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    complete = true;  // MAME ended with half a list written
    reader.join();
    EXPECT_FALSE(cut.has_value());

    std::atomic<bool> cancel{false};
    // Stays false, so that only the cancel can end this read.
    std::atomic<bool> never{false};
    // Starts out filled: finding it empty later proves that the call returned and gave nothing.
    std::optional<AllData> cancelled = AllData();
    std::thread waiting([&] { cancelled = xml_parse_mame::main(path, &cancel, &never); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = true;
    waiting.join();
    EXPECT_FALSE(cancelled.has_value());
}
