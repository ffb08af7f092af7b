#pragma once

// Work cut into parts that threads of their own do side by side. The parts must not share
// anything they change; whatever they read must stay unchanged until they are done.
//
// Two ways: parts taken one after another by a few threads (runPartsSideBySide, and
// makePartsInOrder for parts handed on in order), or one pass over a long list cut into one
// consecutive range per core (inParallelParts), for passes bound by reading the recorded tables.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The threads side-by-side work may use: the machine's cores, at least one.
std::size_t workerThreadCount();

// The threads for one of several pieces of work that run at once (the reports of a batch, each
// with its stretches): half the cores, at least two. Together they still use every core, and
// what finished parts wait for the file stays bounded.
std::size_t sharedWorkerThreadCount();

// Calls part(k) for every k below `count`, on up to `threads` threads (the caller's among
// them), and returns once all are done. The first exception a part throws is thrown again here
// after every started part has ended.
void runPartsSideBySide(std::size_t count, std::size_t threads,
                        const std::function<void(std::size_t)>& part);

// Makes parts 0 … count − 1 with make(k) on up to `threads` threads and hands each to
// take(k, part) on the caller's thread, in order. At most `ahead` parts are made and not yet
// taken, which bounds the memory that finished parts hold. When take returns false no further
// part is started and the result is false; otherwise true. The first exception of a make or a
// take is thrown again after every worker has ended.
template <class Make, class Take>
bool makePartsInOrder(std::size_t count, std::size_t threads, std::size_t ahead, Make&& make,
                      Take&& take) {
    using Part = decltype(make(std::size_t{0}));
    if (count == 0) {
        return true;
    }
    threads = std::clamp<std::size_t>(threads, 1, count);
    ahead = std::max(ahead, threads);
    std::mutex mutex;
    std::condition_variable made;  // a part is ready, or the work ends
    std::condition_variable taken; // a part was taken, or the work ends
    std::vector<std::optional<Part>> parts(count);
    std::size_t nextToMake = 0;
    std::size_t nextToTake = 0;
    bool ending = false;
    std::exception_ptr failure;
    const auto fail = [&] {
        const std::lock_guard lock(mutex);
        if (!failure) {
            failure = std::current_exception();
        }
        ending = true;
    };
    const auto work = [&] {
        while (true) {
            std::size_t k = 0;
            {
                std::unique_lock lock(mutex);
                taken.wait(lock, [&] {
                    return ending || nextToMake >= count || nextToMake < nextToTake + ahead;
                });
                if (ending || nextToMake >= count) {
                    return;
                }
                k = nextToMake++;
            }
            try {
                Part part = make(k);
                const std::lock_guard lock(mutex);
                parts[k].emplace(std::move(part));
            } catch (...) {
                fail();
            }
            made.notify_all();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    bool completed = true;
    for (std::size_t k = 0; k < count && completed; ++k) {
        std::optional<Part> part;
        {
            std::unique_lock lock(mutex);
            made.wait(lock, [&] { return parts[k].has_value() || ending; });
            if (!parts[k]) {
                completed = false;
                break;
            }
            part.swap(parts[k]);
            nextToTake = k + 1;
        }
        taken.notify_all();
        try {
            completed = take(k, std::move(*part));
        } catch (...) {
            fail();
            completed = false;
        }
    }
    {
        const std::lock_guard lock(mutex);
        ending = true;
    }
    taken.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return completed;
}

// How many parts inParallelParts makes of `count` items, parts at least `minimum` long.
inline std::size_t parallelPartCount(std::size_t count, std::size_t minimum) {
    return std::clamp<std::size_t>(count / std::max<std::size_t>(minimum, 1), 1,
                                   workerThreadCount());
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
