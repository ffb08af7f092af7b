/*
 * Checks once, at construction, that a curve list is complete and in HUB order, and from then on
 * finds a curve by position alone.
 */
#include "views/common/hub_valuation_curves.h"

#include "engine/configuration.h"

#include <string>

namespace {

bool inHubOrder(const CurveList& curves, int hubs) {
    if (hubs <= 0 || curves.size() != static_cast<std::size_t>(ValuationSlots::PerHub * hubs)) {
        return false;
    }
    for (int h = 0; h < hubs; ++h) {
        // The separator is part of the prefix; without it "HUB1" would also match a curve of
        // HUB12.
        const std::string prefix = hubLabel(h) + " | ";
        for (int m = 0; m < ValuationSlots::PerHub; ++m) {
            const std::string& name =
                curves[static_cast<std::size_t>(ValuationSlots::PerHub * h + m)].name;
            if (name.compare(0, prefix.size(), prefix) != 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// The check reads the member, not the moved-from parameter, and relies on curves_ being declared
// before usable_.
HubValuationCurves::HubValuationCurves(CurveList curves, int hubs)
    : curves_(std::move(curves)), hubs_(hubs), usable_(inHubOrder(curves_, hubs)) {}

const CurveRecord* HubValuationCurves::curve(int hub, int slot) const {
    if (!usable_ || hub < 0 || hub >= hubs_ || slot < 0 || slot >= ValuationSlots::PerHub) {
        return nullptr;
    }
    return &curves_[static_cast<std::size_t>(ValuationSlots::PerHub * hub + slot)];
}
