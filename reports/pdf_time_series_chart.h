#pragma once

// One time-series chart of an entity series in the upper or lower half of a PDF page.

#include "engine/recorded_results.h"
#include "reports/pdf_chart_curve.h"
#include "reports/pdf_content.h"
#include "results/series_registry.h"

#include <span>
#include <string_view>
#include <vector>

// What a chart draws of a run trace or a derived series: its name and HUB, its values per
// interval and, for a battery, its state of charge per interval. Like a string view, it shows
// values that live elsewhere and lasts no longer than they do; the computed values of a derived
// series are held while it lives.
struct ChartSeries {
    ChartSeries(const EntityTrace& trace);   // NOLINT: a trace is drawn as it stands
    ChartSeries(const SeriesRecord& series); // NOLINT: so is a derived series

    SeriesHold heldPower;
    SeriesHold heldSoc;
    std::string_view name;
    int hub = -1;
    std::span<const double> power;
    std::span<const double> soc;
};

// Appends a two-line heading (titlePrefix + "  |  " + the series name; unitLabel, or the
// quantity's label from graphQuantityLabels when it is empty), the grids with value ticks and
// hour labels, the value axis and the curve: the series' values per interval as a rate (stairs),
// their running energy (quantity 2) or the state of charge of its second list (quantity 4; lines
// with markers). lowerHalf 0 draws into the upper half of the page, any other value into the lower
// half. Long curves are drawn per column unless `detail` asks otherwise.
void drawPdfTimeSeriesChart(PdfPage& page, std::string_view titlePrefix, const ChartSeries& series,
                            int quantity, const std::vector<double>& intervalTimes, double duration,
                            int lowerHalf, std::string_view unitLabel,
                            ChartCurveDetail detail = ChartCurveDetail::Automatic);
