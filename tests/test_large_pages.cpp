#include "core/large_pages.h"

#include <QList>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace vexa;

// The room asked for comes after what the container already holds, and
// what it holds is kept, small or large (past several 2 MB pages).
TEST(LargePages, ReserveAddsRoomAfterWhatIsHeld)
{
    for (const std::size_t more : {std::size_t(0), std::size_t(5), std::size_t(3) << 20}) {
        SCOPED_TRACE(more);
        std::vector<std::uint32_t> vector = {7, 8, 9};
        large_pages::reserve(vector, more);
        EXPECT_GE(vector.capacity(), 3 + more);
        EXPECT_EQ(vector, (std::vector<std::uint32_t>{7, 8, 9}));
        QList<std::uint32_t> list = {7, 8, 9};
        large_pages::reserve(list, more);
        EXPECT_GE(std::size_t(list.capacity()), 3 + more);
        EXPECT_EQ(list, (QList<std::uint32_t>{7, 8, 9}));
        // The new room is memory like any other once it is used.
        vector.resize(3 + more, 1);
        list.resize(qsizetype(3 + more));
        EXPECT_EQ(vector.back(), more ? 1u : 9u);
    }
}

namespace {

// Takes small blocks and some of 3 MB, writes each whole, and checks and
// frees them: false when a block did not hold what was written.
bool blocks_hold_what_is_written()
{
    const auto size_of = [](std::size_t i) { return i % 1000 == 0 ? std::size_t(3) << 20 : 16 + i % 200; };
    std::vector<char *> blocks;
    for (std::size_t i = 0; i < 20000; ++i) {
        char *block = static_cast<char *>(std::malloc(size_of(i)));
        std::memset(block, int(i % 251), size_of(i));
        blocks.push_back(block);
    }
    bool sound = true;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        sound = sound && blocks[i][0] == char(i % 251) && blocks[i][size_of(i) - 1] == char(i % 251);
        std::free(blocks[i]);
    }
    return sound;
}

} // namespace

// Readied heaps, the first thread's and another's, serve and take back
// blocks as any other; readying a thread's heap leaves the first heap alone.
TEST(LargePages, ReadiedHeapsServeAsBefore)
{
    large_pages::keep_large_blocks_on_heaps();
    large_pages::prepare_first_heap(std::size_t(8) << 20);
    large_pages::prepare_thread_heap(std::size_t(8) << 20); // on the first thread: nothing to do
    EXPECT_TRUE(blocks_hold_what_is_written());
    bool sound = false;
    std::thread builder([&sound] {
        large_pages::prepare_thread_heap(std::size_t(48) << 20);
        sound = blocks_hold_what_is_written();
    });
    builder.join();
    EXPECT_TRUE(sound);
}
