/*
 * Runs one thread that pops blocks into a single string and passes each on until pop() returns
 * false.
 */
#include "data/text_block_consumer.h"

#include <string>

namespace vexa {

TextBlockConsumer::TextBlockConsumer(TextBlockQueue &queue, std::function<void(std::string_view)> consume)
    : queue_(queue), consume_(std::move(consume))
{
    thread_ = std::thread([this] {
        std::string block;
        while (queue_.pop(block))
            consume_(block);
    });
}

TextBlockConsumer::~TextBlockConsumer()
{
    if (thread_.joinable()) {
        queue_.abort();
        thread_.join();
    }
}

void TextBlockConsumer::finish()
{
    if (!thread_.joinable())
        return;
    // Closing, unlike aborting, lets the thread take the pending blocks before it ends.
    queue_.close();
    thread_.join();
}

} // namespace vexa
