/*
 * Turns the engine's current configuration into the texts of the overview cards. The counts and
 * sums are gathered into one struct first, then joined with the time settings and formatted.
 * Captions and values are two separate arrays tied only by position, so a card that is added,
 * removed or moved in one needs the same change in the other.
 */
#include "app/scenario_overview.h"

#include "engine/engine_interface.h"
#include "widgets/number_text.h"

namespace {

struct OverviewTotals {
    int hubs = 0;
    // The EntityKinds value is the index, so Provider to Sinker must stay within 0 to 3.
    std::array<int, 4> resourceCounts{}; // per resource kind
    int enabledExternalProviders = 0;
    int lines = 0;
    double providerPmaxSum = 0.0;
    double storageCapacitySum = 0.0;
};

OverviewTotals collectTotals() {
    OverviewTotals totals;
    totals.hubs = ezuHubCount();
    for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
        const ResourceTotals resources = ezuResourceTotals(kind);
        totals.resourceCounts[kind] = resources.count;
        // The capacity sum is shown as kW for providers and as kWh for storage, so the two are
        // kept apart; the sums of the other kinds are not used.
        if (kind == EntityKinds::Provider) {
            totals.providerPmaxSum = resources.capacitySum;
        } else if (kind == EntityKinds::BStorage) {
            totals.storageCapacitySum = resources.capacitySum;
        }
    }
    for (int hub = 0; hub < totals.hubs; ++hub) {
        if (ezuExternalProvider(hub).enabled) {
            ++totals.enabledExternalProviders;
        }
    }
    totals.lines = static_cast<int>(ezuLines().size());
    return totals;
}

} // namespace

const std::array<QString, kOverviewCardCount>& overviewCardCaptions() {
    // Built at the first call and kept, so the returned reference stays valid.
    static const std::array<QString, kOverviewCardCount> captions = {
        QStringLiteral("HUBs"),
        QStringLiteral("Providers"),
        QStringLiteral("Consumers"),
        QStringLiteral("B_Storage"),
        QStringLiteral("Sinkers"),
        QStringLiteral("Enabled external providers"),
        QStringLiteral("Directional line entries"),
        QStringLiteral("Internal provider Pmax sum"),
        QStringLiteral("Storage energy capacity"),
        QStringLiteral("Simulation duration"),
        QStringLiteral("Time step"),
        QStringLiteral("Simulation mode"),
    };
    return captions;
}

std::array<QString, kOverviewCardCount> overviewCardValues() {
    const OverviewTotals totals = collectTotals();
    const SimulationTimeBase timeBase = ezuSimulationSettings();
    // Only mode 1 has a horizon to show, so 24 reads "Mode B / 24 h"; every other mode value reads
    // "Mode A".
    const QString mode =
        timeBase.mode == 1
            ? QStringLiteral("Mode B / %1 h").arg(shortestNumberText(timeBase.horizon))
            : QStringLiteral("Mode A");
    return {
        QString::number(totals.hubs),
        QString::number(totals.resourceCounts[EntityKinds::Provider]),
        QString::number(totals.resourceCounts[EntityKinds::Consumer]),
        QString::number(totals.resourceCounts[EntityKinds::BStorage]),
        QString::number(totals.resourceCounts[EntityKinds::Sinker]),
        QString::number(totals.enabledExternalProviders),
        QString::number(totals.lines),
        shortestNumberText(totals.providerPmaxSum) + QStringLiteral(" kW"),
        shortestNumberText(totals.storageCapacitySum) + QStringLiteral(" kWh"),
        shortestNumberText(timeBase.duration) + QStringLiteral(" h"),
        shortestNumberText(timeBase.step) + QStringLiteral(" h"),
        mode,
    };
}
