#pragma once

// Contiguous episodes of active intervals as the External Provider and Sinker texts count them:
// an episode opens at an active interval and closes at the start of the first inactive interval,
// or at the end of the last interval when that one is active. Episodes are numbered from 1.

#include <optional>

class ActivationEpisodes {
public:
    // An active interval that starts at `start`: opens an episode when none is open and returns
    // whether it did.
    bool enter(double start);

    // After interval k: when it closes the open episode (k inactive, or k active and the last),
    // the episode's end, and the episode is closed; otherwise none.
    std::optional<double> leave(bool active, bool last, double start, double length);

    long long count() const { return count_; }
    double start() const { return start_; }
    double longest() const { return longest_; } // h, 0 without episodes

private:
    bool open_ = false;
    long long count_ = 0;
    double start_ = 0.0;
    double longest_ = 0.0;
};
