/*
 * Stages interval values in flat arrays, one row of kBlock doubles per series, and copies the
 * filled part of each row to the end of the matching recorded table. open() assigns the rows from
 * the entity list and the HUBs' batteries, the accessors write at slot_, and complete() moves on
 * to the next slot. Rows are found by entity-list position, so g_entityTraces must keep its order
 * and length from open() to the last flush().
 */
#include "engine/interval_recording.h"

#include "engine/recorded_results.h"

#include <algorithm>

namespace {

// Marks an entry without a row of that kind. The accessors do not test for it, so soc() may be
// called only for a B_Storage entry, and likewise for the others.
constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// The position in this list is the field number the accessors pass to provider(): settlementPrice
// uses 2, the third table. Both must change together.
EntitySeriesTable* const kProviderTables[] = {
    &g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
    &g_providerUnsoldCompensation, &g_providerUnsoldValue};

// Ordered by the table number the accessors pass to battery(), 0 for sellingOffer up to 6 for
// dischargedEnergy.
BatterySeriesTable* const kBatteryTables[] = {
    &g_batterySellingOffer,     &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
    &g_batteryDischargeRevenue, &g_batteryInventoryValue,      &g_batteryChargedEnergy,
    &g_batteryDischargedEnergy};

// Appends the first `count` slots of a staged row.
void appendSlots(std::vector<double>& series, const std::vector<double>& table, std::size_t row,
                 std::size_t count) {
    const auto first = table.begin() + static_cast<std::ptrdiff_t>(row * IntervalRecording::kBlock);
    series.insert(series.end(), first, first + static_cast<std::ptrdiff_t>(count));
}

} // namespace

void IntervalRecording::open(const std::vector<HubRecord>& hubs) {
    const std::size_t entries = g_entityTraces.size();
    socRow_.assign(entries, kNoRow);
    providerRow_.assign(entries, kNoRow);
    consumerRow_.assign(entries, kNoRow);
    std::size_t socs = 0;
    std::size_t consumers = 0;
    providers_ = 0;
    for (std::size_t e = 0; e < entries; ++e) {
        switch (g_entityTraces[e].kind) {
        case EntityKinds::BStorage:
            socRow_[e] = socs++;
            break;
        case EntityKinds::Provider:
            providerRow_[e] = providers_++;
            break;
        case EntityKinds::Consumer:
            consumerRow_[e] = consumers++;
            break;
        default:
            break;
        }
    }
    firstBattery_.clear();
    batteries_ = 0;
    for (const HubRecord& hub : hubs) {
        firstBattery_.push_back(batteries_);
        batteries_ += hub.bStorage.size();
    }
    power_.assign(entries * kBlock, 0.0);
    soc_.assign(socs * kBlock, 0.0);
    // The five tables lie one after another with providers_ rows each: with 3 Providers, field 2
    // of the second one is row 2 * 3 + 1 = 7.
    provider_.assign(5 * providers_ * kBlock, 0.0);
    consumerPrice_.assign(consumers * kBlock, 0.0);
    battery_.assign(7 * batteries_ * kBlock, 0.0);
    funding_.assign(kBlock, 0.0);
    currentPowers_.assign(entries, 0.0);
    slot_ = 0;
}

const std::vector<double>& IntervalRecording::currentPowers() {
    for (std::size_t e = 0; e < currentPowers_.size(); ++e) {
        currentPowers_[e] = power_[e * kBlock + slot_];
    }
    return currentPowers_;
}

void IntervalRecording::complete() {
    // The block must be emptied as soon as slot_ reaches kBlock, because the next write would
    // otherwise land in the following row.
    if (++slot_ == kBlock) {
        flush();
    }
}

void IntervalRecording::flush() {
    // slot_ equals the number of completed intervals, so slots 0 to slot_ - 1 are appended and the
    // current one is left out. With slot_ at 0 nothing is appended, but the staged values are
    // still cleared.
    const std::size_t count = slot_;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        EntityTrace& trace = g_entityTraces[e];
        appendSlots(trace.power, power_, e, count);
        if (socRow_[e] != kNoRow) {
            appendSlots(trace.soc, soc_, socRow_[e], count);
        }
        if (providerRow_[e] != kNoRow) {
            for (std::size_t field = 0; field < 5; ++field) {
                appendSlots((*kProviderTables[field])[e], provider_,
                            field * providers_ + providerRow_[e], count);
            }
        }
        if (consumerRow_[e] != kNoRow) {
            appendSlots(g_consumerSettlementPrice[e], consumerPrice_, consumerRow_[e], count);
        }
    }
    for (std::size_t table = 0; table < 7; ++table) {
        BatterySeriesTable& target = *kBatteryTables[table];
        for (std::size_t h = 0; h < target.size(); ++h) {
            for (std::size_t b = 0; b < target[h].size(); ++b) {
                appendSlots(target[h][b], battery_, table * batteries_ + firstBattery_[h] + b,
                            count);
            }
        }
    }
    g_procurementFundingBalance.insert(g_procurementFundingBalance.end(), funding_.begin(),
                                       funding_.begin() + static_cast<std::ptrdiff_t>(count));
    // The slot of an interval that did not complete may hold values too.
    for (std::vector<double>* staged :
         {&power_, &soc_, &provider_, &consumerPrice_, &battery_, &funding_}) {
        std::fill(staged->begin(), staged->end(), 0.0);
    }
    slot_ = 0;
}
