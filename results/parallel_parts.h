#pragma once

// One pass over a long list split into parts that run side by side on the machine's cores: the
// audits' summaries over millions of rows are bound by reading the recorded tables.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// How many parts inParallelParts makes of `count` items, parts at least `minimum` long.
inline std::size_t parallelPartCount(std::size_t count, std::size_t minimum) {
    const std::size_t cores = std::max<unsigned>(std::thread::hardware_concurrency(), 1u);
    return std::clamp<std::size_t>(count / std::max<std::size_t>(minimum, 1), 1, cores);
}

// Calls work(part, begin, end) for consecutive ranges covering [0, count), part by part in
// order of position, on up to the machine's number of threads; the calling thread takes the
// first part. Results kept per part (parallelPartCount of them) combine in order. What a part
// throws (running out of memory) is thrown on the calling thread once every part has ended.
template <typename Work>
void inParallelParts(std::size_t count, std::size_t minimum, const Work& work) {
    const std::size_t parts = parallelPartCount(count, minimum);
    const std::size_t size = (count + parts - 1) / std::max<std::size_t>(parts, 1);
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](std::size_t part, std::size_t begin, std::size_t end) {
        try {
            work(part, begin, end);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> others;
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t begin = std::min(count, part * size);
        const std::size_t end = std::min(count, begin + size);
        try {
            others.emplace_back(run, part, begin, end);
        } catch (...) {
            run(part, begin, end); // no thread to be had: this one does the part
        }
    }
    run(std::size_t{0}, std::size_t{0}, std::min(count, size));
    for (std::thread& thread : others) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}
