/*
 * Turns the accounts a completed run booked for each battery into fourteen series per battery:
 * prices, money per interval, running sums, inventory value, charge and energy. The build walks
 * the HUBs and their batteries, gathers the accounts as pointers into the global tables and stops
 * at the first battery whose accounts do not match the run's interval count. Some series are rows
 * handed to the result store, others are functions it fills them with. Those functions read the
 * tables and entity traces through pointers, so both must stay in place for as long as the store
 * may call them.
 */
#include "results/battery_economics.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/kept_build.h"
#include "results/result_store.h"
#include "results/series_registry.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

// Marks an interval where a ratio has no meaning, so that it cannot be mistaken for a price of 0.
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

// Null when the table does not reach battery b of HUB h or its row is not exactly n long. The
// functions that later index these rows do no bounds check of their own and rely on this one. The
// pointer refers to the table's own row, not to a copy.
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
    // The pointers are assigned before this check, so after a false return some may be set and
    // others null; the accounts are usable only after true.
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
    // Keeps a reference, so the list must outlive the cursor.
    explicit SocCursor(const std::vector<const EntityTrace*>& entries) : entries_(entries) {}

    // The entry whose state of charge has a value j, or none.
    const EntityTrace* at(std::size_t j) {
        // With state-of-charge lengths 3 and 5, the first entry supplies intervals 0 to 2, the
        // second 3 and 4, and interval 5 has none. An entry once passed is not revisited, so j
        // must not decrease between calls and each pass over the intervals needs a cursor of its
        // own.
        while (next_ < entries_.size() && entries_[next_]->soc.size() <= j) {
            ++next_;
        }
        return next_ < entries_.size() ? entries_[next_] : nullptr;
    }

private:
    const std::vector<const EntityTrace*>& entries_;
    std::size_t next_ = 0;
};

// More than one entry may match, and all are kept because a later one can cover intervals the
// first does not reach. The sign of the HUB is tested before the cast, which would turn a negative
// index into a huge one.
std::vector<const EntityTrace*> socEntries(std::size_t hub, const std::string& id) {
    std::vector<const EntityTrace*> entries;
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.kind == EntityKinds::BStorage && trace.hub >= 0 &&
            static_cast<std::size_t>(trace.hub) == hub && trace.name == id) {
            entries.push_back(&trace);
        }
    }
    return entries;
}

// An amount of 6 over an energy of 20 gives 0.3; with an energy of 1e-12 or less there was no
// transaction to price, and the result is NaN.
double unitPrice(double amount, double energy) {
    return energy > 1e-12 ? amount / energy : kNaN;
}

// out[j] = pick(first[j], second[j]) over two accounts of n values.
template <typename Pick>
SeriesValues pairedSeries(std::size_t n, const Row* first, const Row* second, Pick pick) {
    // The pointers and pick are captured by value, so the function does not depend on this call's
    // locals. Both rows must hold n values, which completeAccounts has established.
    return resultStore().compute(n, [first, second, pick](std::span<double> out) {
        for (std::size_t j = 0; j < out.size(); ++j) {
            out[j] = pick((*first)[j], (*second)[j]);
        }
    });
}

// The state of charge the battery's first matching entry recorded; a row of that entry when
// it covers the run.
SeriesValues stateOfCharge(std::shared_ptr<const std::vector<const EntityTrace*>> entries,
                           std::size_t n) {
    if (!entries->empty() && entries->front()->soc.size() >= n) {
        return resultStore().rowOfSize(entries->front()->soc, n);
    }
    // The first entry falls short of the run, so the series is pieced together from the matching
    // entries in order. Intervals that none of them covers read 0 here, whereas the average stored
    // cost shows NaN for them.
    return resultStore().compute(n, [entries](std::span<double> out) {
        SocCursor cursor(*entries);
        for (std::size_t j = 0; j < out.size(); ++j) {
            const EntityTrace* entry = cursor.at(j);
            out[j] = entry != nullptr ? entry->soc[j] : 0.0;
        }
    });
}

void registerBattery(const ResourceRecord& battery, std::size_t h, const BatteryAccounts& accounts,
                     std::size_t n) {
    ResultStore& store = resultStore();
    // Shared by the average cost and state of charge functions: each captures its own shared
    // pointer, which keeps the list alive for their cursors after this function returns.
    const auto entries =
        std::make_shared<const std::vector<const EntityTrace*>>(socEntries(h, battery.id));
    const double capacity = battery.capacity;
    const Row* inventory = accounts.inventoryValue;
    SeriesValues averageCost =
        store.compute(n, [entries, capacity, inventory](std::span<double> out) {
            SocCursor cursor(*entries);
            for (std::size_t j = 0; j < out.size(); ++j) {
                const EntityTrace* entry = cursor.at(j);
                const double soc = entry != nullptr ? entry->soc[j] : 0.0;
                // State of charge is a percentage: 50 at a capacity of 200 means 100 stored, and
                // an inventory value of 12 then gives an average cost of 0.12. An empty battery
                // has no average, hence the NaN below.
                const double stored = soc * capacity / 100.0;
                out[j] = entry != nullptr && stored > 1e-12 ? (*inventory)[j] / stored : kNaN;
            }
        });
    const Row* revenue = accounts.dischargeRevenue;
    const Row* costBasis = accounts.dischargeCostBasis;
    // Revenue less the cost basis of the energy discharged: 5 against 3 books a gain of 2, and a
    // negative value is a loss. Charging expenditure does not enter here.
    SeriesValues gain =
        pairedSeries(n, revenue, costBasis, [](double r, double c) { return r - c; });
    // Expenditure and sales are each shown per interval and summed as well, so they are passed to
    // add as copies and remain usable for the running sums.
    const SeriesValues expenditure = store.row(*accounts.chargingExpenditure);
    const SeriesValues sales = store.row(*accounts.dischargeRevenue);
    const int hub = static_cast<int>(h);
    auto add = [&](const char* title, SeriesValues values) {
        registerBatteryEconomicsSeries(battery, hub, title, std::move(values));
    };
    add("End-of-interval selling offer [EUR/kWh]", store.row(*accounts.sellingOffer));
    add("Discharge transaction tariff [EUR/kWh]",
        pairedSeries(n, revenue, accounts.dischargedEnergy, unitPrice));
    add("Average stored acquisition cost [EUR/kWh]", std::move(averageCost));
    add("Charging transaction unit price [EUR/kWh]",
        pairedSeries(n, accounts.chargingExpenditure, accounts.chargedEnergy, unitPrice));
    add("Charging expenditure [EUR/interval]", expenditure);
    add("Discharge sales revenue [EUR/interval]", sales);
    add("Cumulative charging expenditure [EUR]", store.runningSum(expenditure));
    add("Cumulative sales revenue [EUR]", store.runningSum(sales));
    add("Realized gross trading gain/loss [EUR/interval]", gain);
    add("Cumulative gross trading gain/loss [EUR]", store.runningSum(gain));
    add("Remaining stored-energy inventory value [EUR]", store.row(*accounts.inventoryValue));
    add("State of charge [%]", stateOfCharge(entries, n));
    add("Energy charged [kWh/interval]", store.row(*accounts.chargedEnergy));
    add("Energy delivered on discharge [kWh/interval]", store.row(*accounts.dischargedEnergy));
}

bool deriveBatteryEconomics() {
    // Emptied first, so that a repeated build does not add to earlier series and the check for an
    // empty list below speaks only of this run.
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

} // namespace

bool buildBatteryEconomicsSeries() {
    // Tested on each request, outside the kept build, so the derivation starts only when a
    // completed run's records are there to read.
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before B_Storage Economics graphs.");
        return false;
    }
    return keptBuild("battery economics", deriveBatteryEconomics);
}
