#pragma once

// The editable copies of a HUB's resources that the user interface reads and writes back.

#include "engine/configuration.h"

#include <string>
#include <vector>

struct ResourceView {
    std::string id;
    std::string description;
    double power = 0.0;    // kW
    double capacity = 0.0; // Provider Pmax in kW, B_Storage capacity in kWh
    double tariff = 0.0;   // EUR/kWh
    double linkCapacity = 0.0;
    double linkEfficiency = 1.0;
    double distance = 0.0; // km
    double initialSoc = 95.0;
    double minSoc = 25.0;
    double maxSoc = 95.0;
    double sellProfit = 5.0;
    double maxCharge = -1.0; // kW; -1: no separate charge limit
    int chargingMode = 2;
    bool fixedAtPmax = false;
    std::vector<ProfilePoint> profile;
    int sourceIndex = -1; // position of the record the view was made from; -1 for a new one

    bool operator==(const ResourceView&) const = default;
};

// Copies of the resources of that kind (0 Providers, 1 Consumers, 2 B_Storage, any other
// Sinkers), in list order.
std::vector<ResourceView> ezuResources(int hub, int kind);

// How many resources of that kind all HUBs have and the sum of their `capacity` in HUB and
// list order, without copying them (the overview asks for it several times a second).
struct ResourceTotals {
    int count = 0;
    double capacitySum = 0.0;
};
ResourceTotals ezuResourceTotals(int kind);

// Replaces the list of kind 0 to 3 of the HUB by the views; performance events follow their
// resource through reordering and are dropped with it. Refused changes leave everything as it
// was and the message says why.
bool ezuSetResources(int hub, int kind, const std::vector<ResourceView>& views,
                     std::string& message);
