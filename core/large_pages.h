#pragma once

#include <cstddef>

namespace vexa::large_pages {

// Memory a process writes for the first time costs the system one fault a
// page; with 4 KB pages the tens of megabytes a data set is made of are
// thousands of faults, each a dear one on a virtual machine. These ask for
// 2 MB pages instead where the system gives them on request (Linux's
// transparent huge pages), and do nothing elsewhere. Only hints: nothing
// changes but how the memory is backed.

// For the whole 2 MB stretches inside a block that has not been written yet.
void prefer_for(const void *data, std::size_t bytes);

// Room for `elements` more in `container` (a std::vector or QList), asked
// for at once and, when it is large, on large pages.
template <typename Container>
void reserve(Container &container, std::size_t elements)
{
    container.reserve(static_cast<decltype(container.size())>(container.size() + elements));
    prefer_for(container.data() + container.size(), elements * sizeof(*container.data()));
}

// From now on, blocks up to 32 MB come from the allocator's heaps rather
// than from mappings of their own, which are fresh pages every time (glibc
// moves its bounds there by itself once it frees such a block).
// For the whole process: call it while no other thread runs.
void keep_large_blocks_on_heaps();

// Readies the calling thread's own heap for about `bytes` of allocations to
// come: writable at once and backed by large pages, instead of a page at a
// time as the allocator meets each new need. For a thread that is about to
// build a large structure, after keep_large_blocks_on_heaps(); it leaves the
// process's first heap alone, which other threads share.
void prepare_thread_heap(std::size_t bytes);

// The same for the process's first heap (the one the first thread uses),
// for about `bytes` (less than 32 MB) of allocations to come, after
// keep_large_blocks_on_heaps().
void prepare_first_heap(std::size_t bytes);

} // namespace vexa::large_pages
