#include "results/battery_economics.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/series_registry.h"

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The seven accounts the run booked for one battery.
struct BatteryAccounts {
    const Row* sellingOffer = nullptr;
    const Row* chargingExpenditure = nullptr;
    const Row* dischargeCostBasis = nullptr;
    const Row* dischargeRevenue = nullptr;
    const Row* inventoryValue = nullptr;
    const Row* chargedEnergy = nullptr;
    const Row* dischargedEnergy = nullptr;
};

const Row* accountRow(const BatterySeriesTable& table, std::size_t h, std::size_t b,
                      std::size_t n) {
    if (h >= table.size() || b >= table[h].size() || table[h][b].size() != n) {
        return nullptr;
    }
    return &table[h][b];
}

// The accounts of battery (h, b) when each holds exactly n values.
bool completeAccounts(std::size_t h, std::size_t b, std::size_t n, BatteryAccounts& accounts) {
    accounts.sellingOffer = accountRow(g_batterySellingOffer, h, b, n);
    accounts.chargingExpenditure = accountRow(g_batteryChargingExpenditure, h, b, n);
    accounts.dischargeCostBasis = accountRow(g_batteryDischargeCostBasis, h, b, n);
    accounts.dischargeRevenue = accountRow(g_batteryDischargeRevenue, h, b, n);
    accounts.inventoryValue = accountRow(g_batteryInventoryValue, h, b, n);
    accounts.chargedEnergy = accountRow(g_batteryChargedEnergy, h, b, n);
    accounts.dischargedEnergy = accountRow(g_batteryDischargedEnergy, h, b, n);
    for (const Row* row :
         {accounts.sellingOffer, accounts.chargingExpenditure, accounts.dischargeCostBasis,
          accounts.dischargeRevenue, accounts.inventoryValue, accounts.chargedEnergy,
          accounts.dischargedEnergy}) {
        if (row == nullptr) {
            return false;
        }
    }
    return true;
}

// The B_Storage entries of the battery in list order. The first of them whose state of charge
// reaches an interval supplies it; that entry only moves down the list as intervals advance.
class SocCursor {
public:
    SocCursor(std::size_t hub, const std::string& id) {
        for (const EntityTrace& trace : g_entityTraces) {
            if (trace.kind == EntityKinds::BStorage && trace.hub >= 0 &&
                static_cast<std::size_t>(trace.hub) == hub && trace.name == id) {
                entries_.push_back(&trace);
            }
        }
    }

    // The entry whose state of charge has a value j, or none.
    const EntityTrace* at(std::size_t j) {
        while (next_ < entries_.size() && entries_[next_]->soc.size() <= j) {
            ++next_;
        }
        return next_ < entries_.size() ? entries_[next_] : nullptr;
    }

private:
    std::vector<const EntityTrace*> entries_;
    std::size_t next_ = 0;
};

double unitPrice(double amount, double energy) {
    return energy > 1e-12 ? amount / energy : kNaN;
}

void registerBattery(const ResourceRecord& battery, std::size_t h, const BatteryAccounts& accounts,
                     std::size_t n) {
    Row dischargeTariff(n), averageCost(n), chargingPrice(n), gain(n), soc(n);
    SocCursor socEntries(h, battery.id);
    for (std::size_t j = 0; j < n; ++j) {
        const EntityTrace* entry = socEntries.at(j);
        soc[j] = entry != nullptr ? entry->soc[j] : 0.0;
        const double stored = soc[j] * battery.capacity / 100.0;
        averageCost[j] =
            entry != nullptr && stored > 1e-12 ? (*accounts.inventoryValue)[j] / stored : kNaN;
        chargingPrice[j] =
            unitPrice((*accounts.chargingExpenditure)[j], (*accounts.chargedEnergy)[j]);
        dischargeTariff[j] =
            unitPrice((*accounts.dischargeRevenue)[j], (*accounts.dischargedEnergy)[j]);
        gain[j] = (*accounts.dischargeRevenue)[j] - (*accounts.dischargeCostBasis)[j];
    }
    const int hub = static_cast<int>(h);
    auto add = [&](const char* title, Row values) {
        registerBatteryEconomicsSeries(battery, hub, title, std::move(values));
    };
    add("End-of-interval selling offer [EUR/kWh]", *accounts.sellingOffer);
    add("Discharge transaction tariff [EUR/kWh]", std::move(dischargeTariff));
    add("Average stored acquisition cost [EUR/kWh]", std::move(averageCost));
    add("Charging transaction unit price [EUR/kWh]", std::move(chargingPrice));
    add("Charging expenditure [EUR/interval]", *accounts.chargingExpenditure);
    add("Discharge sales revenue [EUR/interval]", *accounts.dischargeRevenue);
    add("Cumulative charging expenditure [EUR]", runningSum(*accounts.chargingExpenditure));
    add("Cumulative sales revenue [EUR]", runningSum(*accounts.dischargeRevenue));
    Row cumulativeGain = runningSum(gain);
    add("Realized gross trading gain/loss [EUR/interval]", std::move(gain));
    add("Cumulative gross trading gain/loss [EUR]", std::move(cumulativeGain));
    add("Remaining stored-energy inventory value [EUR]", *accounts.inventoryValue);
    add("State of charge [%]", std::move(soc));
    add("Energy charged [kWh/interval]", *accounts.chargedEnergy);
    add("Energy delivered on discharge [kWh/interval]", *accounts.dischargedEnergy);
}

} // namespace

bool buildBatteryEconomicsSeries() {
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before B_Storage Economics graphs.");
        return false;
    }
    g_batteryEconomicsSeries.clear();
    const std::size_t n = g_intervals.size();
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const std::vector<ResourceRecord>& batteries = g_hubs[h].bStorage;
        for (std::size_t b = 0; b < batteries.size(); ++b) {
            BatteryAccounts accounts;
            if (!completeAccounts(h, b, n, accounts)) {
                notifyUser("Incomplete battery transaction history; rerun simulation.");
                return false;
            }
            registerBattery(batteries[b], h, accounts, n);
        }
    }
    if (g_batteryEconomicsSeries.empty()) {
        notifyUser("No B_Storage resources in the completed simulation.");
        return false;
    }
    return true;
}
