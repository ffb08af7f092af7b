#pragma once

// The eight power report kinds, their file names and their text builders.

#include <string>

enum class PowerReportKind : unsigned int {
    Hubs = 0,
    Providers = 1,
    Consumers = 2,
    BStorage = 3,
    ExternalProviders = 4,
    TransmissionLines = 5,
    Topology = 6,
    Sinkers = 7,
};

constexpr unsigned int kPowerReportKindCount = 8;

// "Hubs_power.pdf" … "Sinkers_power.pdf", also printed in the page headers; empty for a value
// outside the eight kinds.
const char* powerReportFileName(PowerReportKind kind);

// The report text of the kind from its builder (CR LF lines); empty for a value outside the
// eight kinds. Resources are named as g_plainEntityLabels says.
std::string powerReportText(PowerReportKind kind);
