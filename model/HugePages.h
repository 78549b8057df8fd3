#pragma once

// Large blocks on huge pages. On Linux a block that is marked for transparent
// huge pages before it is first touched takes one page fault per 2 MiB
// instead of one per 4 KiB: filling a block of tens of MB then takes a few
// dozen faults instead of thousands, and walks across it miss the TLB far
// less. Elsewhere, and where the system refuses, the blocks are plain ones;
// their contents are the same either way.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Marks the 2 MiB-aligned part of the block, which nobody has touched yet.
void adviseHugePages(const void* block, std::size_t bytes);

// An uninitialised block of bytes (at least 1); from 1 MiB on, aligned to and
// rounded up to 2 MiB and marked for huge pages. Throws std::bad_alloc.
// Released with freeHugePageBlock.
void* allocateHugePageBlock(std::size_t bytes);
void freeHugePageBlock(void* block) noexcept;

struct HugePageFree {
    void operator()(void* block) const { freeHugePageBlock(block); }
};

template <class T> using HugePageArray = std::unique_ptr<T[], HugePageFree>;

// count uninitialised elements of a trivial type in such a block.
template <class T> HugePageArray<T> allocateHugePageArray(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    return HugePageArray<T>(static_cast<T*>(allocateHugePageBlock(count * sizeof(T))));
}

// An allocator for std::vector over such blocks. Elements that a resize adds
// are default-initialised (left as they are for trivial types), so a buffer
// about to be overwritten by a read is not first filled with zeros.
template <class T> struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <class U> HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(allocateHugePageBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { freeHugePageBlock(block); }

    template <class U, class... Args> void construct(U* place, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            ::new (static_cast<void*>(place)) U;
        } else {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    }

    template <class U> bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }
};

// Bytes of a file, or a copy of them, in huge-page blocks.
using HugePageBytes = std::vector<uint8_t, HugePageAllocator<uint8_t>>;
