#include "reports/pdf_time_series_chart.h"

#include "engine/configuration_state.h"
#include "reports/number_format.h"
#include "reports/pdf_series_plot.h"
#include "results/curve_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLeft = 75.0;
constexpr double kRight = 551.0;
constexpr double kWidth = kRight - kLeft;

struct ChartFrame {
    double reference; // c: 754 upper, 388 lower
    double bottom;
    double top;
};

ChartFrame chartFrame(bool lowerHalf) {
    const double c = lowerHalf ? 388.0 : 754.0;
    return {c, c - 290.0, c - 64.0};
}

std::string segment(double x1, double y1, double x2, double y2) {
    return pdfNumber(x1) + ' ' + pdfNumber(y1) + " m " + pdfNumber(x2) + ' ' + pdfNumber(y2) +
           " l S\n";
}

std::string seriesName(const std::string& label, int quantity) {
    if (quantity == kCumulativeEnergyQuantity && label.size() >= 4 && label.ends_with("[kW]")) {
        return label.substr(0, label.size() - 4) + "[kWh]";
    }
    return label;
}

// The initial state of charge (%) of the battery the series belongs to; NaN for any other.
double stateOfChargeStart(const EntityTrace& series, int quantity) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (quantity != kStateOfChargeQuantity || series.hub < 0 ||
        series.hub >= static_cast<int>(g_hubs.size())) {
        return none;
    }
    for (const ResourceRecord& battery : g_hubs[static_cast<std::size_t>(series.hub)].bStorage) {
        if (battery.id == series.name) {
            return battery.capacity > 0.0 ? battery.initialSoc : 0.0;
        }
    }
    return none;
}

// The hour label of a time grid line: three decimals without trailing zeros, then "h".
std::string hourLabel(double hours) {
    std::string text = formatFixed(hours, 3);
    while (text.size() >= 2 && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text + "h";
}

void drawValueGrid(PdfPage& page, const ChartFrame& frame, double lo, double hi,
                   const std::string& unitLabel) {
    page += "0.76 0.79 0.82 RG 0.5 w\n";
    const int decimals = unitLabel == "EUR/(kWh*km)" ? 6 : 3;
    for (int k = 0; k <= 4; ++k) {
        const double y = frame.bottom + (frame.top - frame.bottom) * k * 0.25;
        page += segment(kLeft, y, kRight, y);
        pdfShowText(page, 23, y - 3, 7, formatFixed(lo + (hi - lo) * k * 0.25, decimals));
    }
}

void drawTimeGrid(PdfPage& page, const ChartFrame& frame, double duration) {
    if (!std::isfinite(duration) || !(duration > 0.0)) {
        return;
    }
    const double target = duration / 6.0;
    const double scale = std::pow(10.0, std::floor(std::log10(target)));
    double step = scale * 10.0;
    for (double factor : {1.0, 2.0, 4.0, 5.0, 10.0}) {
        if (scale * factor >= target - 1e-10) {
            step = scale * factor;
            break;
        }
    }
    const long last = static_cast<long>(std::floor(duration / step + 1e-9));
    page += "q 0.79 0.82 0.85 RG 0.45 w [2 3] 0 d\n";
    for (long j = 0; j <= last && j * step <= duration + 1e-9; ++j) {
        const double x = j * step / duration * kWidth + kLeft;
        page += segment(x, frame.bottom, x, frame.top);
    }
    page += "Q\n";
    for (long j = 0; j <= last && j * step <= duration + 1e-9; ++j) {
        const double x = j * step / duration * kWidth + kLeft;
        pdfShowText(page, std::clamp(x - 9.0, 73.0, 523.0), frame.bottom - 17.0, 7,
                    hourLabel(j * step));
    }
    if (duration - last * step > 0.2 * step) {
        pdfShowText(page, 521, frame.bottom - 17.0, 7, formatFixed(duration, 3) + "h");
    }
}

// A polyline over the samples, broken at undefined ones, with a square marker on each
// defined sample.
void drawLine(PdfPage& page, const CurveRecord& curve, const PdfPlotBox& box) {
    const auto mapX = [&](double t) {
        return box.timeSpan > 0.0 ? kLeft + kWidth * std::clamp(t / box.timeSpan, 0.0, 1.0) : kLeft;
    };
    const auto mapY = [&](double v) {
        return box.yBottom +
               (box.yTop - box.yBottom) * (v - box.valueMin) / (box.valueMax - box.valueMin);
    };
    const std::size_t n = std::min(curve.times.size(), curve.values.size());
    bool open = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = curve.times[i];
        const double v = curve.values[i];
        if (!std::isfinite(t) || !std::isfinite(v)) {
            if (open) {
                page += "S\n";
                open = false;
            }
            continue;
        }
        page += pdfNumber(mapX(t)) + ' ' + pdfNumber(mapY(v)) + (open ? " l\n" : " m\n");
        open = true;
    }
    if (open) {
        page += "S\n";
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isfinite(curve.values[i])) {
            page += pdfNumber(mapX(curve.times[i]) - 1.2) + ' ' +
                    pdfNumber(mapY(curve.values[i]) - 1.2) + " 2.4 2.4 re f\n";
        }
    }
}

} // namespace

void drawPdfTimeSeriesChart(PdfPage& page, const std::string& titlePrefix,
                            const EntityTrace& series, int quantity,
                            const std::vector<double>& intervalTimes, double duration,
                            bool lowerHalf, const std::string& unitLabel) {
    const ChartFrame frame = chartFrame(lowerHalf);
    const std::array<std::string, 6>& labels = graphQuantityLabels();
    const std::string quantityLabel = quantity >= 0 && quantity < static_cast<int>(labels.size())
                                          ? labels[static_cast<std::size_t>(quantity)]
                                          : std::string();
    pdfShowText(page, 36, frame.reference + 18, 10,
                titlePrefix + "  |  " + seriesName(series.name, quantity));
    pdfShowText(page, 36, frame.reference + 3, 8, unitLabel.empty() ? quantityLabel : unitLabel);

    const std::vector<double>& source =
        quantity == kStateOfChargeQuantity ? series.soc : series.power;
    const std::size_t n = std::min(intervalTimes.size(), source.size());
    if (n == 0) {
        pdfShowText(page, 75, frame.reference - 90, 9, "No recorded samples");
        return;
    }
    CurveRecord curve;
    const std::vector<double> times(intervalTimes.begin(), intervalTimes.begin() + n);
    const std::vector<double> values(source.begin(), source.begin() + n);
    if (!makeCurveFromSamples(curve, times, values, g_timeStep, duration, quantity,
                              stateOfChargeStart(series, quantity))) {
        pdfShowText(page, 75, frame.reference - 90, 9, "Invalid temporal history");
        return;
    }

    double lo = 0.0;
    double hi = quantity == kStateOfChargeQuantity ? 100.0 : 0.0;
    for (const double v : curve.values) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    niceAxisRange(lo, hi);

    drawValueGrid(page, frame, lo, hi, unitLabel);
    drawTimeGrid(page, frame, duration);
    page += "0.20 0.23 0.27 RG 0.8 w\n";
    page += segment(kLeft, frame.bottom, kLeft, frame.top);
    page += "0.08 0.35 0.70 RG 1.15 w\n";
    const PdfPlotBox box{page, kLeft, kRight, duration, frame.bottom, frame.top, lo, hi};
    const TemporalType type = curve.temporalType;
    if (type == TemporalTypes::IntervalRate || type == TemporalTypes::IntervalTotal ||
        type == TemporalTypes::DiscreteInterval) {
        plotPdfSeries(curve.boundaries, curve.values, type == TemporalTypes::IntervalTotal, box);
    } else {
        drawLine(page, curve, box);
    }
    page += "S\n0 0 0 rg\n";
}
