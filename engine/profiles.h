#pragma once

// A resource's power profile: a piecewise-linear curve through its samples, repeated every
// profilePeriod hours. Without samples (or without a period) the resource runs at `power`.

#include "engine/configuration.h"

// Profile value (kW) at time t (h).
double profileValueAt(const ResourceRecord& resource, double t);

// Integral (kWh) of the profile over [a, b]; meant for a and b within one period, 0 when b <= a.
double integrateProfile(const ResourceRecord& resource, double a, double b);

// Mean profile value (kW) over [t, t + dt]; the value at t when dt <= 0.
double profileMean(const ResourceRecord& resource, double t, double dt);
