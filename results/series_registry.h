#pragma once

// The process-wide catalogues of derived result series and the functions that fill them.
// A catalogue entry reuses the run's trace record: `name` is the series label, `power` its
// values (one per recorded interval, NaN where undefined), `tariff` 0 and `soc` empty.

#include "engine/configuration.h"
#include "engine/recorded_results.h"

#include <string>
#include <vector>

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

inline std::vector<EntityTrace> g_hubBalanceSeries;
inline std::vector<EntityTrace> g_linePowerSeries;
inline std::vector<EntityTrace> g_resourcePowerSeries;
inline std::vector<EntityTrace> g_acquisitionValuationSeries;
inline std::vector<EntityTrace> g_providerEconomicsSeries;
inline std::vector<EntityTrace> g_consumerEconomicsSeries;
inline std::vector<EntityTrace> g_batteryEconomicsSeries;
inline std::vector<EntityTrace> g_sinkerEconomicsSeries;
inline std::vector<EntityTrace> g_hubEconomicsSeries;
inline std::vector<EntityTrace> g_stabilitySeries;
// Parallel to g_stabilitySeries: entry i is the stability group of series i.
inline std::vector<int> g_stabilitySeriesGroups;

// Empties every catalogue above.
void clearSeriesCatalogues();

// The registration functions check nothing; each keeps its own copy of the values.
void registerSinkerEconomicsSeries(const std::string& subject, int hub, const std::string& title,
                                   std::vector<double> values);
void registerResourcePowerSeries(const std::string& label, std::vector<double> values, int kind);
// Appends to `target`, not to a catalogue: "HUB<h+1> | <title>".
void registerValuationSeries(std::vector<EntityTrace>& target, int hub, const std::string& title,
                             std::vector<double> values);
void registerStabilitySeries(int group, const std::string& label, std::vector<double> values);
void registerProviderEconomicsSeries(const EntityTrace& trace, const std::string& title,
                                     std::vector<double> values);
void registerBatteryEconomicsSeries(const ResourceRecord& battery, int hub,
                                    const std::string& title, std::vector<double> values);
void registerConsumerEconomicsSeries(const EntityTrace& trace, const std::string& title,
                                     std::vector<double> values);
void registerHubEconomicsSeries(const std::string& label, std::vector<double> values);
