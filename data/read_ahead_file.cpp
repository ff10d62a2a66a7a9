#include "data/read_ahead_file.h"

#include <QFile>

#include <chrono>

namespace vexa {

ReadAheadFile::ReadAheadFile(const QString &path, int chunk, const std::atomic<bool> *cancel,
                             const std::atomic<bool> *source_complete)
    : path_(path), chunk_(chunk), cancel_(cancel), source_complete_(source_complete)
{
}

ReadAheadFile::~ReadAheadFile()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool ReadAheadFile::open()
{
    // Opened here first, so that a file that cannot be opened is told at
    // once.
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("cannot open %1: %2").arg(path_, file.errorString());
        return false;
    }
    file.close();
    thread_ = std::thread([this] { read_all(); });
    return true;
}

void ReadAheadFile::finish(Ending ending)
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = ending;
    }
    changed_.notify_all();
}

void ReadAheadFile::read_all()
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("cannot open %1: %2").arg(path_, file.errorString());
        finish(Ending::Failed);
        return;
    }
    for (;;) {
        Slot *slot = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || filled_ < slot_count; });
            if (stopping_)
                return;
            slot = &slots_[tail_];
        }
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
            finish(Ending::Cancelled);
            return;
        }
        // A slot gets its buffer when it is first read into: a short file
        // uses one.
        if (!slot->bytes)
            slot->bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(chunk_));
        // Read the flag before the bytes: once the writer is done, everything
        // it wrote can be read, so an empty read after that is the true end.
        const bool complete = !source_complete_ || source_complete_->load(std::memory_order_acquire);
        const qint64 got = file.read(slot->bytes.get(), chunk_);
        if (got < 0) {
            error_ = QStringLiteral("cannot read %1: %2").arg(path_, file.errorString());
            finish(Ending::Failed);
            return;
        }
        if (got == 0) {
            if (complete) {
                finish(Ending::End);
                return;
            }
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
            if (stopping_)
                return;
            continue;
        }
        slot->size = static_cast<std::size_t>(got);
        {
            const std::lock_guard lock(mutex_);
            tail_ = (tail_ + 1) % slot_count;
            ++filled_;
        }
        changed_.notify_all();
    }
}

ReadAheadFile::Next ReadAheadFile::next(std::string_view &chunk)
{
    std::unique_lock lock(mutex_);
    if (holding_) {
        // The chunk handed out last time is done with: its slot can be read
        // into again.
        holding_ = false;
        head_ = (head_ + 1) % slot_count;
        if (--filled_ == slot_count / 2) {
            lock.unlock();
            changed_.notify_all();
            lock.lock();
        }
    }
    changed_.wait(lock, [this] { return filled_ > 0 || ending_ != Ending::None; });
    if (filled_ > 0) {
        holding_ = true;
        chunk = std::string_view(slots_[head_].bytes.get(), slots_[head_].size);
        return Next::Chunk;
    }
    switch (ending_) {
    case Ending::Failed:
        return Next::Failed;
    case Ending::Cancelled:
        return Next::Cancelled;
    default:
        return Next::End;
    }
}

} // namespace vexa
