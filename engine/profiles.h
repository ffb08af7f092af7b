#pragma once

// A resource's power profile: a piecewise-linear curve through its samples, repeated every
// profilePeriod hours. Without samples (or without a period) the resource runs at `power`.

#include "engine/configuration.h"

#include <vector>

// Profile value (kW) at time t (h).
double profileValueAt(const ResourceRecord& resource, double t);

// Integral (kWh) of the profile over [a, b]; meant for a and b within one period, 0 when b <= a.
double integrateProfile(const ResourceRecord& resource, double a, double b);

// Mean profile value (kW) over [t, t + dt]; the value at t when dt <= 0.
double profileMean(const ResourceRecord& resource, double t, double dt);

// Whether a profile's sample times strictly increase, as the rule check demands; such a profile
// is searched by bisection.
bool profileTimesIncrease(const ResourceRecord& resource);

// The same mean with the ordering already known (a run finds it once per resource).
double profileMean(const ResourceRecord& resource, double t, double dt, bool timesIncrease);

// Where the last interval mean of a profile began, so that the mean of a later interval moves on
// from there instead of searching the samples again.
struct ProfileCursor {
    std::size_t next = 0; // the first sample after `phase`
    double phase = 0.0;
};

// profileMean that moves `cursor` with time; the same value as the search gives.
double profileMean(const ResourceRecord& resource, double t, double dt, bool timesIncrease,
                   ProfileCursor& cursor);

// profileTimesIncrease of every Provider and Consumer, [hub][position]; empty lists mean
// "not known yet", and the profile is then examined on every call.
struct ProfileOrder {
    std::vector<std::vector<char>> providers;
    std::vector<std::vector<char>> consumers;
};

ProfileOrder profileOrderOf(const std::vector<HubRecord>& hubs);

// profileMean with the ordering taken from `order` when it covers the resource.
double profileMean(const ResourceRecord& resource, double t, double dt,
                   const std::vector<std::vector<char>>& order, std::size_t hub,
                   std::size_t position);
