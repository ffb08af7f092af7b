#pragma once

// The process-wide catalogues of derived result series and the functions that fill them.

#include "engine/configuration.h"
#include "engine/recorded_results.h"
#include "results/series_values.h"

#include <string>
#include <vector>

// A catalogue entry, shaped like the run's trace record: `name` is the series label, `power`
// its values (one per recorded interval, NaN where undefined), `tariff` 0 and `soc` empty. The
// values are shared: an entry that repeats another catalogue's series shows the same values.
struct SeriesRecord {
    SeriesRecord() = default;
    // A run trace as a catalogue entry, with values of its own.
    SeriesRecord(const EntityTrace& trace); // NOLINT: an entry reads like the trace it shows

    std::string name;
    int hub = 0;
    int kind = 0;
    double tariff = 0.0;
    SeriesValues power;
    SeriesValues soc;
};

// The `kind` marks of derived series, beside the entity kinds 0 to 4 of the run's traces.
namespace SeriesKinds {
constexpr int HubBalance = 5;
constexpr int LineSent = 6;
constexpr int Derived = 8;
} // namespace SeriesKinds

// Graph group numbers; each is read with a flag that picks the power or the economics family.
namespace SeriesGroups {
constexpr int Hubs = 0;              // HUB power balance | HUB acquisition valuation
constexpr int Providers = 1;         // Providers | Provider economics
constexpr int Consumers = 2;         // Consumers | Consumer economics
constexpr int BStorage = 3;          // B_Storage | B_Storage economics
constexpr int ExternalProviders = 4; // External Providers | External Provider sales
constexpr int Lines = 5;             // inter-HUB lines | transmission lines
constexpr int Topology = 6;          // HUB and NETWORK power columns | HUB and topology economics
constexpr int Sinkers = 7;           // Sinkers | Sinker economics
constexpr int Stability = 8;         // stability factors in both families
} // namespace SeriesGroups

inline const std::string kSeriesLabelSeparator = " | ";

inline std::vector<SeriesRecord> g_hubBalanceSeries;
inline std::vector<SeriesRecord> g_linePowerSeries;
inline std::vector<SeriesRecord> g_resourcePowerSeries;
inline std::vector<SeriesRecord> g_acquisitionValuationSeries;
inline std::vector<SeriesRecord> g_providerEconomicsSeries;
inline std::vector<SeriesRecord> g_consumerEconomicsSeries;
inline std::vector<SeriesRecord> g_batteryEconomicsSeries;
inline std::vector<SeriesRecord> g_sinkerEconomicsSeries;
inline std::vector<SeriesRecord> g_hubEconomicsSeries;
inline std::vector<SeriesRecord> g_stabilitySeries;
// Parallel to g_stabilitySeries: entry i is the stability group of series i.
inline std::vector<int> g_stabilitySeriesGroups;

// Empties the catalogues alone; for clearDerivedResults.
void emptySeriesCatalogues();

// The registration functions check nothing. A series is shared, not copied: what a builder
// registers in two catalogues is one set of values.
void registerSinkerEconomicsSeries(const std::string& subject, int hub, const std::string& title,
                                   SeriesValues values);
void registerResourcePowerSeries(const std::string& label, SeriesValues values, int kind);
// Appends to `target`, not to a catalogue: "HUB<h+1> | <title>".
void registerValuationSeries(std::vector<SeriesRecord>& target, int hub, const std::string& title,
                             SeriesValues values);
void registerStabilitySeries(int group, const std::string& label, SeriesValues values);
void registerProviderEconomicsSeries(const EntityTrace& trace, const std::string& title,
                                     SeriesValues values);
void registerBatteryEconomicsSeries(const ResourceRecord& battery, int hub,
                                    const std::string& title, SeriesValues values);
void registerConsumerEconomicsSeries(const EntityTrace& trace, const std::string& title,
                                     SeriesValues values);
void registerHubEconomicsSeries(const std::string& label, SeriesValues values);
