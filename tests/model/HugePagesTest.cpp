// Blocks for large buffers: small ones plain, from 1 MiB on aligned to 2 MiB,
// every byte usable, released through the same pair of calls on every system.

#include "HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(HugePages, blocksAreAlignedUsableAndReleased) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Case {
        std::size_t bytes;
        std::size_t alignment;
    };
    const Case cases[] = {
        {0, alignof(std::max_align_t)},
        {1, alignof(std::max_align_t)},
        {kMiB - 1, alignof(std::max_align_t)},
        {kMiB, 2 * kMiB},
        {5 * kMiB + 3, 2 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        HugePageArray<uint8_t> block = allocateHugePageArray<uint8_t>(c.bytes);
        ASSERT_NE(block.get(), nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % c.alignment, 0u);
        if (c.bytes > 0) {
            std::memset(block.get(), 0xA5, c.bytes);
            EXPECT_EQ(block[c.bytes - 1], 0xA5);
        }
    }
    HugePageBytes bytes(3 * kMiB, 7);
    bytes.resize(6 * kMiB);
    EXPECT_EQ(bytes[3 * kMiB - 1], 7);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.data()) % (2 * kMiB), 0u);
}
