#pragma once

// The text of the inter-HUB transmission power report: each line in both directions with its
// energy sent and received, losses, peak flow and utilization against the capacity available in
// each interval, time near capacity, capacity violations and transfer episodes.

#include <string>

// CR LF lines; no financial quantity and no local resource links.
std::string interHubTransmissionReportText();
