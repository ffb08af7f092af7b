/*
 * Keeps two parallel balances per battery, energy and the money tied up in it, from which the
 * selling price is derived. The opening sets both, and a discharge then lowers both while adding
 * cost basis, revenue and energy to the interval recording. Bookings look the battery up in the
 * live g_hubs, so the accounts must have been opened from HUB lists of the same shape.
 */
#include "engine/battery_accounts.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"

#include <algorithm>

BatteryAccounts openBatteryAccounts(const std::vector<HubRecord>& hubs) {
    BatteryAccounts accounts;
    for (const HubRecord& hub : hubs) {
        std::vector<double> stored;
        std::vector<double> inventory;
        for (const ResourceRecord& battery : hub.bStorage) {
            const double energy = battery.initialSoc * battery.capacity / 100.0;
            stored.push_back(energy);
            // Worked back from the tariff so that the first sellingOffer equals it. With 95 kWh,
            // tariff 0.21, efficiency 1 and profit 5, the inventory is 19 EUR, or 0.20 per kWh,
            // and the offer is 1.05 x 0.20 = 0.21. The floor keeps a profit of -100 or less from
            // dividing by zero or changing the sign.
            inventory.push_back(energy * battery.linkEfficiency * battery.tariff /
                                std::max(1.0 + battery.sellProfit / 100.0, 1e-9));
        }
        accounts.stored.push_back(std::move(stored));
        accounts.inventory.push_back(std::move(inventory));
    }
    return accounts;
}

double unitInventoryCost(double inventory, double stored) {
    return stored <= 1e-12 ? 0.0 : inventory / stored;
}

double sellingOffer(const ResourceRecord& battery, double inventory, double stored) {
    return (1.0 + battery.sellProfit / 100.0) * unitInventoryCost(inventory, stored) /
           battery.linkEfficiency;
}

double minimumStored(const ResourceRecord& battery) {
    return battery.capacity * battery.minSoc / 100.0;
}

double maximumStored(const ResourceRecord& battery) {
    return battery.capacity * battery.maxSoc / 100.0;
}

void bookBatteryDischarge(BatteryAccounts& accounts, IntervalRecording& recording, std::size_t hub,
                          std::size_t battery, double power, double dt) {
    const ResourceRecord& record = g_hubs[hub].bStorage[battery];
    const double eta = record.linkEfficiency;
    double& stored = accounts.stored[hub][battery];
    double& inventory = accounts.inventory[hub][battery];
    // Read before either balance changes, so that cost basis, revenue and inventory all use the
    // same unit cost.
    const double u = unitInventoryCost(inventory, stored);
    // Delivering 18 kW for 0.5 h at efficiency 0.9 takes 10 kWh from the battery, though only 9
    // count as discharged.
    const double taken = dt * power / std::max(eta, 1e-12);
    stored = std::max(stored - taken, minimumStored(record));
    recording.dischargeCostBasis(hub, battery) += u * taken;
    recording.dischargeRevenue(hub, battery) +=
        (1.0 + record.sellProfit / 100.0) * u / eta * dt * power;
    recording.dischargedEnergy(hub, battery) += dt * power;
    inventory = std::max(inventory - u * taken, 0.0);
    g_hubTotals[hub].batteryDischargeEnergy += dt * power;
}
