#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vexa {

// Hands blocks of bytes from one thread to another. The producer waits while
// `max_blocks` are pending, so a consumer that falls behind bounds the memory
// instead of letting the backlog grow with the file.
class TextBlockQueue
{
public:
    explicit TextBlockQueue(std::size_t max_blocks = 32) : max_blocks_(max_blocks) {}

    // Producer side. push() drops the block once the queue was aborted.
    void push(std::string block);
    // An emptied block that pop() took back, or a new one: reusing blocks
    // keeps touching the same memory instead of fresh pages.
    std::string spare();
    // No more blocks: pop() returns false once the pending ones are taken.
    void close();

    // Either side: stop at once; pending blocks are dropped and both sides
    // stop waiting.
    void abort();
    bool aborted() const;

    // Consumer side: waits for the next block; false when the queue is
    // closed and drained, or aborted. The block passed in is kept for
    // spare().
    bool pop(std::string &block);

private:
    const std::size_t max_blocks_;
    mutable std::mutex mutex_;
    std::condition_variable not_empty_;
    std::condition_variable not_full_;
    std::deque<std::string> blocks_;
    std::vector<std::string> spares_;
    bool closed_ = false;
    bool aborted_ = false;
};

} // namespace vexa
