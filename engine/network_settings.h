#pragma once

// Reading and changing the network's shape and settings: HUB count, External Providers, lines,
// market settlement, time base and report options.

#include "engine/configuration.h"
#include "engine/configuration_state.h"

#include <string>
#include <vector>

struct MarketSettlement {
    bool settleAtHighestTariff = false;
    bool compensateUnsold = false;
    double compensationPercent = 20.0; // % of each Provider's offered tariff
    double transmissionTariff = 0.0;   // EUR/(kWh*km)

    bool operator==(const MarketSettlement&) const = default;
};

struct SimulationTimeBase {
    double duration = 24.0; // h
    double step = 0.5;      // h
    double horizon = 0.5;   // h, Mode B
    int mode = 0;           // 0 Mode A, 1 Mode B

    bool operator==(const SimulationTimeBase&) const = default;
};

int ezuHubCount();
// Accepts 1 to 32; a different count resizes the network. Runs no rule check.
bool ezuSetHubCount(int n);
// Resizes to n HUBs, dropping what refers to removed ones. Does not check n.
void setHubCount(int n);

ExternalProviderRecord ezuExternalProvider(int hub);
bool ezuSetExternalProvider(int hub, const ExternalProviderRecord& record, std::string& message);

std::vector<LineRecord> ezuLines();
bool ezuSetLines(const std::vector<LineRecord>& lines, std::string& message);

MarketSettlement ezuMarketSettlement();
// Refuses a compensation outside 0..100 % or a negative tariff; runs no rule check.
bool ezuSetMarketSettlement(const MarketSettlement& settings);

SimulationTimeBase ezuSimulationSettings();
bool ezuSetSimulationSettings(const SimulationTimeBase& timeBase, std::string& message);

// Power mask first, economics mask second.
ReportOptions ezuReportOptions();
// Stores both masks (each 0..15) and marks the project unsaved; the results stay.
bool ezuSetReportOptions(unsigned int power, unsigned int economics);
