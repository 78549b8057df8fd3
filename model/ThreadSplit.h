#pragma once

// The one way the program splits work over threads: a range 0..count cut into
// consecutive parts, each run on a thread of its own, the caller waiting for
// all of them. Callers choose how many parts (threadsFor and hardwareThreads
// give the count for the machine); what a part computes must not depend on the
// thread it runs on, so results are the same for every count.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// The most threads one piece of work is split over. Each thread keeps its own
// buffers (a depth buffer of the picture in the preview, about 2 MB of tables
// for the normals of a 255-cell grid), so memory stays bounded on machines
// with many cores; a 255^3 grid gains little from more.
inline constexpr int32_t kMaxThreads = 8;

// The machine's hardware threads, 1 when it cannot tell, at most kMaxThreads.
int32_t hardwareThreads();

// Threads for work of items items where a thread is worth starting for every
// itemsPerThread of them: items / itemsPerThread, at least 1, at most
// hardwareThreads().
int32_t threadsFor(int64_t items, int64_t itemsPerThread);

// Runs work(part, begin, end) for parts consecutive ranges that together cover
// 0..count: part k gets [count * k / parts, count * (k + 1) / parts). Part 0
// runs on the calling thread, every other part on a thread of its own; a part
// whose thread cannot be started runs on the calling thread instead. Returns
// once every part has finished; when parts threw, the exception of the first
// of them in part order is thrown then.
template <class Work> void splitAcrossThreads(int32_t count, int32_t parts, const Work& work) {
    parts = std::max(parts, int32_t{1});
    const auto begin = [count, parts](int32_t part) {
        return static_cast<int32_t>(static_cast<int64_t>(count) * part / parts);
    };
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
    const auto runPart = [&](int32_t part) {
        try {
            work(part, begin(part), begin(part + 1));
        } catch (...) {
            failures[static_cast<std::size_t>(part)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(static_cast<std::size_t>(parts - 1));
        for (int32_t part = 1; part < parts; ++part) {
            try {
                threads.emplace_back(runPart, part);
            } catch (const std::system_error&) {
                runPart(part); // no thread to be had
            }
        }
        runPart(0);
    } // the threads join here
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
