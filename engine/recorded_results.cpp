/*
 * Manages the life of the global result tables: emptying them, shaping them for a run, reserving
 * room and undoing an interval that was not completed. A run calls resetRecordedResultsForRun,
 * then reserveRecordedResults, and guards an interval with a RunCheckpoint. The position of an
 * entity in g_entityTraces is also its row in the entity tables, while battery tables go by HUB
 * and battery position. The size of g_intervals tells how many intervals are complete.
 */
#include "engine/recorded_results.h"

#include <utility>

namespace {

// Holds the installed release in a function-local static, built on first use, so installing it
// does not depend on the initialization order of globals in other source files.
std::function<void()>& derivedResultsRelease() {
    static std::function<void()> release;
    return release;
}

// Shortens but never extends: a plain resize would fill a series that stays empty, such as soc of
// a Consumer, with zeros. With count 5, six values become five and an empty series stays empty.
// The capacity is kept, so reserved room is not lost.
void cutTo(std::vector<double>& series, std::size_t count) {
    if (series.size() > count) {
        series.resize(count);
    }
}

void cutRowsTo(EntitySeriesTable& table, std::size_t count) {
    for (auto& row : table) {
        cutTo(row, count);
    }
}

void cutBatteryTableTo(BatterySeriesTable& table, std::size_t count) {
    for (auto& hub : table) {
        cutRowsTo(hub, count);
    }
}

// Clearing, resetting, reserving and cutting back all go through this list. A battery table
// missing here would keep values of an earlier run.
BatterySeriesTable* const kBatteryTables[] = {
    &g_batterySellingOffer,     &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
    &g_batteryDischargeRevenue, &g_batteryInventoryValue,      &g_batteryChargedEnergy,
    &g_batteryDischargedEnergy,
};

EntitySeriesTable* const kEntityTables[] = {
    &g_providerOfferedPower,       &g_providerSoldPower,   &g_providerSettlementPrice,
    &g_providerUnsoldCompensation, &g_providerUnsoldValue, &g_consumerSettlementPrice,
};

} // namespace

void installDerivedResultsRelease(std::function<void()> release) {
    derivedResultsRelease() = std::move(release);
}

// The release is optional: calling an empty std::function would throw std::bad_function_call,
// hence the test.
void clearRecordedResults() {
    // What was derived from the tables goes first: it refers to them.
    if (derivedResultsRelease()) {
        derivedResultsRelease()();
    }
    g_intervals.clear();
    g_hubTotals.clear();
    g_entityTraces.clear();
    for (EntitySeriesTable* table : kEntityTables) {
        table->clear();
    }
    for (BatterySeriesTable* table : kBatteryTables) {
        table->clear();
    }
    g_procurementFundingBalance.clear();
    g_eventLog.clear();
}

std::vector<EntityTrace> buildEntityList(const ConfigurationAggregate& config) {
    std::vector<EntityTrace> traces;
    for (std::size_t h = 0; h < config.hubs.size(); ++h) {
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            for (const ResourceRecord& record : hubResourceList(config.hubs[h], kind)) {
                EntityTrace trace;
                trace.name = record.id;
                trace.hub = static_cast<int>(h);
                trace.kind = kind;
                trace.tariff = record.tariff;
                traces.push_back(std::move(trace));
            }
        }
        // externalProviders may be shorter than hubs, so the bound is tested before the entry is
        // read. The External Provider comes last within its HUB, after the Sinkers.
        if (h < config.externalProviders.size() && config.externalProviders[h].enabled) {
            EntityTrace trace;
            trace.name = hubLabel(h) + "_External";
            trace.hub = static_cast<int>(h);
            trace.kind = EntityKinds::ExternalProvider;
            trace.tariff = config.externalProviders[h].tariff;
            traces.push_back(std::move(trace));
        }
    }
    return traces;
}

void resetRecordedResultsForRun(const ConfigurationAggregate& config) {
    clearRecordedResults();
    // The entity list must be rebuilt first, because its size sets the number of rows below.
    g_entityTraces = buildEntityList(config);
    for (EntitySeriesTable* table : kEntityTables) {
        // Entities of other kinds get a row too, which stays empty, so that one index fits
        // g_entityTraces and these tables alike.
        table->assign(g_entityTraces.size(), {});
    }
    g_hubTotals.assign(config.hubs.size(), HubRunTotals{});
    for (BatterySeriesTable* table : kBatteryTables) {
        table->clear();
        for (const HubRecord& hub : config.hubs) {
            // Builds as many empty series as the HUB has batteries. HUBs with 2 and 0 batteries
            // give two entries, the first with two series and the second with none.
            table->emplace_back(hub.bStorage.size());
        }
    }
}

// Needs the rows that the reset creates, since it indexes the tables by entity. Room is taken just
// in the series that fit the entity's kind.
void reserveRecordedResults(std::size_t intervals) {
    g_intervals.reserve(intervals);
    g_procurementFundingBalance.reserve(intervals);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        EntityTrace& trace = g_entityTraces[e];
        trace.power.reserve(intervals);
        if (trace.kind == EntityKinds::BStorage) {
            trace.soc.reserve(intervals);
        } else if (trace.kind == EntityKinds::Provider) {
            for (EntitySeriesTable* table :
                 {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
                  &g_providerUnsoldCompensation, &g_providerUnsoldValue}) {
                (*table)[e].reserve(intervals);
            }
        } else if (trace.kind == EntityKinds::Consumer) {
            g_consumerSettlementPrice[e].reserve(intervals);
        }
    }
    for (BatterySeriesTable* table : kBatteryTables) {
        for (auto& hub : *table) {
            for (auto& series : hub) {
                series.reserve(intervals);
            }
        }
    }
}

// For the series a count is enough to undo an interval, but the totals are sums that cannot be cut
// back, so they are copied whole.
RunCheckpoint::RunCheckpoint() : intervalCount(g_intervals.size()), hubTotals(g_hubTotals) {}

// One more record in g_intervals than at construction means the interval is complete and all is
// kept. The record must therefore be appended after the interval's other values. If the sixth
// interval stops early, the size is still 5 and series with six values are cut to five. g_eventLog
// is not rolled back.
RunCheckpoint::~RunCheckpoint() {
    if (g_intervals.size() > intervalCount) {
        return;
    }
    const auto count = static_cast<std::size_t>(intervalCount);
    // Swapping allocates nothing, so it cannot fail while the destructor runs during an exception.
    g_hubTotals.swap(hubTotals);
    cutTo(g_procurementFundingBalance, count);
    for (EntityTrace& trace : g_entityTraces) {
        cutTo(trace.power, count);
        cutTo(trace.soc, count);
    }
    for (EntitySeriesTable* table : kEntityTables) {
        cutRowsTo(*table, count);
    }
    for (BatterySeriesTable* table : kBatteryTables) {
        cutBatteryTableTo(*table, count);
    }
}
