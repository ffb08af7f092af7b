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

// The value at the midpoint m of a piece that ends at sample k (k = the sample count for a piece
// after the last sample) and starts no earlier than sample k - 1: sample pair (k - 1, k) holds
// m, unless rounding puts m on sample k or outside the period, where the search decides.
double pieceValue(const Samples& samples, double period, double m, std::size_t k) {
    if (!(m >= 0.0 && m < period) || (k < samples.size() && !(m < samples[k].time))) {
        return valueAtPhase(samples, period, phaseOf(m, period), true);
    }
    if (k > 0 && k < samples.size()) {
        return interpolate(samples[k - 1], samples[k], m);
    }
    return wrapValue(samples, period, m);
}

// integrate() over increasing samples, given the first sample after a: the pieces are walked in
// order instead of searched.
double integrateFrom(const ResourceRecord& resource, double a, double b, std::size_t first) {
    const Samples& samples = resource.profile;
    const double period = resource.profilePeriod;
    double cur = a;
    double sum = 0.0;
    std::size_t k = first;
    const auto addPieceTo = [&](double end) {
        sum += (end - cur) * pieceValue(samples, period, cur + (end - cur) * 0.5, k);
        cur = end;
    };
    for (; k < samples.size() && samples[k].time < b; ++k) {
        addPieceTo(samples[k].time);
    }
    if (b > cur) {
        addPieceTo(b);
    }
    return sum;
}

// The first sample after `phase`, moved on from where the cursor stood.
std::size_t firstSampleAfter(const Samples& samples, double phase, ProfileCursor& cursor) {
    if (!(phase >= cursor.phase)) {
        cursor.next = 0;
    }
    while (cursor.next < samples.size() && !(samples[cursor.next].time > phase)) {
        ++cursor.next;
    }
    cursor.phase = phase;
    return cursor.next;
}

std::size_t firstSampleAfterZero(const Samples& samples) {
    std::size_t k = 0;
    while (k < samples.size() && !(samples[k].time > 0.0)) {
        ++k;
    }
    return k;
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

double profileMean(const ResourceRecord& resource, double t, double dt, bool timesIncrease,
                   ProfileCursor& cursor) {
    if (!timesIncrease || hasNoCurve(resource) || dt <= 0.0 || resource.profile.size() == 1) {
        return profileMean(resource, t, dt, timesIncrease);
    }
    const Samples& samples = resource.profile;
    const double period = resource.profilePeriod;
    const double p = phaseOf(t, period);
    const double head = std::min(period - p, dt);
    double sum = integrateFrom(resource, p, p + head, firstSampleAfter(samples, p, cursor));
    double rest = std::max(dt - head, 0.0);
    if (rest >= period) {
        sum += integrateFrom(resource, 0.0, period, firstSampleAfterZero(samples)) *
               std::floor(rest / period);
        rest = std::fmod(rest, period);
    }
    if (rest > 0.0) {
        sum += integrateFrom(resource, 0.0, rest, firstSampleAfterZero(samples));
    }
    return sum / dt;
}
