#include "HugePages.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#elif defined(_WIN32)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a block is not worth a huge page of its own.
constexpr std::size_t kHugeFrom = std::size_t{1} << 20;

// An aligned block released by freeHugePageBlock. Windows has no
// std::aligned_alloc: its aligned blocks come from _aligned_malloc and go back
// through _aligned_free, so every block is one of those there.
void* alignedBlock(std::size_t alignment, std::size_t bytes) {
#if defined(_WIN32)
    return _aligned_malloc(bytes, alignment);
#else
    return alignment <= alignof(std::max_align_t) ? std::malloc(bytes)
                                                  : std::aligned_alloc(alignment, bytes);
#endif
}

} // namespace

void freeHugePageBlock(void* block) noexcept {
#if defined(_WIN32)
    _aligned_free(block);
#else
    std::free(block);
#endif
}

void adviseHugePages([[maybe_unused]] const void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t end = begin + bytes;
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}

void* allocateHugePageBlock(std::size_t bytes) {
    bytes = bytes == 0 ? 1 : bytes;
    void* block = nullptr;
    if (bytes >= kHugeFrom && bytes <= SIZE_MAX - kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        block = alignedBlock(kHugePage, rounded);
        if (block != nullptr) {
            adviseHugePages(block, rounded);
        }
    } else {
        block = alignedBlock(alignof(std::max_align_t), bytes);
    }
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}
