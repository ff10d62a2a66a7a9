#include "core/large_pages.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vexa::large_pages {

namespace {

constexpr std::uintptr_t large_page = std::uintptr_t(2) << 20;
// The largest block taken from a heap; also glibc's own upper bound for it.
constexpr std::size_t largest_from_heap = std::size_t(32) << 20;

} // namespace

void prefer_for(const void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (at + large_page - 1) & ~(large_page - 1);
    const std::uintptr_t end = (at + bytes) & ~(large_page - 1);
    if (data && end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void keep_large_blocks_on_heaps()
{
#if defined(__GLIBC__)
    // Where glibc itself moves both bounds once it gives back a block of
    // that size: kept on the heap below it, and up to twice it kept free at
    // the top of a heap rather than returned at once.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(largest_from_heap));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * largest_from_heap));
#endif
}

void prepare_thread_heap(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE) && UINTPTR_MAX > 0xffffffffu
    // glibc gives each further thread a heap of its own: a 64 MB
    // reservation aligned to its size, made writable step by step as the
    // heap grows, each step a system call and only as large as the block
    // that needs it. A large page is only placed where its whole 2 MB are
    // writable, so a heap grown that way has none. A few large blocks, taken
    // and given back at once, leave the stretch writable and untouched
    // (only their headers are written): the small blocks that follow are
    // placed in it without a system call and are backed 2 MB at a time.
    constexpr std::uintptr_t heap_span = std::uintptr_t(64) << 20;
    constexpr std::size_t step = std::size_t(24) << 20;
    constexpr std::size_t least = std::size_t(1) << 20;
    static_assert(step < largest_from_heap, "the blocks must come from the heap");
    void *probe = std::malloc(1);
    if (!probe)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    // The first heap lies in the data segment, below the break; the others
    // are mapped far above it.
    if (at >= reinterpret_cast<std::uintptr_t>(sbrk(0))) {
        const std::uintptr_t base = at & ~(heap_span - 1);
        madvise(reinterpret_cast<void *>(base), heap_span, MADV_HUGEPAGE);
        const std::size_t room = heap_span - (at - base) - least;
        std::size_t wanted = bytes < room ? bytes : room;
        void *blocks[heap_span / step + 1] = {};
        for (void *&block : blocks) {
            const std::size_t size = wanted < step ? wanted : step;
            if (size < least || !(block = std::malloc(size)))
                break;
            wanted -= size;
        }
        // Given back last first, so each joins the free top of the heap.
        for (auto it = std::rbegin(blocks); it != std::rend(blocks); ++it)
            std::free(*it);
    }
    std::free(probe);
#else
    (void)bytes;
#endif
}

void prepare_first_heap(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    // The first heap grows by brk; one block taken and given back grows it
    // at once, and as the trim bound is above it, the stretch stays. Only
    // the stretch made now can be marked: what brk adds later is mapped
    // apart from it, with small pages as before.
    void *block = std::malloc(bytes);
    if (!block)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (at < end && end - at >= bytes)
        prefer_for(block, end - at);
    std::free(block);
#else
    (void)bytes;
#endif
}

} // namespace vexa::large_pages
