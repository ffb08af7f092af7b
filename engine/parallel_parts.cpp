/*
 * Threads draw part numbers from one shared atomic counter, so a thread that ends early simply
 * takes the next part and no number is handed out twice.
 */
#include "engine/parallel_parts.h"

#include <atomic>

std::size_t workerThreadCount() {
    // hardware_concurrency may return 0 when the number is unknown.
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

std::size_t sharedWorkerThreadCount() {
    return std::max<std::size_t>(2, workerThreadCount() / 2);
}

void runPartsSideBySide(std::size_t count, std::size_t threads,
                        const std::function<void(std::size_t)>& part) {
    if (count == 0) {
        return;
    }
    // More threads than parts would find nothing to do. clamp needs a count of at least 1, which
    // the return above ensures.
    threads = std::clamp<std::size_t>(threads, 1, count);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::exception_ptr failure;
    const auto work = [&] {
        for (std::size_t k = next++; k < count; k = next++) {
            try {
                part(k);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                // Parts already drawn still run to their end.
                next = count; // no further part starts
            }
        }
    };
    std::vector<std::thread> others;
    others.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        others.emplace_back(work);
    }
    work();
    for (std::thread& thread : others) {
        thread.join();
    }
    // Every thread has been joined, so failure can be read without the lock.
    if (failure) {
        std::rethrow_exception(failure);
    }
}
