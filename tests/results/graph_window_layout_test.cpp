/*
 * Checks the scroll range, panel count and titles computed for a graph window from a plain
 * GraphWindowState, with no window opened. Within a test the same state is changed step by step,
 * so later checks depend on the settings made before them.
 */
#include "results/graph_window_layout.h"

#include "engine/configuration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The names carry a separator because the title test relies on it: "P0" stands before it and the
// tariff label after it. The selection holds indices into series, so selectedCount must not exceed
// seriesCount.
GraphWindowState windowOf(int seriesCount, int selectedCount) {
    GraphWindowState state;
    for (int i = 0; i < seriesCount; ++i) {
        EntityTrace series;
        series.name = "P" + std::to_string(i) + " | Settlement tariff [EUR/kWh]";
        state.series.push_back(series);
    }
    for (int i = 0; i < selectedCount; ++i) {
        state.selected.push_back(i);
    }
    return state;
}

TEST(GraphWindowLayoutTest, ScrollRangeCoversHeaderAndPanels) {
    GraphWindowState state = windowOf(3, 3);
    state.scrollOffset = 500;
    const GraphWindowScroll scroll = layoutGraphWindowScroll(state, 600);
    // A header of 85 plus three panels of 290 makes 955. The range ends at 954, and the offset of
    // 500 is cut to 955 - 600 = 355.
    EXPECT_EQ(scroll.content, 955);
    EXPECT_EQ(scroll.page, 600);
    EXPECT_EQ(scroll.maximum, 954);
    EXPECT_EQ(scroll.offset, 355);

    // Content shorter than the client: nothing to scroll, the range is the page.
    state.scrollOffset = 40;
    const GraphWindowScroll tall = layoutGraphWindowScroll(state, 2000);
    EXPECT_EQ(tall.maximum, 1999);
    EXPECT_EQ(tall.offset, 0);
    state.scrollOffset = -5;
    // A client height of 0 still gives a page of 1, and the negative offset is raised to 0.
    EXPECT_EQ(layoutGraphWindowScroll(state, 0).page, 1);
    EXPECT_EQ(layoutGraphWindowScroll(state, 0).offset, 0);
}

TEST(GraphWindowLayoutTest, PanelsPerSeriesFollowFamilyAndQuantity) {
    GraphWindowState sales = windowOf(2, 1);
    sales.externalSalesFamily = true;
    // One selected series shows six channels, and 6 * 290 = 1740.
    EXPECT_EQ(layoutGraphWindowScroll(sales, 600).content, 85 + 1740);
    EXPECT_EQ(graphWindowPanelChannels(sales, 0), (std::vector<int>{6, 7, 8, 9, 10, 11}));
    sales.channels = {9, 10};
    // With an explicit channel list the selected series takes one panel, although the list has two
    // entries.
    EXPECT_EQ(layoutGraphWindowScroll(sales, 600).content, 85 + 290);

    GraphWindowState dashboard = windowOf(2, 2);
    dashboard.quantity = 5;
    dashboard.series[0].kind = EntityKinds::BStorage;
    // The battery series takes three panels and the other series two; compact mode removes one
    // from the battery series only.
    EXPECT_EQ(graphWindowPanelCount(dashboard), 3 + 2);
    dashboard.dashboardCompact = 1;
    EXPECT_EQ(graphWindowPanelCount(dashboard), 2 + 2);

    GraphWindowState plain = windowOf(4, 2);
    plain.quantity = 2;
    EXPECT_EQ(graphWindowPanelChannels(plain, 1), std::vector<int>{2});
    EXPECT_EQ(graphWindowPanelCount(plain), 2);
}

TEST(GraphWindowLayoutTest, HeadingIsChosenByTheHighestFamilyFlag) {
    // Family flags are set in rising priority and not cleared, so each new heading shows that its
    // flag wins over those already set. With no flag, quantity and bar style choose the text.
    GraphWindowState state = windowOf(1, 1);
    EXPECT_EQ(graphWindowHeading(state), "ORVALENDRIX VELQUORAN  |  Power [kW]  |  Lines");
    state.quantity = 3;
    state.barStyle = 1;
    EXPECT_EQ(graphWindowHeading(state),
              "ORVALENDRIX VELQUORAN  |  Cumulative financial amount [EUR]  |  Bars");
    state.hubEconomicsFamily = true;
    EXPECT_EQ(graphWindowHeading(state),
              "ORVALENDRIX VELQUORAN | HUB ECONOMICS | EUR, EUR/kWh (native heuristic)");
    state.externalSalesFamily = true;
    EXPECT_EQ(graphWindowHeading(state),
              "ORVALENDRIX VELQUORAN | EXTERNAL PROVIDER SALES ECONOMICS (EUR, kWh)");
    state.lineEconomicsFamily = true;
    EXPECT_EQ(graphWindowHeading(state),
              "ORVALENDRIX VELQUORAN | TRANSMISSION LINE ECONOMICS (EUR, kWh*km)");
    state.topologyFamily = true;
    EXPECT_EQ(graphWindowHeading(state), "ORVALENDRIX VELQUORAN | TOPOLOGY ECONOMICS | Selected "
                                         "financial and energy time series");
    state.stabilityFamily = true;
    EXPECT_EQ(graphWindowHeading(state), "ORVALENDRIX VELQUORAN | STABILITY DIAGNOSTICS | "
                                         "Directional inter-HUB factors");
}

TEST(GraphWindowLayoutTest, ValueTitleIsTheSeriesOwnInAFamilyWindow) {
    GraphWindowState state = windowOf(1, 1);
    const EntityTrace& series = state.series[0];
    EXPECT_EQ(graphWindowValueTitle(state, series, 0), "Power [kW]");
    EXPECT_EQ(graphWindowValueTitle(state, series, 4), "State of Charge [%]");
    EXPECT_EQ(graphWindowValueTitle(state, series, 7), "");
    state.hubEconomicsFamily = true;
    // The title is now the part of the name after the separator, and the panel heading the part
    // before it. A name without a separator serves whole for both.
    EXPECT_EQ(graphWindowValueTitle(state, series, 0), "Settlement tariff [EUR/kWh]");
    EntityTrace unlabelled;
    unlabelled.name = "plain";
    EXPECT_EQ(graphWindowValueTitle(state, unlabelled, 0), "plain");
    EXPECT_EQ(graphWindowPanelHeading(state, series, 0), "P0");
    EXPECT_EQ(graphWindowPanelHeading(state, unlabelled, 0), "plain");
    state.stabilityFamily = true;
    EXPECT_EQ(graphWindowValueTitle(state, series, 0), "[dimensionless]");
    EXPECT_EQ(graphWindowPanelHeading(state, series, 0), series.name);
}

} // namespace
