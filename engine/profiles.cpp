#include "engine/profiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Samples = std::vector<ProfilePoint>;

bool hasNoCurve(const ResourceRecord& resource) {
    return resource.profile.empty() || resource.profilePeriod <= 0.0;
}

// Times that strictly increase (what the rule check demands) leave exactly one sample pair
// around any phase, so that pair can be found by bisection instead of a scan.
bool hasIncreasingTimes(const Samples& samples) {
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (!(samples[i - 1].time < samples[i].time)) {
            return false;
        }
    }
    return true;
}

double phaseOf(double t, double period) {
    double p = std::fmod(t, period);
    if (p < 0.0) {
        p += period;
    }
    return p;
}

double interpolate(const ProfilePoint& left, const ProfilePoint& right, double p) {
    return left.value + (p - left.time) / (right.time - left.time) * (right.value - left.value);
}

// The segment from the last sample to the first one a period later, for phases that no sample
// pair holds (only profiles that do not start at 0 or end at the period have such phases).
double wrapValue(const Samples& samples, double period, double p) {
    const ProfilePoint& first = samples.front();
    const ProfilePoint& last = samples.back();
    if (p < first.time) {
        p += period;
    }
    const double span = period + first.time - last.time;
    if (span <= 1e-12) {
        return last.value;
    }
    return last.value + (p - last.time) / span * (first.value - last.value);
}

double valueAtPhase(const Samples& samples, double period, double p, bool increasing) {
    if (increasing) {
        const auto right = std::upper_bound(
            samples.begin(), samples.end(), p,
            [](double phase, const ProfilePoint& point) { return phase < point.time; });
        if (right != samples.begin() && right != samples.end()) {
            return interpolate(*(right - 1), *right, p);
        }
        return wrapValue(samples, period, p);
    }
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1].time <= p && p < samples[i].time) {
            return interpolate(samples[i - 1], samples[i], p);
        }
    }
    return wrapValue(samples, period, p);
}

double valueAt(const ResourceRecord& resource, double t, bool increasing) {
    if (hasNoCurve(resource)) {
        return resource.power;
    }
    const Samples& samples = resource.profile;
    const double p = phaseOf(t, resource.profilePeriod);
    if (samples.size() == 1) {
        return samples.front().value;
    }
    return valueAtPhase(samples, resource.profilePeriod, p, increasing);
}

// Splitting at the sample times makes every piece linear, so its midpoint value times its
// length is its exact area.
double integrate(const ResourceRecord& resource, double a, double b, bool increasing) {
    const Samples& samples = resource.profile;
    double cur = a;
    double sum = 0.0;
    const auto addPieceTo = [&](double end) {
        sum += (end - cur) * valueAt(resource, cur + (end - cur) * 0.5, increasing);
        cur = end;
    };
    if (increasing) {
        auto it = std::upper_bound(
            samples.begin(), samples.end(), a,
            [](double time, const ProfilePoint& point) { return time < point.time; });
        for (; it != samples.end() && it->time < b; ++it) {
            addPieceTo(it->time);
        }
    } else {
        for (const ProfilePoint& sample : samples) {
            if (cur < sample.time && sample.time < b) {
                addPieceTo(sample.time);
            }
        }
    }
    if (b > cur) {
        addPieceTo(b);
    }
    return sum;
}

} // namespace

double profileValueAt(const ResourceRecord& resource, double t) {
    return valueAt(resource, t, false);
}

double integrateProfile(const ResourceRecord& resource, double a, double b) {
    return integrate(resource, a, b, hasIncreasingTimes(resource.profile));
}

bool profileTimesIncrease(const ResourceRecord& resource) {
    return hasIncreasingTimes(resource.profile);
}

double profileMean(const ResourceRecord& resource, double t, double dt) {
    return profileMean(resource, t, dt, hasIncreasingTimes(resource.profile));
}

ProfileOrder profileOrderOf(const std::vector<HubRecord>& hubs) {
    ProfileOrder order;
    for (const HubRecord& hub : hubs) {
        auto& providers = order.providers.emplace_back();
        for (const ResourceRecord& provider : hub.providers) {
            providers.push_back(profileTimesIncrease(provider));
        }
        auto& consumers = order.consumers.emplace_back();
        for (const ResourceRecord& consumer : hub.consumers) {
            consumers.push_back(profileTimesIncrease(consumer));
        }
    }
    return order;
}

double profileMean(const ResourceRecord& resource, double t, double dt,
                   const std::vector<std::vector<char>>& order, std::size_t hub,
                   std::size_t position) {
    if (hub < order.size() && position < order[hub].size()) {
        return profileMean(resource, t, dt, order[hub][position] != 0);
    }
    return profileMean(resource, t, dt);
}

double profileMean(const ResourceRecord& resource, double t, double dt, bool timesIncrease) {
    if (hasNoCurve(resource)) {
        return resource.power;
    }
    if (dt <= 0.0) {
        return profileValueAt(resource, t);
    }
    if (resource.profile.size() == 1) {
        return resource.profile.front().value;
    }
    const bool increasing = timesIncrease;
    const double period = resource.profilePeriod;
    const double p = phaseOf(t, period);
    const double head = std::min(period - p, dt);
    double sum = integrate(resource, p, p + head, increasing);
    double rest = std::max(dt - head, 0.0);
    if (rest >= period) {
        sum += integrate(resource, 0.0, period, increasing) * std::floor(rest / period);
        rest = std::fmod(rest, period);
    }
    if (rest > 0.0) {
        sum += integrate(resource, 0.0, rest, increasing);
    }
    return sum / dt;
}
