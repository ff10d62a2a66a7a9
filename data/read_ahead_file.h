#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace vexa {

// Reads a file chunk after chunk on a thread of its own, a few chunks ahead
// of the one who takes them, so that a parser spends its thread on parsing
// rather than on copying the file out of the system's cache. A file that is
// still being written is followed until `source_complete` is set.
class ReadAheadFile
{
public:
    enum class Next { Chunk, End, Cancelled, Failed };

    ReadAheadFile(const QString &path, int chunk, const std::atomic<bool> *cancel,
                  const std::atomic<bool> *source_complete);
    // Stops the reading thread and waits for it.
    ~ReadAheadFile();
    ReadAheadFile(const ReadAheadFile &) = delete;
    ReadAheadFile &operator=(const ReadAheadFile &) = delete;

    // False when the file cannot be opened; error() says why.
    bool open();
    // The next chunk (never empty), valid until the next call, or why there
    // is none.
    Next next(std::string_view &chunk);
    const QString &error() const { return error_; }

private:
    enum class Ending { None, End, Cancelled, Failed };
    struct Slot
    {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    // The reader sleeps once every slot is full and is woken only when half
    // are free again, so it reads in bursts rather than waking for every
    // chunk the taker finishes.
    static constexpr std::size_t slot_count = 8;

    void read_all();
    void finish(Ending ending);

    const QString path_;
    const int chunk_;
    const std::atomic<bool> *cancel_;
    const std::atomic<bool> *source_complete_;
    std::thread thread_;

    // The slots form a ring: the reader fills them at `tail_`, the taker
    // empties them at `head_`; `filled_` are ready, one of them perhaps
    // still held by the taker.
    std::array<Slot, slot_count> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
    std::size_t filled_ = 0;
    bool holding_ = false;
    bool stopping_ = false;
    Ending ending_ = Ending::None;
    QString error_;  // written by the reader before it sets `ending_`
};

} // namespace vexa
