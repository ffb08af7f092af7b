#pragma once

// The text of the topology power report: per interval and HUB the balance of every supply and
// use component with its accounting residual, network energy totals with the exchange
// consistency check, each HUB's dependence on its inflows, line statistics in both directions
// and the External Providers as direct HUB imports. Direct flows only, no source tracing.

#include <string>

// CR LF lines; the time-aligned table holds one row per interval and HUB.
std::string topologyPowerReportText();
