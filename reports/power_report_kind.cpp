/*
 * Maps a report kind to its PDF file name and to the function that builds its text, both held in
 * one constant table. The two public functions share a range-checked lookup, so a value outside
 * the table gives an empty name or text and the table is not read.
 */
#include "reports/power_report_kind.h"

#include "reports/bstorage_power_report.h"
#include "reports/consumer_power_report.h"
#include "reports/external_providers_power_report.h"
#include "reports/hub_power_report.h"
#include "reports/provider_power_report.h"
#include "reports/sinker_power_report.h"
#include "reports/topology_power_report.h"
#include "reports/transmission_power_report.h"

namespace {

struct PowerReportEntry {
    const char* fileName;
    std::string (*text)();
};

// Indexed by the numeric value of the kind, so the rows must stay in enumerator order:
// TransmissionLines is 5 and picks the sixth row.
constexpr PowerReportEntry kPowerReports[kPowerReportKindCount] = {
    {"Hubs_power.pdf", hubPowerReportText},
    {"Providers_power.pdf", providerPowerReportText},
    {"Consumers_power.pdf", consumerPowerReportText},
    {"BStorage_power.pdf", bStoragePowerReportText},
    {"ExternalProviders_power.pdf", externalProvidersPowerReportText},
    {"TransmissionLines_power.pdf", interHubTransmissionReportText},
    {"Topology_power.pdf", topologyPowerReportText},
    {"Sinkers_power.pdf", sinkerPerformanceReport},
};

const PowerReportEntry* entryOf(PowerReportKind kind) {
    const auto index = static_cast<unsigned int>(kind);
    return index < kPowerReportKindCount ? &kPowerReports[index] : nullptr;
}

} // namespace

const char* powerReportFileName(PowerReportKind kind) {
    const PowerReportEntry* entry = entryOf(kind);
    return entry ? entry->fileName : "";
}

std::string powerReportText(PowerReportKind kind) {
    const PowerReportEntry* entry = entryOf(kind);
    return entry ? entry->text() : std::string();
}
