/*
 * Gives access to the global configuration: getters hand out copies, and setters report by their
 * return value whether the change was accepted. Providers and lines go through applyCheckedChange,
 * the time base is stored first and rolled back if the checks fail, and the other setters test
 * only the ranges of their arguments. Changes made here to the HUB count, market settlement or
 * time base end with invalidateResults, so results of the old settings do not stay in use.
 */
#include "engine/network_settings.h"

#include "engine/configuration_change.h"

#include <algorithm>
#include <cmath>

namespace {

// remove_if only moves the kept elements forward, in their old order, and returns the new end;
// erase then shortens the list.
template <class T, class Predicate> void removeWhere(std::vector<T>& list, Predicate predicate) {
    list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

} // namespace

int ezuHubCount() {
    return static_cast<int>(g_hubs.size());
}

void setHubCount(int n) {
    g_hubs.resize(n);
    g_externalProviders.resize(n);
    // HUB numbers start at 0, so with n = 3 a line from 0 to 3 goes and one from 0 to 2 stays. A
    // record left behind would index past the end of the resized lists.
    removeWhere(g_lines, [n](const LineRecord& line) { return line.hubA >= n || line.hubB >= n; });
    removeWhere(g_deratingWindows, [n](const DeratingWindow& window) { return window.hub >= n; });
    removeWhere(g_performanceEvents, [n](const PerformanceEvent& event) { return event.hub >= n; });
    invalidateResults();
}

bool ezuSetHubCount(int n) {
    if (n < 1 || n > kMaxHubs) {
        return false;
    }
    // Setting the present count again succeeds without discarding results.
    if (n != ezuHubCount()) {
        setHubCount(n);
    }
    return true;
}

ExternalProviderRecord ezuExternalProvider(int hub) {
    return g_externalProviders[hub];
}

bool ezuSetExternalProvider(int hub, const ExternalProviderRecord& record, std::string& message) {
    return applyCheckedChange(g_externalProviders[hub], record, message);
}

std::vector<LineRecord> ezuLines() {
    return g_lines;
}

bool ezuSetLines(const std::vector<LineRecord>& lines, std::string& message) {
    return applyCheckedChange(g_lines, lines, message);
}

MarketSettlement ezuMarketSettlement() {
    // The transmission tariff lives in a global of its own and is joined to the other settings
    // only here.
    return MarketSettlement{g_marketSettlement.settleAtHighestTariff,
                            g_marketSettlement.compensateUnsold,
                            g_marketSettlement.compensationPercent, g_transmissionTariff};
}

bool ezuSetMarketSettlement(const MarketSettlement& settings) {
    // An infinite tariff would pass the >= 0 test, hence isfinite. Everything is tested before the
    // first store, so a refusal changes nothing.
    const bool valid = std::isfinite(settings.compensationPercent) &&
                       std::isfinite(settings.transmissionTariff) &&
                       settings.compensationPercent >= 0.0 &&
                       settings.compensationPercent <= 100.0 && settings.transmissionTariff >= 0.0;
    if (!valid) {
        return false;
    }
    g_marketSettlement.settleAtHighestTariff = settings.settleAtHighestTariff;
    g_marketSettlement.compensateUnsold = settings.compensateUnsold;
    g_marketSettlement.compensationPercent = settings.compensationPercent;
    g_transmissionTariff = settings.transmissionTariff;
    invalidateResults();
    return true;
}

SimulationTimeBase ezuSimulationSettings() {
    return SimulationTimeBase{g_duration, g_timeStep, g_horizon, g_mode};
}

bool ezuSetSimulationSettings(const SimulationTimeBase& timeBase, std::string& message) {
    // The checks take no settings as an argument and read the global state, so the new values must
    // be stored before they run. This copy brings the old ones back on a refusal, which also
    // leaves the results alone.
    const SimulationTimeBase previous = ezuSimulationSettings();
    g_duration = timeBase.duration;
    g_timeStep = timeBase.step;
    g_horizon = timeBase.horizon;
    g_mode = timeBase.mode;
    if (!passesConfigurationChecks(message)) {
        g_duration = previous.duration;
        g_timeStep = previous.step;
        g_horizon = previous.horizon;
        g_mode = previous.mode;
        return false;
    }
    invalidateResults();
    return true;
}

ReportOptions ezuReportOptions() {
    return g_reportOptions;
}

// A mask above 15 could be saved but not read back.
bool ezuSetReportOptions(unsigned int power, unsigned int economics) {
    if (power > 15 || economics > 15) {
        return false;
    }
    g_reportOptions = ReportOptions{power, economics};
    g_unsavedChanges = true;
    return true;
}
