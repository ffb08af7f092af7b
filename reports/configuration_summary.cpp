/*
 * Builds two plain-text summaries of the configuration held in the engine's globals: the network
 * layout and the tariffs. Each public function creates one string and passes it down through
 * helpers that append their section, so the order of calls is the order of the text. The helpers
 * read the globals directly and change none of them, so a summary shows the state at the moment of
 * the call. HUBs are addressed by index, and the same index selects a HUB's entry in
 * g_externalProviders.
 */
#include "reports/configuration_summary.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "engine/results_state.h"

#include <cstddef>

namespace {

// Several literals below spell out the same CR LF, so a change of this constant alone would leave
// mixed line ends.
constexpr const char* kLineEnd = "\r\n";

std::string countText(std::size_t count) {
    return std::to_string(count);
}

std::string f3(double x) {
    return formatFixed(x, 3);
}

void appendResourceLine(std::string& out, int kind, const ResourceRecord& r) {
    out += "  ";
    out += resourceListName(kind);
    out += " / " + r.id + ": power=" + f3(r.power) + " kW, capacity=" + f3(r.capacity) +
           " kWh, price=" + f3(r.tariff) + " EUR/kWh, local line=" + f3(r.linkCapacity) +
           " kW, efficiency=" + f3(r.linkEfficiency) + ", distance=" + f3(r.distance) + " km" +
           kLineEnd;
}

// The line end in front of the label sets each HUB apart with a blank line. The counts come
// straight from the four lists, so an empty list shows as 0 and adds no resource lines.
void appendHubSections(std::string& out) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const HubRecord& hub = g_hubs[h];
        out += kLineEnd + hubLabel(h) + " | Providers=" + countText(hub.providers.size()) +
               " Consumers=" + countText(hub.consumers.size()) +
               " Batteries=" + countText(hub.bStorage.size()) +
               " Sinkers=" + countText(hub.sinkers.size()) + kLineEnd;
        // Walks the kinds as consecutive integers, so the constants from Provider to Sinker must
        // stay without gaps, and hubResourceList must accept each of them.
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            for (const ResourceRecord& r : hubResourceList(hub, kind)) {
                appendResourceLine(out, kind, r);
            }
        }
    }
}

void appendExternalProviders(std::string& out) {
    out += "\r\nEXTERNAL PROVIDERS\r\n";
    for (std::size_t h = 0; h < g_externalProviders.size(); ++h) {
        const ExternalProviderRecord& ep = g_externalProviders[h];
        // A disabled entry is skipped but keeps its slot, so h still names the right HUB for the
        // entries after it. The heading stays even when no entry is enabled.
        if (!ep.enabled) {
            continue;
        }
        out += "  " + hubLabel(h) + " | power=" + f3(ep.pmax) + " kW, tariff=" + f3(ep.tariff) +
               " EUR/kWh, line capacity=" + f3(ep.lineCapacity) +
               " kW, line length=" + f3(ep.lineLength) + " km" + kLineEnd;
    }
}

void appendLines(std::string& out) {
    out += "\r\nBIDIRECTIONAL INTER-HUB LINES\r\n";
    for (const LineRecord& line : g_lines) {
        // Forward means from hubA to hubB and takes the AB values, reverse takes the BA values.
        // The length is one value for both directions.
        out += "  " + hubLabel(line.hubA) + " <-> " + hubLabel(line.hubB) +
               " | forward capacity=" + f3(line.capacityAB) +
               " kW, efficiency=" + f3(line.efficiencyAB) +
               " | reverse capacity=" + f3(line.capacityBA) +
               " kW, efficiency=" + f3(line.efficiencyBA) + ", length=" + f3(line.length) + " km" +
               kLineEnd;
    }
}

// The words end in a blank because the caller puts the number directly behind them. Any kind other
// than Provider and BStorage reads as an External Provider.
const char* eventEntityWord(int kind) {
    switch (kind) {
    case EntityKinds::Provider:
        return "Provider ";
    case EntityKinds::BStorage:
        return "Battery ";
    default:
        return "External Provider ";
    }
}

void appendPerformanceEvents(std::string& out) {
    out += "\r\nENTITY PERFORMANCE EVENTS\r\n";
    for (const PerformanceEvent& event : g_performanceEvents) {
        // The stored index counts from 0 and the text from 1, so a Provider event with index 0
        // reads "Provider 1".
        out += "  " + hubLabel(event.hub) + " / " + eventEntityWord(event.kind) +
               std::to_string(event.index + 1) + " | ";
        for (const EventPoint& point : event.points) {
            out += "(" + f3(point.time) + " h, " + f3(point.percent) + "%) ";
        }
        out += kLineEnd;
    }
}

void appendDeratingWindows(std::string& out) {
    out += "\r\nLEGACY HUB EVENTS\r\n";
    for (const DeratingWindow& window : g_deratingWindows) {
        // The bracket and the parenthesis state a half-open window: the start belongs to it, the
        // end does not. The fraction becomes a percentage, so 0.25 prints as 25.000%.
        out += "  " + hubLabel(window.hub) + " | [" + f3(window.start) + ", " + f3(window.end) +
               ") h | generation reduction=" + f3(window.fraction * 100.0) + "%" + kLineEnd;
    }
}

std::string enabledText(bool enabled) {
    return enabled ? "Enabled" : "Disabled";
}

// Needs h below g_hubs.size(), which is not checked here. It takes the index, not the record,
// because the label and the External Provider are looked up by it too.
void appendHubTariffs(std::string& out, std::size_t h) {
    const HubRecord& hub = g_hubs[h];
    out += hubLabel(h) + kLineEnd;
    for (const ResourceRecord& r : hub.providers) {
        out += "  " + r.id + " | Provider selling price: " + f3(r.tariff) + " EUR/kWh\r\n";
    }
    for (const ResourceRecord& r : hub.consumers) {
        out += "  " + r.id + " | Consumer buying price: " + f3(r.tariff) + " EUR/kWh\r\n";
    }
    for (const ResourceRecord& r : hub.bStorage) {
        out += "  " + r.id + " | Initial sell price: " + f3(r.tariff) +
               " EUR/kWh | Sell profit: " + f3(r.sellProfit) + "%" + kLineEnd;
    }
    for (const ResourceRecord& r : hub.sinkers) {
        // Six decimals keep small compensations visible: 0.00025 prints as 0.000250, where f3
        // would give 0.000.
        out += "  " + r.id +
               " | Residual-energy absorption compensation: " + formatFixed(r.tariff, 6) +
               " EUR/kWh\r\n";
    }
    // The size test comes first because g_externalProviders has its own length and may be shorter
    // than the HUB list.
    if (h < g_externalProviders.size() && g_externalProviders[h].enabled) {
        out += "  " + hubLabel(h) +
               "_External | External purchase tariff: " + f3(g_externalProviders[h].tariff) +
               " EUR/kWh\r\n";
    }
    out += kLineEnd;
}

} // namespace

std::string networkConfigurationSummary() {
    std::string out = "ORVALENDRIX VELQUORAN v2.6.01 - NETWORK CONFIGURATION";
    if (g_unsavedChanges) {
        out += "  [UNSAVED]";
    }
    out += kLineEnd;
    // The placeholder depends on the path alone and the [UNSAVED] mark on g_unsavedChanges alone,
    // so a text can show both, either or neither.
    out +=
        "Project: " + (g_projectPath.empty() ? std::string("(unsaved)") : g_projectPath) + kLineEnd;
    out += "HUBs: " + countText(g_hubs.size()) +
           " | Inter-HUB lines: " + countText(g_lines.size()) +
           " | Events: " + countText(g_deratingWindows.size()) + kLineEnd;
    appendHubSections(out);
    appendExternalProviders(out);
    appendLines(out);
    appendPerformanceEvents(out);
    appendDeratingWindows(out);
    // Mode 1 is labelled B and any other value A. The parentheses around the conditional are
    // needed, as + binds tighter than == and ?:.
    out += "\r\nSIMULATION | duration=" + f3(g_duration) + " h, step=" + f3(g_timeStep) +
           " h, mode label=" + (g_mode == 1 ? "B" : "A") +
           " (Mode A per-step heuristic; Mode B periodic held-target heuristic)" + kLineEnd;
    out += "\r\nUse Network Settings to edit resources and lines. Save, reload, CRC, then "
           "simulate.\r\n";
    out += "Research simulation: native heuristic dispatch; LP equivalence is not established. "
           "Power and Economics PDF reporting is available.\r\n";
    return out;
}

std::string configurationSummaryText() {
    return networkConfigurationSummary();
}

std::string tariffSummaryText() {
    std::string out = "ORVALENDRIX VELQUORAN - TARIFF SUMMARY (READ ONLY)\r\n\r\n";
    out += "MARKET SETTLEMENT SETTINGS\r\n";
    out += "  Settle at highest participating Provider tariff: " +
           enabledText(g_marketSettlement.settleAtHighestTariff) + kLineEnd;
    out +=
        "  Compensate unsold offered energy: " + enabledText(g_marketSettlement.compensateUnsold) +
        kLineEnd;
    // The percentage has a meaning only while compensation is enabled, so the line is left out
    // otherwise.
    if (g_marketSettlement.compensateUnsold) {
        out += "  Compensation (% of each Provider offered tariff): " +
               formatFixed(g_marketSettlement.compensationPercent, 2) + "%" + kLineEnd;
    }
    out += "\r\nNETWORK TRANSMISSION TARIFF\r\n";
    // The tariff is per kWh and per km, so its values can be small; it gets six decimals like the
    // Sinker compensation.
    out +=
        "  Common tariff (all local and inter-HUB links): " + formatFixed(g_transmissionTariff, 6) +
        " EUR/(kWh*km)\r\n\r\n";
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        appendHubTariffs(out, h);
    }
    out += "Tariffs and settlement settings are read from the active configuration. This is a "
           "non-editable summary.";
    return out;
}
