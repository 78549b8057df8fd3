/*
 * Sizes a split of work by its amount and the machine: 2500 items at 1000 per thread give at most
 * 2.
 */
#include "ThreadSplit.h"

int32_t hardwareThreads() {
    const auto hardware = static_cast<int64_t>(std::thread::hardware_concurrency());
    return static_cast<int32_t>(std::clamp<int64_t>(hardware, 1, kMaxThreads));
}

int32_t threadsFor(int64_t items, int64_t itemsPerThread) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(items / std::max<int64_t>(itemsPerThread, 1), 1, hardwareThreads()));
}
