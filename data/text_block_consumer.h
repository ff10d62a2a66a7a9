#pragma once

#include "data/text_block_queue.h"

#include <functional>
#include <string_view>
#include <thread>

namespace vexa {

// Takes the blocks of a queue on a thread of its own and hands each one to
// `consume`, in order. Destroyed before finish(), it aborts the queue and
// waits for the thread, so a parse that gives up halfway leaves no thread
// behind and no producer waiting.
class TextBlockConsumer
{
public:
    TextBlockConsumer(TextBlockQueue &queue, std::function<void(std::string_view)> consume);
    ~TextBlockConsumer();
    TextBlockConsumer(const TextBlockConsumer &) = delete;
    TextBlockConsumer &operator=(const TextBlockConsumer &) = delete;

    // No more blocks come: returns once every pending one is consumed.
    void finish();

private:
    TextBlockQueue &queue_;
    std::function<void(std::string_view)> consume_;
    std::thread thread_;
};

} // namespace vexa
