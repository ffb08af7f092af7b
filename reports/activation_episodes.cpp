/*
 * Turns intervals visited in time order into episodes: an open one closes at 2 on an inactive
 * interval starting at 2, or at 3 if that interval is active, last and 1 long.
 */
#include "reports/activation_episodes.h"

#include <algorithm>

bool ActivationEpisodes::enter(double start) {
    if (open_) {
        return false;
    }
    open_ = true;
    ++count_;
    start_ = start;
    return true;
}

std::optional<double> ActivationEpisodes::leave(bool active, bool last, double start,
                                                double length) {
    if (!open_ || (active && !last)) {
        return std::nullopt;
    }
    open_ = false;
    const double end = active ? start + length : start;
    longest_ = std::max(longest_, end - start_);
    return end;
}
