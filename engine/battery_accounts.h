#pragma once

// The energy and value held in each battery over a run, and the bookings that change them.

#include "engine/configuration.h"
#include "engine/interval_recording.h"

#include <cstddef>
#include <vector>

struct BatteryAccounts {
    std::vector<std::vector<double>> stored;    // [hub][battery] kWh
    std::vector<std::vector<double>> inventory; // [hub][battery] EUR
};

// At the run start: initialSoc x capacity / 100 stored, valued at the battery's tariff net of
// its sales margin.
BatteryAccounts openBatteryAccounts(const std::vector<HubRecord>& hubs);

// Inventory value per kWh stored; 0 for a battery holding (almost) nothing.
double unitInventoryCost(double inventory, double stored);

// (1 + sellProfit/100) x unit cost / linkEfficiency: the price per kWh the battery offers.
double sellingOffer(const ResourceRecord& battery, double inventory, double stored);

double minimumStored(const ResourceRecord& battery); // kWh at minSoc
double maximumStored(const ResourceRecord& battery); // kWh at maxSoc

// Books `power` kW delivered at the battery's HUB side for dt hours, taken from the battery
// through its link efficiency, into the battery's current-interval values and the HUB's
// battery discharge total. The stored energy does not fall below the minimum.
void bookBatteryDischarge(BatteryAccounts& accounts, IntervalRecording& recording, std::size_t hub,
                          std::size_t battery, double power, double dt);
