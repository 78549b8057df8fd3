#include "ThreadSplit.h"

int32_t hardwareThreads(int32_t cap) {
    const auto hardware = static_cast<int64_t>(std::thread::hardware_concurrency());
    return static_cast<int32_t>(std::clamp<int64_t>(hardware, 1, std::max(cap, int32_t{1})));
}
