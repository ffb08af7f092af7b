/*
 * Turns one entity series into a heading, grids, a value axis and a curve, all appended to a page
 * as PDF operators. The heading goes out first, so even a chart without usable samples says what
 * it was meant to show. Samples are then paired with interval times and made into a curve, and the
 * value range is taken from that curve, because grid and curve have to share the same limits.
 * Positions hang on one reference height per page half. The time step and battery records are read
 * from the global configuration.
 */
#include "reports/pdf_time_series_chart.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "reports/pdf_series_plot.h"
#include "results/curve_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kPlotLeft = 75.0;
constexpr double kPlotRight = 551.0;
constexpr double kPlotWidth = kPlotRight - kPlotLeft;

// The chart's top reference: the plot spans c - 290 .. c - 64.
double chartTop(int lowerHalf) {
    // The upper plot spans y = 464 to 690 and the lower one 98 to 324, so the two never overlap.
    return lowerHalf == 0 ? 754.0 : 388.0;
}

std::string seriesName(const ChartSeries& series, int quantity) {
    std::string name(series.name);
    if (quantity == kCumulativeEnergyQuantity && name.size() >= 4 && name.ends_with("[kW]")) {
        // Only the ending changes: "Load [kW]" becomes "Load [kWh]", while a name without that
        // ending stays as it is.
        name.replace(name.size() - 4, 4, "[kWh]");
    }
    return name;
}

// The initial state of charge of the battery the series names, in %; NaN when it names none.
double stateOfChargeStart(const ChartSeries& series) {
    if (series.hub >= 0 && static_cast<std::size_t>(series.hub) < g_hubs.size()) {
        for (const ResourceRecord& battery :
             g_hubs[static_cast<std::size_t>(series.hub)].bStorage) {
            if (battery.id == series.name) {
                // A battery without capacity starts at 0 %, whatever its record says; NaN is
                // reserved for a name that matches no battery.
                return battery.capacity > 0.0 ? battery.initialSoc : 0.0;
            }
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The second heading line: the unit label, or else the quantity's label.
std::string_view unitLine(int quantity, std::string_view unitLabel) {
    const auto& labels = graphQuantityLabels();
    if (!unitLabel.empty() || quantity < 0 || static_cast<std::size_t>(quantity) >= labels.size()) {
        // A quantity outside the table gives back the empty label instead of indexing past the
        // end.
        return unitLabel;
    }
    return labels[static_cast<std::size_t>(quantity)];
}

struct ValueRange {
    double lo = 0.0;
    double hi = 0.0;
};

// From 0 (0..100 for a state of charge) to every finite value, padded to rounded limits.
ValueRange valueRange(std::span<const double> values, int quantity) {
    ValueRange range{0.0, quantity == kStateOfChargeQuantity ? 100.0 : 0.0};
    widenToFiniteValues(range.lo, range.hi, values);
    // Rounding has to follow the widening, or the limits would be fitted to the starting range
    // rather than to the values.
    niceAxisRange(range.lo, range.hi);
    return range;
}

void drawValueGrid(PdfPage& page, double bottom, double top, const ValueRange& range,
                   std::string_view unitLabel) {
    // Costs per kWh and km can be so small that three decimals would print 0.0004 as 0.000.
    const int decimals = unitLabel == "EUR/(kWh*km)" ? 6 : 3;
    page += "0.76 0.79 0.82 RG 0.5 w\n";
    for (int k = 0; k <= 4; ++k) {
        const double y = bottom + (top - bottom) * k * 0.25;
        appendPdfSegment(page, kPlotLeft, y, kPlotRight, y);
        pdfShowText(page, 23, y - 3, 7,
                    formatFixed(axisTickValue(range.lo, range.hi, k, 4), decimals));
    }
}

// An hour count with three decimals, trailing zeros and a trailing point removed, and "h".
std::string hourLabel(double hours) {
    std::string text = formatFixed(hours, 3);
    // The point stops the loop, so zeros of the whole part survive: "10.000" shrinks to "10." and
    // then to "10".
    while (text.size() >= 2 && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text + "h";
}

// The first of 1, 2, 4, 5 and 10 times a power of ten that makes at most about six steps.
double timeGridStep(double duration) {
    // For 24 h the target is 4 and the scale 1, so factor 4 gives six steps. For 50 h the target
    // is about 8.3, no factor reaches it and the step becomes 10. The tolerance below absorbs a
    // target that rounding has pushed just above a factor.
    const double target = duration / 6.0;
    const double scale = std::pow(10.0, std::floor(std::log10(target)));
    for (const double factor : {1.0, 2.0, 4.0, 5.0}) {
        if (scale * factor >= target - 1e-10) {
            return scale * factor;
        }
    }
    return scale * 10.0;
}

void drawTimeGrid(PdfPage& page, double bottom, double top, double duration) {
    if (!std::isfinite(duration) || !(duration > 0.0)) {
        return;
    }
    const double step = timeGridStep(duration);
    if (!(step > 0.0)) {
        return; // a duration so short that its power of ten underflows
    }
    // The small addition keeps the last line when rounding leaves the quotient just below a whole
    // number.
    const double lines = std::floor(duration / step + 1e-9);
    const auto gridX = [&](double j) { return j * step / duration * kPlotWidth + kPlotLeft; };
    // The graphics state is saved here and restored after the lines, so the dash pattern does not
    // reach the axis or the curve.
    page += "q 0.79 0.82 0.85 RG 0.45 w [2 3] 0 d\n";
    for (double j = 0; j <= lines && j * step <= duration + 1e-9; ++j) {
        appendPdfSegment(page, gridX(j), bottom, gridX(j), top);
    }
    page += "Q\n";
    for (double j = 0; j <= lines && j * step <= duration + 1e-9; ++j) {
        // Clamping holds the outer labels near the plot: the one for 0 h moves from x = 66 to 73.
        pdfShowText(page, std::clamp(gridX(j) - 9.0, 73.0, 523.0), bottom - 17, 7,
                    hourLabel(j * step));
    }
    // For 27 h and a step of 5 the last line is at 25, and the remaining 2 h exceed a fifth of a
    // step, so the end gets its own label. A shorter rest gets none, as the two labels would
    // collide.
    if (duration - lines * step > 0.2 * step) {
        pdfShowText(page, 521, bottom - 17, 7, formatFixed(duration, 3) + "h");
    }
}

} // namespace

ChartSeries::ChartSeries(const EntityTrace& trace)
    : name(trace.name), hub(trace.hub), power(trace.power), soc(trace.soc) {}

// The spans point into the held values, so the holds must be initialised first; that follows from
// their place ahead of the spans in the struct, not from the order written here.
ChartSeries::ChartSeries(const SeriesRecord& series)
    : heldPower(series.power.hold()), heldSoc(series.soc.hold()), name(series.name),
      hub(series.hub), power(heldPower.span()), soc(heldSoc.span()) {}

void drawPdfTimeSeriesChart(PdfPage& page, std::string_view titlePrefix, const ChartSeries& series,
                            int quantity, const std::vector<double>& intervalTimes, double duration,
                            int lowerHalf, std::string_view unitLabel, ChartCurveDetail detail) {
    const double c = chartTop(lowerHalf);
    const double bottom = c - 290.0;
    const double top = c - 64.0;
    pdfShowText(page, 36, c + 18, 10,
                std::string(titlePrefix) + "  |  " + seriesName(series, quantity));
    pdfShowText(page, 36, c + 3, 8, unitLine(quantity, unitLabel));

    const std::span<const double> samples =
        quantity == kStateOfChargeQuantity ? series.soc : series.power;
    // Times or samples beyond the shorter list are ignored: 24 times and 20 samples draw 20
    // intervals.
    const std::size_t n = std::min(intervalTimes.size(), samples.size());
    if (n == 0) {
        pdfShowText(page, 75, c - 90, 9, "No recorded samples");
        return;
    }
    const double start = quantity == kStateOfChargeQuantity
                             ? stateOfChargeStart(series)
                             : std::numeric_limits<double>::quiet_NaN();
    CurveRecord curve;
    const std::vector<double> values(samples.begin(), samples.begin() + n);
    // Equal lengths pass the times on directly; only a shorter sample list needs a trimmed copy of
    // them.
    const bool derived =
        n == intervalTimes.size()
            ? makeCurveFromSamples(curve, intervalTimes, values, g_timeStep, duration, quantity,
                                   start)
            : makeCurveFromSamples(
                  curve, std::vector<double>(intervalTimes.begin(), intervalTimes.begin() + n),
                  values, g_timeStep, duration, quantity, start);
    if (!derived) {
        pdfShowText(page, 75, c - 90, 9, "Invalid temporal history");
        return;
    }

    // The range comes from the curve, not the samples, since running energy can climb far above
    // the highest power value.
    const ValueRange range = valueRange(curve.values.span(), quantity);
    drawValueGrid(page, bottom, top, range, unitLabel);
    drawTimeGrid(page, bottom, top, duration);
    page += "0.20 0.23 0.27 RG 0.8 w\n";
    appendPdfSegment(page, kPlotLeft, bottom, kPlotLeft, top);
    page += "0.08 0.35 0.70 RG 1.15 w\n";
    const PdfPlotBox box{page, kPlotLeft, kPlotRight, duration, bottom, top, range.lo, range.hi};
    drawChartCurve(box, curve, detail);
    // Strokes the curve's path and sets the fill colour, which text is painted in, back to black
    // for whatever follows on the page.
    page += "S\n0 0 0 rg\n";
}
