#pragma once

// What a long piece of work tells whoever shows its progress (how much of how much is done),
// and whether it is asked to stop. The work and the one who watches it may be on different
// threads.
//
// Work that runs with a watch installed for its thread (WatchedWork) can be stopped from deep
// inside: stopPoint() throws WorkStopped once the watch's stop flag is set.

#include <atomic>
#include <exception>

class WorkWatch {
public:
    WorkWatch() : stop_(ownStop_) {}
    // A watch whose stop request is the given flag, shared with other watches.
    explicit WorkWatch(const std::atomic<bool>& stop) : stop_(stop) {}
    WorkWatch(const WorkWatch&) = delete;
    WorkWatch& operator=(const WorkWatch&) = delete;

    // Asks the work to stop (only a watch with a flag of its own).
    void requestStop() { ownStop_.store(true); }
    bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }

    // `done` of `total` steps (a total of 0: not known yet).
    void setProgress(long long done, long long total) {
        total_.store(total, std::memory_order_relaxed);
        done_.store(done, std::memory_order_relaxed);
    }
    void setDone(long long done) { done_.store(done, std::memory_order_relaxed); }
    long long done() const { return done_.load(std::memory_order_relaxed); }
    long long total() const { return total_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> ownStop_{false};
    const std::atomic<bool>& stop_;
    std::atomic<long long> done_{0};
    std::atomic<long long> total_{0};
};

// Thrown by stopPoint when the work of this thread is asked to stop.
struct WorkStopped : std::exception {
    const char* what() const noexcept override { return "work stopped"; }
};

// Installs a watch for the work of this thread while it lives (the previous one afterwards).
class WatchedWork {
public:
    explicit WatchedWork(WorkWatch& watch);
    ~WatchedWork();
    WatchedWork(const WatchedWork&) = delete;
    WatchedWork& operator=(const WatchedWork&) = delete;

private:
    WorkWatch* previous_;
};

// The watch of this thread's work; null when none is installed.
WorkWatch* currentWorkWatch();

// Throws WorkStopped when this thread's work is asked to stop; cheap enough for every line.
void stopPoint();
