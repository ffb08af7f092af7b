#pragma once

// Small networks for engine tests, installed into the process-wide configuration.

#include "engine/configuration.h"

#include <string>

// n empty HUBs with disabled External Providers, no lines, no events.
void installEmptyHubs(int n);

// Appends a line from HUB a to HUB b with the same capacity and efficiency both ways.
void addLine(int a, int b, double capacity, double efficiency, double length,
             bool singleDirection = true);

// A resource whose power, link capacity and (Provider) Pmax are `power`.
ResourceRecord resource(const std::string& id, double power, double linkEfficiency = 1.0);

// The largest network the rule check accepts: 32 HUBs with 200 resources of each kind, every
// External Provider enabled and a line between every two HUBs, for 100000 intervals of 0.25 h.
void installLargestNetwork();
