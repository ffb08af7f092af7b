#pragma once

// The tables a simulation run leaves behind, read in place by the analysis and the reports.

#include "engine/configuration.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct EntityTrace {
    std::string name;
    int hub = 0;
    int kind = 0;              // EntityKinds
    double tariff = 0.0;       // EUR/kWh
    std::vector<double> power; // kW per interval
    std::vector<double> soc;   // % per interval, B_Storage only
};

struct IntervalRecord {
    double start = 0.0;                  // h
    std::vector<double> providerPower;   // per HUB, kW
    std::vector<double> demand;          // per HUB, kW
    std::vector<double> unserved;        // per HUB, kW
    std::vector<double> storedEnergy;    // per HUB, kWh
    std::vector<double> net;             // per line, kW
    std::vector<double> sentAB;          // per line, kW
    std::vector<double> sentBA;          // per line, kW
    std::vector<double> residualSurplus; // per HUB, kW
    std::vector<double> limitAB;         // per line, kW
    std::vector<double> limitBA;         // per line, kW
};

struct HubRunTotals {
    double generatedEnergy = 0.0;
    double servedEnergy = 0.0;
    double unservedEnergy = 0.0;
    double importedEnergy = 0.0;
    double exportedEnergy = 0.0;
    double batteryDischargeEnergy = 0.0;
    double consumerBilling = 0.0;
    double providerCost = 0.0;
    double externalEnergy = 0.0;
    double externalCost = 0.0;
};

// [entity][interval]: only the rows of the kind a table is for are filled.
using EntitySeriesTable = std::vector<std::vector<double>>;
// [hub][battery position][interval]
using BatterySeriesTable = std::vector<std::vector<std::vector<double>>>;

inline std::vector<EntityTrace> g_entityTraces;
inline std::vector<IntervalRecord> g_intervals;
inline std::vector<HubRunTotals> g_hubTotals;

inline EntitySeriesTable g_providerOfferedPower;
inline EntitySeriesTable g_providerSoldPower;
inline EntitySeriesTable g_providerSettlementPrice;
inline EntitySeriesTable g_providerUnsoldCompensation;
inline EntitySeriesTable g_providerUnsoldValue;
inline EntitySeriesTable g_consumerSettlementPrice;

inline BatterySeriesTable g_batterySellingOffer;
inline BatterySeriesTable g_batteryChargingExpenditure;
inline BatterySeriesTable g_batteryDischargeCostBasis;
inline BatterySeriesTable g_batteryDischargeRevenue;
inline BatterySeriesTable g_batteryInventoryValue;
inline BatterySeriesTable g_batteryChargedEnergy;
inline BatterySeriesTable g_batteryDischargedEnergy;

inline std::vector<double> g_procurementFundingBalance; // EUR per interval, signed
inline std::vector<std::string> g_eventLog;

// Empties every table above and frees every result derived from them.
void clearRecordedResults();

// What clearRecordedResults frees first, since it refers to the tables: the results derived
// from them live above the engine and install their release here before they hold anything.
void installDerivedResultsRelease(std::function<void()> release);

// The entity list of a run: per HUB its Providers, Consumers, B_Storage and Sinkers in list
// order, then "HUB<n>_External" when that HUB's External Provider is enabled. Series are empty.
std::vector<EntityTrace> buildEntityList(const ConfigurationAggregate& config);

// The state of the tables at the start of a run over `config`: entity list rebuilt, one empty
// row per entity in the entity tables, one empty list per battery, zero HUB totals.
void resetRecordedResultsForRun(const ConfigurationAggregate& config);

// Takes the room of `intervals` values in every series a run fills (after the reset above), so
// that recording never moves a series.
void reserveRecordedResults(std::size_t intervals);

// A savepoint of one interval: when released before the interval appended its record, every
// series is cut back to the intervals recorded before and the HUB totals are restored.
class RunCheckpoint {
public:
    RunCheckpoint();
    ~RunCheckpoint();
    RunCheckpoint(const RunCheckpoint&) = delete;
    RunCheckpoint& operator=(const RunCheckpoint&) = delete;

    std::uint64_t intervalCount;
    std::vector<HubRunTotals> hubTotals;
};
