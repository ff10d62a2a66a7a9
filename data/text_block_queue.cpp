/*
 * Bounded queue on one mutex and two conditions: push() waits for room, pop() for a block. Closing
 * ends the consumer's wait once the queue is drained, aborting ends both waits at once. Emptied
 * blocks go back to the producer through spares_.
 */
#include "data/text_block_queue.h"

namespace vexa {

void TextBlockQueue::push(std::string block)
{
    std::unique_lock lock(mutex_);
    not_full_.wait(lock, [this] { return aborted_ || blocks_.size() < max_blocks_; });
    if (aborted_)
        return;
    blocks_.push_back(std::move(block));
    lock.unlock();
    not_empty_.notify_one();
}

void TextBlockQueue::close()
{
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    not_empty_.notify_all();
}

void TextBlockQueue::abort()
{
    {
        const std::lock_guard lock(mutex_);
        aborted_ = true;
        blocks_.clear();
    }
    not_empty_.notify_all();
    not_full_.notify_all();
}

bool TextBlockQueue::aborted() const
{
    const std::lock_guard lock(mutex_);
    return aborted_;
}

std::string TextBlockQueue::spare()
{
    const std::lock_guard lock(mutex_);
    if (spares_.empty())
        return std::string();
    std::string block = std::move(spares_.back());
    spares_.pop_back();
    return block;
}

bool TextBlockQueue::pop(std::string &block)
{
    std::unique_lock lock(mutex_);
    // At most max_blocks_ spares are kept; past that, the old block is simply replaced below.
    if (block.capacity() > 0 && spares_.size() < max_blocks_) {
        block.clear();
        spares_.push_back(std::move(block));
        block = std::string();
    }
    not_empty_.wait(lock, [this] { return aborted_ || closed_ || !blocks_.empty(); });
    // Closing alone does not end it: with two blocks pending, two more calls return true and the
    // third returns false.
    if (aborted_ || blocks_.empty())
        return false;
    block = std::move(blocks_.front());
    blocks_.pop_front();
    lock.unlock();
    not_full_.notify_one();
    return true;
}

} // namespace vexa
