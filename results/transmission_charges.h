#pragma once

// The transmission charge ledger: every inter-HUB line direction, every resource's local link
// and every enabled External Provider's import line is charged on the energy entering it at
// its sending end, times its length, times the common tariff; the total of each interval is
// passed on to the Consumers in proportion to the energy served at their terminals.

#include "results/economics_inputs.h"

#include <cstddef>
#include <memory>
#include <span>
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

// Builds the whole ledger from the recorded run; does not ask whether results are valid.
TransmissionChargeLedger allocateTransmissionCharges();

// Appends one entry and books its charges at g_transmissionTariff into the interval totals.
void addTransmissionLedgerEntry(TransmissionChargeLedger& ledger, const std::string& name,
                                const std::string& kind, double distance, double capacity,
                                double efficiency, std::vector<double> energy);

// One charged transmission: what the ledger says of it, and where its sending-end energy is
// read from, so that its columns can be computed when they are shown.
struct TransmissionEntry {
    std::string name;
    std::string kind;
    double distance = 0.0;
    double capacity = 0.0;
    double efficiency = 0.0;

    enum class Source { LineForward, LineReverse, LocalLink, External };
    Source source = Source::LineForward;
    std::size_t line = 0;                    // LineForward, LineReverse
    int resourceKind = 0;                    // LocalLink: EntityKinds
    double linkEfficiency = 1.0;             // LocalLink
    std::vector<const EntityTrace*> entries; // LocalLink, External: first with a value j
};

// The ledger without its per-entry columns: the entries, the interval totals and the
// Consumers' shares. Kept with the run's results; the columns are computed from the entries.
struct TransmissionCharges {
    std::vector<TransmissionEntry> entries;
    std::vector<double> totalCharge;
    std::vector<double> consumerWeight;
    std::vector<double> allocated;
    std::vector<double> unallocated;
    std::vector<std::vector<double>> consumerAllocation; // [consumer][interval]
    std::vector<std::size_t> consumerEntries;
    double totalChargeSum = 0.0;
    double totalAllocated = 0.0;
    double totalUnallocated = 0.0;
};

// The run's transmission charges, computed on the first request.
std::shared_ptr<const TransmissionCharges> keptTransmissionCharges();

// The sending-end energy (kWh) of one entry in every interval, and its charge (EUR).
void entryEnergy(const TransmissionEntry& entry, const ConsumerServedEnergy& reads,
                 std::span<double> energy);
double chargeOf(const TransmissionEntry& entry, double energy);
