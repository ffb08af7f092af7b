#pragma once

// One row of the energy balance audit: what entered one HUB in one interval against what left
// it or was stored there (kWh), and its batteries' residuals.

#include <cstdint>
#include <vector>

struct EnergyAuditRow {
    double time = 0.0; // interval start, h
    std::int32_t hub = 0;
    double supply = 0.0; // delivered Provider energy plus the External Provider's
    double servedTerminal = 0.0;
    double consumerLoss = 0.0;
    double storageChange = 0.0;
    double storageLoss = 0.0;
    double sinker = 0.0; // measured at the Sinker
    double sinkerLoss = 0.0;
    double imports = 0.0;  // after line efficiency
    double exports = 0.0;  // at the sending end
    double lineLoss = 0.0; // on what this HUB sent; informational, outside the balance
    double residualSurplus = 0.0;
    double balanceResidual = 0.0;
    double peakBatteryResidual = 0.0;
    std::vector<double> batteryResiduals; // one per battery entry of the HUB, entity-list order
};
