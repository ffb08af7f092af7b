#pragma once

// One time-series chart of one entity series in the upper or lower half of a report page.

#include "engine/recorded_results.h"
#include "reports/pdf_content.h"

#include <string>
#include <vector>

// Appends the chart: heading (titlePrefix, "  |  ", series label) and the unit line
// (`unitLabel`, or the quantity's label, graphQuantityLabels, when it is empty), grid with value
// ticks and hour labels, value axis and the curve derived from the series' values (the second list
// for the state of charge): rates as stairs, cumulative and state curves as a line with markers.
// "No recorded samples" or "Invalid temporal history" stand in for a curve that cannot be made.
void drawPdfTimeSeriesChart(PdfPage& page, const std::string& titlePrefix,
                            const EntityTrace& series, int quantity,
                            const std::vector<double>& intervalTimes, double duration,
                            bool lowerHalf, const std::string& unitLabel);
