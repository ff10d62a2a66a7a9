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

// A thread whose heap was readied builds and frees large and small blocks
// as any other, and the process's first heap is left as it is.
TEST(LargePages, ReadiedThreadHeapServesAsBefore)
{
    large_pages::keep_large_blocks_on_heaps();
    large_pages::prepare_thread_heap(std::size_t(8) << 20); // on the first thread: nothing to do
    bool sound = true;
    std::thread builder([&sound] {
        large_pages::prepare_thread_heap(std::size_t(48) << 20);
        std::vector<char *> blocks;
        for (std::size_t i = 0; i < 20000; ++i) {
            const std::size_t size = i % 1000 == 0 ? std::size_t(3) << 20 : 16 + i % 200;
            char *block = static_cast<char *>(std::malloc(size));
            std::memset(block, int(i % 251), size);
            blocks.push_back(block);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const std::size_t size = i % 1000 == 0 ? std::size_t(3) << 20 : 16 + i % 200;
            sound = sound && blocks[i][0] == char(i % 251) && blocks[i][size - 1] == char(i % 251);
            std::free(blocks[i]);
        }
    });
    builder.join();
    EXPECT_TRUE(sound);
}
