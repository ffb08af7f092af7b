#pragma once

// The last page of the stability report: the GSF history as an ordinary chart and once more
// with the stable and unstable band boundaries drawn in.

#include "reports/pdf_content.h"
#include "results/series_registry.h"

#include <vector>

// The page for the GSF series over the recorded interval start times, g_duration and
// g_timeStep. It carries no report page header.
PdfPage stabilityGsfChartPage(const SeriesRecord& gsf, const std::vector<double>& intervalStarts);
