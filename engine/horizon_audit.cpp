/*
 * Turns a finished plan into event log entries and only reads it. The HUB loop takes its count
 * from demandEnergy and indexes the other per-HUB vectors with it, so these must be at least as
 * long, as planHorizonModeB leaves them. An empty plan still gets the closing entry.
 */
#include "engine/horizon_audit.h"

#include "engine/configuration.h"
#include "engine/event_log.h"
#include "engine/number_format.h"

#include <string>

void logHorizonAudit(const HorizonPlan& plan, double t, double nextUpdateTime) {
    const auto kWh = [](double energy) { return formatFixed(energy, 6) + " kWh"; };
    for (std::size_t h = 0; h < plan.demandEnergy.size(); ++h) {
        // The plan keeps one energy per provider; 2.5 and 1.5 kWh are logged as one sum of 4.
        double provider = 0.0;
        for (double energy : plan.providerEnergy[h]) {
            provider += energy;
        }
        logEvent(t, "INFO",
                 "HORIZON AUDIT " + hubLabel(h) + " provider=" + kWh(provider) +
                     "; consumer=" + kWh(plan.demandEnergy[h]) +
                     "; external capacity=" + kWh(plan.externalCapacity[h]) +
                     "; battery availability=" + kWh(plan.batteryAvailability[h]) +
                     "; external eligibility=" + kWh(plan.externalEligibility[h]));
    }
    // Labels count from 1, so index 0 is LINE1.
    for (std::size_t l = 0; l < plan.directionMask.size(); ++l) {
        logEvent(t, "INFO",
                 "HORIZON AUDIT LINE" + std::to_string(l + 1) +
                     " direction-mask=" + std::to_string(plan.directionMask[l]));
    }
    logEvent(t, "INFO",
             "Mode B horizon energy plan updated; next scheduled update at " +
                 formatFixed(nextUpdateTime, 3) + " h");
}
