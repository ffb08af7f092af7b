#pragma once

// The chronological active intervals of one power series, as the Provider and Consumer texts
// list them.

#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <string_view>
#include <vector>

// One line "  start - end h | duration .. h | <quantity> .. kWh | peak .. kW" per episode of
// intervals whose clipped power max(P, 0) exceeds 1e-8 kW. An episode ends at the start of the
// first inactive interval or at the duration; missing values count as 0. Returns whether any
// episode was written.
bool writeChronologicalEpisodes(ReportTextWriter& out, const std::vector<double>& power,
                                const ReportTimeBase& base, std::string_view quantity);
