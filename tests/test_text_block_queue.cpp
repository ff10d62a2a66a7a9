#include "data/text_block_queue.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vexa;

namespace {

TEST(TextBlockQueue, DeliversEveryBlockInOrderThenEnds)
{
    TextBlockQueue queue(2);
    std::string received;
    std::thread consumer([&] {
        std::string block;
        while (queue.pop(block))
            received += block;
    });
    // More blocks than the queue holds, so the producer has to wait.
    std::string sent;
    for (int i = 0; i < 50; ++i) {
        std::string block = queue.spare();
        block = std::to_string(i) + ",";
        sent += block;
        queue.push(std::move(block));
    }
    queue.close();
    consumer.join();
    EXPECT_EQ(received, sent);
}

TEST(TextBlockQueue, AbortReleasesAWaitingProducerAndConsumer)
{
    TextBlockQueue queue(1);
    queue.push("a");
    // The queue is full: this push waits until the abort.
    std::thread producer([&] { queue.push("b"); });
    queue.abort();
    producer.join();
    std::string block;
    EXPECT_FALSE(queue.pop(block));
    EXPECT_TRUE(queue.aborted());
}

} // namespace
