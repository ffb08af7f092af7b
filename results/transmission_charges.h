#pragma once

// The transmission charge ledger: every inter-HUB line direction, every resource's local link
// and every enabled External Provider's import line is charged on the energy entering it at
// its sending end, times its length, times the common tariff; the total of each interval is
// passed on to the Consumers in proportion to the energy served at their terminals.

#include "results/economics_inputs.h"

#include <cstddef>
#include <string>
#include <vector>

// Parallel columns indexed by entry, then the per-interval totals and their allocation.
struct TransmissionChargeLedger {
    std::vector<std::vector<double>> energy;           // [entry][interval], kWh sent
    std::vector<std::vector<double>> charge;           // [entry][interval], EUR
    std::vector<std::vector<double>> cumulativeCharge; // [entry][interval], EUR
    std::vector<std::string> name;
    std::vector<std::string> kind; // "Inter-HUB direction", "Provider", ..., "External"
    std::vector<double> distance;  // km as configured
    std::vector<double> capacity;  // kW
    std::vector<double> efficiency;

    std::vector<double> totalCharge;                     // per interval, EUR
    std::vector<double> consumerWeight;                  // per interval, served terminal kWh
    std::vector<double> allocated;                       // per interval, EUR
    std::vector<double> unallocated;                     // per interval, EUR
    std::vector<std::vector<double>> consumerAllocation; // [consumer][interval], EUR
    std::vector<std::size_t> consumerEntries;            // positions in g_entityTraces
    double totalChargeSum = 0.0;
    double totalAllocated = 0.0;
    double totalUnallocated = 0.0;
};

// Builds the whole ledger from the recorded run; does not ask whether results are valid. The
// second form shares the Consumers' served energy a caller already read.
TransmissionChargeLedger allocateTransmissionCharges();
TransmissionChargeLedger allocateTransmissionCharges(const ConsumerServedEnergy& consumers);

// Appends one entry and books its charges at g_transmissionTariff into the interval totals.
void addTransmissionLedgerEntry(TransmissionChargeLedger& ledger, const std::string& name,
                                const std::string& kind, double distance, double capacity,
                                double efficiency, std::vector<double> energy);
