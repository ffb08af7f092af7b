#pragma once

// The HUB acquisition valuation curves as the flow view and the observatory read them: four
// per HUB, HUB by HUB (weighted average cost, highest active tariff, its change, cumulative
// cost). The list is taken only when it holds exactly four curves per HUB and curve 4h + m is
// named "HUB<h + 1> | …": were one curve dropped, every later HUB would show its neighbour's
// values, so any other list leaves every value missing.

#include "results/curve_model.h"

namespace ValuationSlots {
constexpr int AverageCost = 0;
constexpr int HighestTariff = 1;
constexpr int TariffChange = 2;
constexpr int CumulativeCost = 3;
constexpr int PerHub = 4;
} // namespace ValuationSlots

class HubValuationCurves {
public:
    HubValuationCurves() = default;
    HubValuationCurves(CurveList curves, int hubs);

    bool usable() const { return usable_; }
    // The curve of that HUB and slot, or null when there is none to take.
    const CurveRecord* curve(int hub, int slot) const;

private:
    CurveList curves_;
    int hubs_ = 0;
    bool usable_ = false;
};
