#pragma once

// The network's power in every interval, summed over the configured HUBs and over the traces,
// as the External Providers and Sinker texts tabulate it (kW, one value per interval).

#include "reports/power_report_inputs.h"

#include <vector>

struct NetworkPowerSeries {
    std::vector<double> demand;         // HUB demand
    std::vector<double> served;         // max(demand - unserved, 0) per HUB
    std::vector<double> unserved;       // HUB unserved demand
    std::vector<double> generation;     // HUB Provider power
    std::vector<double> discharge;      // max(P, 0) of the B_Storage traces
    std::vector<double> charging;       // max(-P, 0) of the B_Storage traces
    std::vector<double> sinker;         // max(P, 0) of the Sinker traces
    std::vector<double> externalImport; // max(P, 0) of the External Provider traces
};

// One pass over the interval records and one over the traces.
NetworkPowerSeries networkPowerSeries(const ReportTimeBase& base);
