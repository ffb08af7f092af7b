#pragma once

// The series values the run records for each interval, staged while the interval runs and
// appended to the recorded tables a block of intervals at a time: every value is written once,
// each series receives its block of values side by side instead of one value among thousands
// of others per interval, and a value the interval does not write reads (and is recorded as) 0.
// An interval that does not complete is never appended; the completed ones reach the tables
// with flush(), which the run calls before it ends in any way.

#include "engine/configuration.h"

#include <cstddef>
#include <vector>

class IntervalRecording {
public:
    static constexpr std::size_t kBlock = 64; // intervals staged before they are appended

    // Room for the run's entity list (g_entityTraces) and batteries.
    void open(const std::vector<HubRecord>& hubs);

    // The current interval's values, by entity-list entry and by battery position.
    double& power(std::size_t entry) { return at(power_, entry); }
    double& soc(std::size_t entry) { return at(soc_, socRow_[entry]); }
    double& offered(std::size_t entry) { return provider(0, entry); }
    double& sold(std::size_t entry) { return provider(1, entry); }
    double& settlementPrice(std::size_t entry) { return provider(2, entry); }
    double& unsoldCompensation(std::size_t entry) { return provider(3, entry); }
    double& unsoldValue(std::size_t entry) { return provider(4, entry); }
    double& consumerPrice(std::size_t entry) { return at(consumerPrice_, consumerRow_[entry]); }
    double& sellingOffer(std::size_t hub, std::size_t b) { return battery(0, hub, b); }
    double& chargingExpenditure(std::size_t hub, std::size_t b) { return battery(1, hub, b); }
    double& dischargeCostBasis(std::size_t hub, std::size_t b) { return battery(2, hub, b); }
    double& dischargeRevenue(std::size_t hub, std::size_t b) { return battery(3, hub, b); }
    double& inventoryValue(std::size_t hub, std::size_t b) { return battery(4, hub, b); }
    double& chargedEnergy(std::size_t hub, std::size_t b) { return battery(5, hub, b); }
    double& dischargedEnergy(std::size_t hub, std::size_t b) { return battery(6, hub, b); }
    double& fundingBalance() { return funding_[slot_]; }

    // Every entry's power in the current interval, one per entity-list entry; filled on request
    // (the values are kept block by block, not side by side).
    const std::vector<double>& currentPowers();

    // The current interval completed: its values join the staged block, which is appended when
    // full. The interval record itself goes to the tables at once.
    void complete();
    // Appends every completed interval not appended yet; the current one is dropped.
    void flush();

private:
    // Row r of a staged table holds kBlock values, one per slot of the block.
    double& at(std::vector<double>& table, std::size_t row) { return table[row * kBlock + slot_]; }
    double& provider(std::size_t field, std::size_t entry) {
        return at(provider_, field * providers_ + providerRow_[entry]);
    }
    double& battery(std::size_t table, std::size_t hub, std::size_t b) {
        return at(battery_, table * batteries_ + firstBattery_[hub] + b);
    }

    std::size_t slot_ = 0; // the current interval's slot in the block
    std::size_t providers_ = 0;
    std::size_t batteries_ = 0;
    std::vector<std::size_t> socRow_;       // per entry: its B_Storage row
    std::vector<std::size_t> providerRow_;  // per entry: its Provider row
    std::vector<std::size_t> consumerRow_;  // per entry: its Consumer row
    std::vector<std::size_t> firstBattery_; // per HUB: the row of its first battery
    std::vector<double> power_;
    std::vector<double> soc_;
    std::vector<double> provider_; // five tables of provider rows
    std::vector<double> consumerPrice_;
    std::vector<double> battery_; // seven tables of battery rows, HUB by HUB
    std::vector<double> funding_;
    std::vector<double> currentPowers_;
};
