/*
 * Derives what a graph window shows from its state without drawing or changing anything.
 * graphWindowPanelChannels decides the panels of one selected series; the panel count adds these
 * up, and the scroll range follows from the count, so a change to the channels also moves the
 * scroll range. Headings and value titles are chosen by the family flags first and by quantity or
 * channel otherwise.
 */
#include "results/graph_window_layout.h"

#include "engine/configuration.h"
#include "results/curve_model.h"
#include "results/series_registry.h"

#include <algorithm>
#include <climits>

namespace {

// The graph window titles its channels 0 to 4 by the graph quantities of the same numbers.
constexpr int kTitledChannels = 5;

} // namespace

std::vector<int> graphWindowPanelChannels(const GraphWindowState& state, std::size_t position) {
    if (state.externalSalesFamily) {
        if (state.channels.empty()) {
            return {6, 7, 8, 9, 10, 11};
        }
        return {state.channels.front()};
    }
    if (state.quantity == kDashboardQuantity) {
        // A position or series index out of range counts as no battery and gets the two ordinary
        // dashboard panels.
        const int index = position < state.selected.size() ? state.selected[position] : -1;
        const bool battery =
            index >= 0 && static_cast<std::size_t>(index) < state.series.size() &&
            state.series[static_cast<std::size_t>(index)].kind == EntityKinds::BStorage;
        if (battery && state.dashboardCompact == 0) {
            return {0, 2, 4};
        }
        return battery ? std::vector<int>{0, 4} : std::vector<int>{0, 2};
    }
    return {state.quantity};
}

long long graphWindowPanelCount(const GraphWindowState& state) {
    long long panels = 0;
    for (std::size_t p = 0; p < state.selected.size(); ++p) {
        panels += static_cast<long long>(graphWindowPanelChannels(state, p).size());
    }
    return panels;
}

// Example: a battery with three panels and a Consumer with two make 85 + 5 * 290 = 1535 pixels. A
// client 600 high then gets maximum 1534 and an offset of at most 935. The panel count is a long
// long, so the product is not cut to int before the limit is applied.
GraphWindowScroll layoutGraphWindowScroll(const GraphWindowState& state, int clientHeight) {
    GraphWindowScroll scroll;
    scroll.page = std::max(clientHeight, 1);
    const long long content =
        kGraphWindowHeaderHeight + kGraphWindowPanelHeight * graphWindowPanelCount(state);
    // A scroll bar counts in int; a window that tall shows its first two thousand km of panels.
    scroll.content = static_cast<int>(std::min<long long>(content, INT_MAX));
    scroll.maximum = std::max(scroll.content, scroll.page) - 1;
    scroll.offset =
        std::max(0, std::min(state.scrollOffset, std::max(scroll.content - scroll.page, 0)));
    return scroll;
}

std::string graphWindowHeading(const GraphWindowState& state) {
    // The flags are tested in a fixed order and the first one set wins, so reordering these blocks
    // changes the heading of a window with several flags.
    if (state.stabilityFamily) {
        return "ORVALENDRIX VELQUORAN | STABILITY DIAGNOSTICS | Directional inter-HUB factors";
    }
    if (state.topologyFamily) {
        return "ORVALENDRIX VELQUORAN | TOPOLOGY ECONOMICS | Selected financial and energy time "
               "series";
    }
    if (state.lineEconomicsFamily) {
        return "ORVALENDRIX VELQUORAN | TRANSMISSION LINE ECONOMICS (EUR, kWh*km)";
    }
    if (state.externalSalesFamily) {
        return "ORVALENDRIX VELQUORAN | EXTERNAL PROVIDER SALES ECONOMICS (EUR, kWh)";
    }
    if (state.hubEconomicsFamily) {
        return "ORVALENDRIX VELQUORAN | HUB ECONOMICS | EUR, EUR/kWh (native heuristic)";
    }
    const auto& labels = graphQuantityLabels();
    // A quantity outside the labels leaves its text empty instead of reading past the list.
    const std::string quantity =
        state.quantity >= 0 && state.quantity < static_cast<int>(labels.size())
            ? labels[static_cast<std::size_t>(state.quantity)]
            : std::string();
    return "ORVALENDRIX VELQUORAN  |  " + quantity +
           (state.barStyle != 0 ? "  |  Bars" : "  |  Lines");
}

std::string graphWindowValueTitle(const GraphWindowState& state, const EntityTrace& series,
                                  int channel) {
    if (state.stabilityFamily) {
        return "[dimensionless]";
    }
    if (state.hubEconomicsFamily || state.externalSalesFamily || state.lineEconomicsFamily ||
        state.topologyFamily) {
        // Searching from the end keeps earlier separators in the name out of the title: "A | B |
        // Cost" gives "Cost".
        const std::size_t cut = series.name.rfind(kSeriesLabelSeparator);
        return cut == std::string::npos ? series.name
                                        : series.name.substr(cut + kSeriesLabelSeparator.size());
    }
    if (channel >= 0 && channel < kTitledChannels) {
        return graphQuantityLabels()[static_cast<std::size_t>(channel)];
    }
    return "";
}

std::string graphWindowPanelHeading(const GraphWindowState& state, const EntityTrace& series,
                                    int channel) {
    const std::string tail = kSeriesLabelSeparator + graphWindowValueTitle(state, series, channel);
    // The name must be longer than the tail, so a heading never becomes empty. "A | Cost" with the
    // title "Cost" becomes "A"; a name without a separator stays whole.
    if (series.name.size() > tail.size() && series.name.ends_with(tail)) {
        return series.name.substr(0, series.name.size() - tail.size());
    }
    return series.name;
}
