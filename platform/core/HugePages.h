#pragma once

#include <cstddef>

// Room for much data that is filled at once, in huge pages (2 MB) where the
// system has them: filling such room then faults in a few pages instead of
// hundreds of small ones.

constexpr std::size_t HugePageSize = std::size_t(2) * 1024 * 1024;

// Marks the whole huge pages within the Bytes at Block for huge pages.
void AdviseHugePages(void *Block, std::size_t Bytes);

// A block of Bytes (a multiple of the page size) that starts at a huge-page
// boundary, its whole huge pages marked for huge pages, not yet touched;
// raises std::bad_alloc. Given back by FreeHugeBlock with the same size.
void *AllocateHugeBlock(std::size_t Bytes);
void FreeHugeBlock(void *Block, std::size_t Bytes);

// The bytes of all blocks now allocated (they are not part of the C heap).
std::size_t HugeBlockBytes();
