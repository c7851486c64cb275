/*
 * Hands out anonymous mappings that start on a 2 MB boundary and advises the kernel to back them
 * with huge pages. An atomic counter adds each block's size on allocation and subtracts it on
 * free, so HugeBlockBytes may be read from any thread.
 */
#include "platform/core/HugePages.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace {

std::atomic<std::size_t> AllocatedBytes{0};

}  // namespace

void AdviseHugePages(void *Block, std::size_t Bytes)
{
#ifdef MADV_HUGEPAGE
    // Only whole huge pages inside the range qualify: Block at 1 MB with 6 MB gives from 2 MB and
    // to 6 MB, two huge pages.
    const auto from = (reinterpret_cast<std::uintptr_t>(Block) + HugePageSize - 1) & ~(HugePageSize - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(Block) + Bytes) & ~(HugePageSize - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    (void)Block;
    (void)Bytes;
#endif
}

void *AllocateHugeBlock(std::size_t Bytes)
{
    // Mapped with a huge page to spare, then cut to the boundary: the parts
    // before and after it are given back at once.
    void *mapped = mmap(nullptr, Bytes + HugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const auto aligned = (start + HugePageSize - 1) & ~(HugePageSize - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    // A mapping at 3 MB gives aligned 4 MB, so 1 MB is unmapped before it and the last 1 MB past
    // aligned + Bytes after it.
    if (const std::size_t after = start + HugePageSize - aligned; after > 0)
        munmap(reinterpret_cast<void *>(aligned + Bytes), after);
    void *block = reinterpret_cast<void *>(aligned);
    AdviseHugePages(block, Bytes);
    AllocatedBytes += Bytes;
    return block;
}

void FreeHugeBlock(void *Block, std::size_t Bytes)
{
    munmap(Block, Bytes);
    AllocatedBytes -= Bytes;
}

std::size_t HugeBlockBytes()
{
    return AllocatedBytes;
}
