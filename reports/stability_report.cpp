/*
 * Collects the stability factors of the finished run, lays them out as text and table pages, adds
 * the GSF chart page and writes the PDF. Input is gathered first into one structure, and the
 * section writers read their figures from it and from the run's global settings without touching
 * the derived series again. The sections append to a shared page state, so the order of the calls
 * is the order on paper. Each way out of the entry point tells the user what happened, and the
 * status text is posted just after a successful write.
 */
#include "reports/stability_report.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/number_format.h"
#include "engine/recorded_results.h"
#include "engine/run_status.h"
#include "engine/work_watch.h"
#include "reports/pdf_document_writer.h"
#include "reports/report_files.h"
#include "reports/stability_gsf_chart_page.h"
#include "reports/stability_report_pages.h"
#include "results/curve_model.h"
#include "results/series_registry.h"
#include "results/stability_factors.h"
#include "results/stability_statistics.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// One factor with its figures in two weightings: `statistics` is computed from the samples alone,
// while `bands` and `timeMean` also use the interval boundaries. With intervals of unequal length
// the two kinds need not agree.
struct ReportedFactor {
    std::string label; // the full series label
    std::string name;  // the label without its unit marker
    FactorStatistics statistics;
    BandDurations bands;
    double timeMean = 0.0;
};

// `gsf` has a meaning just after collectReportInputs returned true; its default 0 is also an
// ordinary position. `gsfSeries` is a copy, so the chart page does not depend on g_stabilitySeries
// staying unchanged.
struct ReportInputs {
    std::vector<double> intervalStarts;
    std::vector<ReportedFactor> factors;
    std::size_t gsf = 0; // position in `factors`
    SeriesRecord gsfSeries;
};

// Both tests are needed: the group alone would let in an overview series without the unit marker,
// and the marker alone a series of another group.
bool isFactor(const SeriesRecord& series, int group) {
    return group == StabilityGroups::Overview &&
           series.name.find("[dimensionless]") != std::string::npos;
}

// A prefix test, because the full label goes on after this text. It needs the label as stored in
// the series.
bool isGsf(const std::string& label) {
    return label.starts_with("GSF(t)");
}

ReportedFactor reportedFactor(const SeriesRecord& series, const std::vector<double>& times) {
    ReportedFactor factor;
    factor.label = series.name;
    factor.name = stripDimensionlessSuffix(series.name);
    factor.statistics = factorStatistics(series.power);
    std::vector<double> boundaries;
    // On failure the boundaries are emptied so that no partial result is used. The sample
    // statistics above are unaffected; the band durations and the time mean are then computed from
    // an empty boundary list.
    if (!buildSampleBoundaries(times, series.power, g_timeStep, g_duration, boundaries)) {
        boundaries.clear();
    }
    factor.bands = stabilityBandDurations(boundaries, series.power);
    factor.timeMean = seriesStatistics(boundaries, series.power).mean;
    return factor;
}

// Every read of the derived stability series happens here: the factors are rebuilt once and
// summarised, and only the GSF history is kept for the chart page. False without a GSF.
bool collectReportInputs(ReportInputs& inputs) {
    // Has to run before anything below reads g_stabilitySeries or its groups, or the report could
    // describe an earlier state.
    computeStabilityFactors();
    inputs.intervalStarts.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        inputs.intervalStarts.push_back(interval.start);
    }
    // Series and groups are parallel vectors; the shorter one limits the loops, so neither is read
    // past its end.
    const std::size_t count = std::min(g_stabilitySeries.size(), g_stabilitySeriesGroups.size());
    // Counted ahead of the real work because the progress display needs the total from the first
    // factor on.
    long long factors = 0;
    for (std::size_t i = 0; i < count; ++i) {
        factors += isFactor(g_stabilitySeries[i], g_stabilitySeriesGroups[i]) ? 1 : 0;
    }
    WorkWatch* watch = currentWorkWatch();
    const SeriesRecord* gsf = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const SeriesRecord& series = g_stabilitySeries[i];
        if (!isFactor(series, g_stabilitySeriesGroups[i])) {
            continue;
        }
        if (watch != nullptr) {
            // Reports the factors already finished, so with 6 factors the display runs from 0 of 6
            // to 5 of 6 within this loop.
            watch->setProgress(static_cast<long long>(inputs.factors.size()), factors);
        }
        if (isGsf(series.name)) {
            gsf = &series;
            // Taken before the push_back below, when the size equals the position this factor is
            // about to get. Should several labels match, the last one is used.
            inputs.gsf = inputs.factors.size();
        }
        inputs.factors.push_back(reportedFactor(series, inputs.intervalStarts));
    }
    if (gsf == nullptr) {
        return false;
    }
    inputs.gsfSeries = *gsf;
    return true;
}

std::string fixed(double value, int decimals) {
    return formatFixedOrNA(value, decimals);
}

// Formats a pair as "[low, high]" with the unit after both numbers. The scale turns fractions into
// percent: 0.125 and 0.25 with scale 100, one decimal and "%" give [12.5%, 25.0%].
std::string interval(double low, double high, int decimals, double scale, const char* unit) {
    std::string text(1, '[');
    text += fixed(low * scale, decimals);
    text += unit;
    text += ", ";
    text += fixed(high * scale, decimals);
    text += unit;
    text += ']';
    return text;
}

void writeRunDescription(StabilityReportPages& pages) {
    writeStabilityReportLine(pages,
                             "Horizon " + fixed(g_duration, 3) + " h | Samples " +
                                 std::to_string(g_intervals.size()) + " | dt " +
                                 fixed(g_timeStep, 4) + " h | Inter-HUB lines " +
                                 std::to_string(g_lines.size()),
                             8.5);
    // The first note spells out the band edges as text. The chart page takes them from
    // kCriticalBandEdge and kUnstableBandEdge, so a change there has to be repeated here.
    for (const char* note :
         {"Definitions: STABLE F>0.75; CRITICAL 2/3<F<=0.75; UNSTABLE F<=2/3.",
          "GSF = mean of SSF, PSF and available directional TLSFs; unavailable directions "
          "excluded.",
          "PSF uses available internal, external and SoC-limited battery power, not purchases.",
          "Inter-HUB transmission is assessed separately by directional TLSF factors.",
          "These indicators are operational diagnostics, NOT physical frequency/voltage "
          "stability."}) {
        writeStabilityReportLine(pages, note, 8.5);
    }
}

void writeFactorStatistics(StabilityReportPages& pages,
                           const std::vector<ReportedFactor>& factors) {
    writeStabilityReportHeading(pages, "A. FACTOR STATISTICS / ONE ROW PER DIRECTIONAL FACTOR");
    Rows rows;
    for (const ReportedFactor& f : factors) {
        const FactorStatistics& s = f.statistics;
        // The mean shown is the time mean; the remaining columns are sample figures from
        // `statistics`.
        rows.push_back({f.name, fixed(f.timeMean, 3), fixed(s.sd, 3), fixed(s.min, 3),
                        fixed(s.max, 3), fixed(s.median, 3), fixed(s.p05, 3), fixed(s.p95, 3)});
    }
    // Headings, x positions and the cells of a row belong together by index, so a new column needs
    // an entry in all three lists. The same holds for the other tables.
    drawStabilityPdfTable(
        pages, {"Factor", "Time mean", "Sample SD", "Min", "Max", "Median", "P05", "P95"},
        {41, 195, 241, 285, 330, 375, 435, 493}, rows, 7.4);
}

void writeRegionOccupancy(StabilityReportPages& pages, const std::vector<ReportedFactor>& factors) {
    writeStabilityReportHeading(pages,
                                "B. DIAGNOSTIC REGION OCCUPANCY (PERCENT OF VALID INTERVAL TIME)");
    Rows rows;
    for (const ReportedFactor& f : factors) {
        const BandDurations& b = f.bands;
        // Shares are taken of b.total rather than of g_duration, so they refer to the time that
        // was actually assigned to the bands.
        rows.push_back({f.name, stabilityPercentText(b.total, b.stable),
                        stabilityPercentText(b.total, b.critical),
                        stabilityPercentText(b.total, b.unstable)});
    }
    drawStabilityPdfTable(pages, {"Factor", "Stable", "Critical", "Unstable"}, {41, 243, 344, 450},
                          rows, 8.0);
}

void writeConditionalIntervals(StabilityReportPages& pages,
                               const std::vector<ReportedFactor>& factors) {
    writeStabilityReportHeading(pages,
                                "C. CONDITIONAL 95% INTERVALS (NOT PREDICTIVE PROBABILITIES)");
    writeStabilityReportLine(
        pages, "AR(1)-adjusted effective sample size; normal mean CI; Wilson unstable-time CI.", 8);
    writeStabilityReportLine(
        pages, "Requires stationary stochastic sampling; not validated for a single fixed run.", 8);
    Rows rows;
    for (const ReportedFactor& f : factors) {
        const FactorStatistics& s = f.statistics;
        // The mean's interval stays on the factor's own scale, while the unstable-time interval
        // holds fractions and is multiplied by 100.
        rows.push_back({f.name, interval(s.meanCiLow, s.meanCiHigh, 3, 1.0, ""),
                        interval(s.unstableCiLow, s.unstableCiHigh, 1, 100.0, "%")});
    }
    drawStabilityPdfTable(pages, {"Factor", "95% CI: mean", "95% CI: unstable-time"},
                          {41, 230, 376}, rows, 7.7);
}

void writePersistence(StabilityReportPages& pages, const std::vector<ReportedFactor>& factors) {
    writeStabilityReportHeading(pages, "D. PERSISTENCE, VARIABILITY AND STABILITY MARGINS");
    writeStabilityReportLine(
        pages, "Durations are interval count x dt; last partial interval approximated.", 8);
    Rows rows;
    for (const ReportedFactor& f : factors) {
        const FactorStatistics& s = f.statistics;
        // The longest runs are counted in samples and turned into hours with the nominal step: 6
        // samples at 0.25 h print as 1.50. A shorter last interval therefore counts as a whole
        // step.
        rows.push_back({f.name, fixed(s.minMargin, 4), fixed(s.meanAbsStep, 5),
                        std::to_string(s.crossings), fixed(g_timeStep * s.longestNonStableRun, 2),
                        fixed(g_timeStep * s.longestUnstableRun, 2), std::to_string(s.excursions)});
    }
    drawStabilityPdfTable(
        pages,
        {"Factor", "Min margin", "Mean |dF|", "Cross", "Nonstable h", "Unstable h", "Events"},
        {41, 180, 251, 321, 361, 441, 515}, rows, 7.0);
}

// Compares the components behind the GSF and names the one with the largest mean deficit, then
// reports the GSF itself.
void writeConclusions(StabilityReportPages& pages, const ReportInputs& inputs) {
    writeStabilityReportHeading(pages, "E. GSF DECOMPOSITION AND AUTOMATIC CONCLUSIONS");
    writeStabilityReportLine(
        pages, "Exact identity: 1-GSF = mean(1-F_i) across SSF, PSF and directional TLSFs.", 8);
    // Starts below 0 so that a component with a deficit of exactly 0 is still named. The
    // comparison is strict, so on a tie the earlier factor stays.
    double largestDeficit = -1.0;
    std::string largestLabel;
    bool unstableSeen = false;
    bool criticalSeen = false;
    for (const ReportedFactor& f : inputs.factors) {
        // The GSF is the mean of the other factors and would otherwise compete with its own
        // components and trigger the component warning.
        if (isGsf(f.label)) {
            continue;
        }
        if (f.statistics.meanDeficit > largestDeficit) {
            largestDeficit = f.statistics.meanDeficit;
            largestLabel = f.label;
        }
        unstableSeen = unstableSeen || f.statistics.unstableFraction > 0.0;
        criticalSeen = criticalSeen || f.statistics.criticalFraction > 0.0;
    }
    writeStabilityReportLine(pages, "Largest mean contribution to GSF deficit: " + largestLabel, 8);
    writeStabilityReportLine(pages,
                             "Mean component deficit: " + fixed(largestDeficit, 5) +
                                 " (unweighted arithmetic GSF convention).",
                             8);
    // Unstable outranks critical: if both were seen, the unstable message alone is written.
    writeStabilityReportLine(pages,
                             std::string("Component warning: ") +
                                 (unstableSeen   ? "UNSTABLE threshold observed in >=1 component"
                                  : criticalSeen ? "CRITICAL threshold observed in >=1 component"
                                                 : "No adverse component thresholds observed"),
                             8);
    // These are shares of the sample count, whereas section B weights by time, so the two may
    // differ when the intervals are not equally long.
    const FactorStatistics& gsf = inputs.factors[inputs.gsf].statistics;
    writeStabilityReportLine(pages,
                             "GSF observed stable " + fixed(gsf.stableFraction * 100.0, 2) +
                                 "%, critical " + fixed(gsf.criticalFraction * 100.0, 2) +
                                 "%, unstable " + fixed(gsf.unstableFraction * 100.0, 2) +
                                 "% of sampled intervals.",
                             8);
    // An index outside the recorded starts gives NaN in place of a read past the end of the
    // vector.
    const double minimumTime = gsf.minIndex < inputs.intervalStarts.size()
                                   ? inputs.intervalStarts[gsf.minIndex]
                                   : std::numeric_limits<double>::quiet_NaN();
    writeStabilityReportLine(pages,
                             "GSF minimum " + fixed(gsf.min, 4) + " at " + fixed(minimumTime, 3) +
                                 " h; mean " + fixed(gsf.mean, 4) + "; SD " + fixed(gsf.sd, 4) +
                                 ".",
                             8);
    writeStabilityReportLine(
        pages, "No future failure probability is inferred from this deterministic trajectory.", 8);
    writeStabilityReportLine(
        pages, "A future Robustness module may assess uncertainty across multiple scenarios.", 8);
}

void writeLimitations(StabilityReportPages& pages) {
    writeStabilityReportHeading(pages, "F. INTERPRETATION AND LIMITATIONS");
    for (const char* line :
         {"Time fractions are empirical occupancy measures, not real-world risk probabilities.",
          "Temporal correlation can make nominal confidence intervals unreliable.",
          "GSF averaging can hide an adverse individual factor; inspect component warnings.",
          "For detailed component plots use Tools > Stability > Graphs."}) {
        writeStabilityReportLine(pages, line, 8);
    }
}

// Sections A to C begin on the first page; the second explicit page start puts section D at the
// top of a fresh page however much room is left.
PdfPageList reportPages(const ReportInputs& inputs) {
    StabilityReportPages pages;
    startStabilityReportPage(pages);
    writeRunDescription(pages);
    writeFactorStatistics(pages, inputs.factors);
    writeRegionOccupancy(pages, inputs.factors);
    writeConditionalIntervals(pages, inputs.factors);
    startStabilityReportPage(pages);
    writePersistence(pages, inputs.factors);
    writeConclusions(pages, inputs);
    writeLimitations(pages);
    // The page being written is still held apart from the finished ones. It has to join the list
    // before the chart page is added, or the text of the last sections would be lost.
    if (!pages.page.empty()) {
        pages.pages.push_back(std::move(pages.page));
    }
    pages.pages.push_back(stabilityGsfChartPage(inputs.gsfSeries, inputs.intervalStarts));
    // The list is a member of a local object, which a plain return would copy; the move hands over
    // the pages without duplicating them.
    return std::move(pages.pages);
}

// The unstable-time figure here is the share of samples, as in section E, and not the time share
// of section B.
std::string summaryText(const std::string& path, const FactorStatistics& gsf) {
    return "STABILITY REPORT v2.6.01_demo\r\nPDF: " + path + "\r\nGSF mean " + fixed(gsf.mean, 5) +
           " | minimum " + fixed(gsf.min, 5) + " | unstable-time " +
           fixed(gsf.unstableFraction * 100.0, 2) +
           "%\r\nDetailed statistics, conditional confidence intervals, conclusions and GSF graph "
           "are in the PDF.\r\n";
}

// Results/Stability under the current directory; a folder that cannot be made shows up as a
// file that cannot be written.
std::filesystem::path reportPath() {
    // The outer folder is made before the inner one that lies in it.
    const std::filesystem::path folder = std::filesystem::path("Results") / "Stability";
    makeReportFolder("Results");
    makeReportFolder(folder);
    return reportPathKeepingEarlier(folder, "Stability_Report");
}

} // namespace

// Checks for results, collects, picks the path, then builds and writes. The path is chosen after
// the GSF check, so a run without GSF history creates no folders.
void writeStabilityReport() {
    if (!ezuResultsAvailable()) {
        notifyUser("Run a completed simulation first.");
        return;
    }
    ReportInputs inputs;
    if (!collectReportInputs(inputs)) {
        notifyUser("GSF history is unavailable.");
        return;
    }
    const std::string path = reportPath().generic_string();
    bool written = false;
    try {
        // The pages are built inside the try block as well, so running out of memory during layout
        // is handled like a failed write.
        written = writePdfDocument(reportPages(inputs), path);
    } catch (const std::bad_alloc&) {
        // A run too large for the pages in memory leaves no file and says so.
        written = false;
    }
    if (!written) {
        notifyUser("Unable to save Stability PDF: " + path);
        return;
    }
    // The index is valid here because collectReportInputs returned true, which means a GSF entry
    // was stored.
    postStatusText(summaryText(path, inputs.factors[inputs.gsf].statistics));
    notifyUser("Stability PDF saved to " + path);
}
