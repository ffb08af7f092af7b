#include "reports/power_report_writer.h"

#include "engine/configuration_state.h"
#include "engine/freed_memory.h"
#include "engine/message_routing.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/work_watch.h"
#include "reports/entity_directory_pages.h"
#include "reports/pdf_document_writer.h"
#include "reports/power_chart_pages.h"
#include "reports/report_files.h"
#include "reports/report_line_classifier.h"
#include "reports/report_mode_guards.h"
#include "results/curve_model.h"
#include "results/power_series.h"
#include "results/series_registry.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr unsigned int kSummaryAndTables = 0x1;
constexpr unsigned int kGraphsAndCurves = 0x4;
constexpr unsigned int kEntityIdsAndDescriptions = 0x8;

bool resultsAvailable() {
    return g_resultsValid && !g_intervals.empty();
}

bool anyResourceOfKind(int kind) {
    for (const HubRecord& hub : g_hubs) {
        if (!hubResourceList(hub, kind).empty()) {
            return true;
        }
    }
    return false;
}

bool anyExternalProviderEnabled() {
    for (const ExternalProviderRecord& external : g_externalProviders) {
        if (external.enabled) {
            return true;
        }
    }
    return false;
}

// The entity kind whose traces a report kind charts; -1 for the kinds with series of their own.
int tracedEntityKind(PowerReportKind kind) {
    switch (kind) {
    case PowerReportKind::Providers:
        return EntityKinds::Provider;
    case PowerReportKind::Consumers:
        return EntityKinds::Consumer;
    case PowerReportKind::BStorage:
        return EntityKinds::BStorage;
    case PowerReportKind::ExternalProviders:
        return EntityKinds::ExternalProvider;
    case PowerReportKind::Sinkers:
        return EntityKinds::Sinker;
    default:
        return -1;
    }
}

// The series of their own that the kinds without traces chart, built first; none for the kinds
// that chart the run's traces.
const std::vector<SeriesRecord>* ownChartSeries(PowerReportKind kind) {
    if (kind == PowerReportKind::Hubs) {
        buildHubBalanceSeries();
        return &g_hubBalanceSeries;
    }
    if (kind == PowerReportKind::TransmissionLines) {
        buildLineSentSeries();
        return &g_linePowerSeries;
    }
    if (kind == PowerReportKind::Topology) {
        buildPowerColumnSeries();
        return &g_resourcePowerSeries;
    }
    return nullptr;
}

// A copy of the record with other power values.
EntityTrace withPower(const EntityTrace& record, std::vector<double> power) {
    EntityTrace copy;
    copy.name = record.name;
    copy.hub = record.hub;
    copy.kind = record.kind;
    copy.tariff = record.tariff;
    copy.power = std::move(power);
    return copy;
}

template <typename Value> std::vector<double> mapPower(const EntityTrace& record, Value value) {
    std::vector<double> power(record.power.size());
    for (std::size_t i = 0; i < power.size(); ++i) {
        power[i] = value(i);
    }
    return power;
}

// A copy of the record with mapped power values; none while the pages are only counted, where
// no chart is drawn.
template <typename Value>
EntityTrace mappedTrace(const PowerReportLayout& layout, const EntityTrace& record, Value value) {
    return withPower(record, layout.countOnly ? std::vector<double>() : mapPower(record, value));
}

// Requested and served terminal power, the connection loss and the two running energies.
void drawConsumerCharts(PowerReportLayout& layout, PowerChartPages& charts,
                        const EntityTrace& record) {
    const double eta = consumerLinkEfficiency(record);
    std::vector<double> served;
    if (!layout.countOnly) {
        served = mapPower(record, [&](std::size_t i) { return servedConsumerPower(record, i); });
    }
    const EntityTrace requested =
        mappedTrace(layout, record, [&](std::size_t i) { return eta * record.power[i]; });
    const EntityTrace loss =
        mappedTrace(layout, record, [&](std::size_t i) { return (1.0 - eta) * served[i]; });
    for (double& s : served) {
        s *= eta;
    }
    const EntityTrace terminal = withPower(record, std::move(served));
    const auto chart = [&](std::string_view caption, const EntityTrace& trace, int quantity) {
        startPowerChartsPage(layout, charts, caption, trace, quantity);
    };
    chart("Requested terminal power", requested, 0);
    chart("Served terminal power", terminal, 0);
    chart("Connection loss", loss, 0);
    chart("Cumulative requested energy", requested, kCumulativeEnergyQuantity);
    chart("Cumulative served energy", terminal, kCumulativeEnergyQuantity);
}

void drawSeriesCharts(PowerReportLayout& layout, PowerChartPages& charts,
                      const ChartSeries& series) {
    startPowerChartsPage(layout, charts, "Time-dependent power", series, 0);
    startPowerChartsPage(layout, charts, "Cumulative energy", series, kCumulativeEnergyQuantity);
}

void drawTraceCharts(PowerReportLayout& layout, PowerChartPages& charts,
                     const EntityTrace& record) {
    if (layout.kind == PowerReportKind::Consumers) {
        drawConsumerCharts(layout, charts, record);
        return;
    }
    drawSeriesCharts(layout, charts, record);
    if (layout.kind != PowerReportKind::BStorage || record.soc.empty()) {
        return;
    }
    startPowerChartsPage(layout, charts, "Battery state of charge", record, kStateOfChargeQuantity);
    // Battery power is positive while discharging.
    const EntityTrace charged =
        mappedTrace(layout, record, [&](std::size_t i) { return std::max(-record.power[i], 0.0); });
    startPowerChartsPage(layout, charts, "Cumulative charge energy", charged,
                         kCumulativeEnergyQuantity);
    const EntityTrace discharged =
        mappedTrace(layout, record, [&](std::size_t i) { return std::max(record.power[i], 0.0); });
    startPowerChartsPage(layout, charts, "Cumulative discharge energy", discharged,
                         kCumulativeEnergyQuantity);
}

// What a report's charts draw, in order: the kind's own series, or the run's traces of its
// entity kind.
struct ChartRecords {
    const std::vector<SeriesRecord>* own = nullptr;
    std::vector<const EntityTrace*> traces;

    std::size_t size() const { return own != nullptr ? own->size() : traces.size(); }
};

// Derived series live in the run's result store, which is not made for threads: they are built
// one report at a time, and their values laid out before any chart reads them side by side.
std::mutex& derivedSeriesMutex() {
    static std::mutex mutex;
    return mutex;
}

ChartRecords chartRecords(PowerReportKind kind) {
    ChartRecords records;
    {
        const std::lock_guard lock(derivedSeriesMutex());
        records.own = ownChartSeries(kind);
        if (records.own != nullptr) {
            for (const SeriesRecord& series : *records.own) {
                static_cast<void>(series.power.span());
                static_cast<void>(series.soc.span());
            }
            return records;
        }
    }
    const int traced = tracedEntityKind(kind);
    for (const EntityTrace& trace : g_entityTraces) {
        if (traced >= 0 && trace.kind == traced) {
            records.traces.push_back(&trace);
        }
    }
    return records;
}

// The charts that drawTraceCharts or drawSeriesCharts draws for one record.
std::size_t chartCount(PowerReportKind kind, const EntityTrace& trace) {
    if (kind == PowerReportKind::Consumers) {
        return 5;
    }
    return kind == PowerReportKind::BStorage && !trace.soc.empty() ? 5 : 2;
}

void drawRecordCharts(PowerReportLayout& layout, PowerChartPages& charts,
                      const ChartRecords& records, std::size_t r) {
    if (records.own != nullptr) {
        drawSeriesCharts(layout, charts, (*records.own)[r]);
    } else {
        drawTraceCharts(layout, charts, *records.traces[r]);
    }
}

// The charts of records [first, last), starting after `chartsBefore` charts of the report;
// the last stretch finishes the charts section.
void writeChartsStretch(PowerReportLayout& layout, const ChartRecords& records,
                        const std::vector<double>& times, std::size_t first, std::size_t last,
                        std::size_t chartsBefore, PdfPage& open) {
    PowerChartPages charts;
    charts.intervalTimes = &times;
    charts.slot = static_cast<int>(chartsBefore % 2);
    charts.pageNumber = static_cast<int>((chartsBefore + 1) / 2);
    for (std::size_t r = first; r < last; ++r) {
        drawRecordCharts(layout, charts, records, r);
    }
    if (last == records.size()) {
        finishPowerReportPage(layout, charts);
    }
    open = std::move(charts.page);
}

std::vector<double> intervalStartTimes() {
    std::vector<double> times;
    times.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        times.push_back(interval.start);
    }
    return times;
}

bool listsResourcesOf(PowerReportKind report, int kind) {
    switch (report) {
    case PowerReportKind::Hubs:
    case PowerReportKind::Topology:
        return true;
    default:
        return tracedEntityKind(report) == kind && kind != EntityKinds::ExternalProvider;
    }
}

void writeEntityDirectory(PowerReportLayout& layout) {
    EntityDirectoryPages directory;
    directory.page = "0 0 0 rg\n";
    startEntityDirectoryPage(layout, directory);
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            if (!listsResourcesOf(layout.kind, kind)) {
                continue;
            }
            for (const ResourceRecord& resource : hubResourceList(g_hubs[h], kind)) {
                writeEntityDirectoryEntry(layout, directory, hubLabel(h), resource.id,
                                          resource.description);
            }
        }
    }
    if (layout.kind == PowerReportKind::Hubs || layout.kind == PowerReportKind::ExternalProviders ||
        layout.kind == PowerReportKind::Topology) {
        for (std::size_t h = 0; h < g_externalProviders.size(); ++h) {
            if (g_externalProviders[h].enabled) {
                writeEntityDirectoryEntry(layout, directory, hubLabel(h), "External Provider",
                                          g_externalProviders[h].description);
            }
        }
    }
    if (layout.kind == PowerReportKind::TransmissionLines ||
        layout.kind == PowerReportKind::Topology) {
        for (const LineRecord& line : g_lines) {
            writeEntityDirectoryEntry(layout, directory, "Transmission line",
                                      hubLabel(line.hubA) + " - " + hubLabel(line.hubB),
                                      "Inter-HUB connection");
        }
    }
    filePowerReportPage(layout, std::move(directory.page));
}

// Text stretches hold about this much text, a few megabytes of pages.
constexpr std::size_t kTextStretchBytes = 256 * 1024;

// A stretch of a report's pages, made on its own: the pages it finished and what it drew on
// the page it left open. Its first finished page continues the page that the stretch before it
// left open.
struct PageStretch {
    std::vector<PdfPage> finished;
    PdfPage open;
};

// A report cut into stretches that can be laid out side by side: its text in pieces of about
// kTextStretchBytes, its charts record by record, its entity directory whole. Every section
// closes its last page itself, so stretches join across sections as they do within one.
class ReportStretches {
public:
    ReportStretches(PowerReportKind kind, std::string text, unsigned int mask)
        : kind_(kind), text_(std::move(text)), withText_((mask & kSummaryAndTables) != 0),
          withCharts_((mask & kGraphsAndCurves) != 0),
          withDirectory_((mask & kEntityIdsAndDescriptions) != 0), records_(chartRecords(kind)),
          times_(intervalStartTimes()) {
        std::size_t charts = 0;
        for (std::size_t r = 0; r < records_.size(); ++r) {
            chartsBefore_.push_back(charts);
            charts += records_.own != nullptr ? 2 : chartCount(kind, *records_.traces[r]);
        }
        chartPages_ = (charts + 1) / 2;
    }

    // Lays the report out once without drawing: the page count, which the document announces
    // before its first page, and where the text can be taken up again.
    std::size_t countPages() {
        std::size_t pages = 0;
        PowerReportLayout counting;
        counting.kind = kind_;
        counting.countOnly = true;
        counting.pageSink = [&pages](PdfPage&&) {
            ++pages;
            stopPoint();
        };
        startPowerReportPage(counting);
        if (withText_) {
            marks_ = layoutPowerReportTextMarked(counting, text_, kTextStretchBytes);
        }
        filePowerReportPage(counting, std::move(counting.textPage));
        textStretchesLeft_ = textStretches();
        if (withCharts_) {
            pages += chartPages_;
        }
        if (withDirectory_) {
            writeEntityDirectory(counting);
        }
        return pages;
    }

    std::size_t size() const {
        return textStretches() + chartStretches() + (withDirectory_ ? 1 : 0);
    }

    // Stretch k; stretches may be made in any order and side by side.
    PageStretch make(std::size_t k) {
        PageStretch stretch;
        PowerReportLayout layout;
        layout.kind = kind_;
        layout.pageSink = [&stretch](PdfPage&& page) {
            stretch.finished.push_back(std::move(page));
        };
        if (k < textStretches()) {
            makeText(layout, k, stretch.open);
        } else if (k - textStretches() < chartStretches()) {
            const std::size_t r = k - textStretches();
            writeChartsStretch(layout, records_, times_, r, r + 1, chartsBefore_[r], stretch.open);
        } else {
            writeEntityDirectory(layout);
        }
        return stretch;
    }

private:
    std::size_t textStretches() const { return withText_ ? marks_.size() : 1; }
    std::size_t chartStretches() const { return withCharts_ ? records_.size() : 0; }

    void makeText(PowerReportLayout& layout, std::size_t k, PdfPage& open) {
        if (k == 0) {
            startPowerReportPage(layout);
        }
        if (withText_) {
            const std::size_t end = k + 1 < marks_.size() ? marks_[k + 1].offset : text_.size();
            layoutPowerReportTextPart(layout, text_, marks_[k], end);
        }
        if (k + 1 == textStretches()) {
            filePowerReportPage(layout, std::move(layout.textPage));
        } else {
            open = std::move(layout.textPage);
        }
        // The text of a long report is large: gone once its last stretch is laid out.
        if (--textStretchesLeft_ == 0) {
            std::string().swap(text_);
        }
    }

    PowerReportKind kind_;
    std::string text_;
    bool withText_;
    bool withCharts_;
    bool withDirectory_;
    ChartRecords records_;
    std::vector<double> times_;
    std::vector<std::size_t> chartsBefore_; // charts of the records before each record
    std::size_t chartPages_ = 0;
    std::vector<TextLayoutResume> marks_;
    std::atomic<std::size_t> textStretchesLeft_{0};
};

// Joins the stretches, taken in order, into whole pages.
class StretchJoiner {
public:
    explicit StretchJoiner(const PdfPageConsumer& consume) : consume_(consume) {}

    void take(PageStretch&& stretch) {
        for (std::size_t i = 0; i < stretch.finished.size(); ++i) {
            if (i == 0 && !carried_.empty()) {
                carried_ += stretch.finished[0];
                consume_(carried_);
                carried_.clear();
            } else {
                consume_(stretch.finished[i]);
            }
            ++pages_;
        }
        if (stretch.finished.empty()) {
            carried_ += stretch.open;
        } else {
            carried_ = std::move(stretch.open);
        }
    }

    long long pages() const { return pages_; }
    // Whether every page was whole: nothing is left over.
    bool closed() const { return carried_.empty(); }

private:
    const PdfPageConsumer& consume_;
    PdfPage carried_;
    long long pages_ = 0;
};

// Writes the stretches into the document in order, made side by side; false when the watch
// asks to stop. Finished stretches waiting to be written are bounded, and so the memory.
bool writeStretches(ReportStretches& stretches, const PdfPageConsumer& consume, WorkWatch* watch) {
    StretchJoiner joiner(consume);
    const std::size_t threads = sharedWorkerThreadCount();
    const bool all = makePartsInOrder(
        stretches.size(), threads, threads + 2,
        [&stretches](std::size_t k) { return stretches.make(k); },
        [&](std::size_t, PageStretch&& stretch) {
            joiner.take(std::move(stretch));
            if (watch != nullptr) {
                watch->setDone(joiner.pages());
                return !watch->stopRequested();
            }
            return true;
        });
    return all && joiner.closed();
}

} // namespace

bool runPowerReport(unsigned int kind, bool quiet) {
    if (!resultsAvailable() || kind >= kPowerReportKindCount) {
        return false;
    }
    const restoreReportModeFlags restore;
    g_quietMode = quiet;
    g_powerReportBatchMode = true;
    const bool written = writePowerReportPdf(static_cast<PowerReportKind>(kind));
    // A batch writes the next report beside what this one freed.
    returnFreedMemory();
    return written;
}

bool powerReportKindHasEntities(unsigned int kind) {
    switch (static_cast<PowerReportKind>(kind)) {
    case PowerReportKind::Hubs:
    case PowerReportKind::Topology:
        return true;
    case PowerReportKind::ExternalProviders:
        return anyExternalProviderEnabled();
    case PowerReportKind::TransmissionLines:
        return !g_lines.empty();
    case PowerReportKind::Providers:
    case PowerReportKind::Consumers:
    case PowerReportKind::BStorage:
    case PowerReportKind::Sinkers:
        return anyResourceOfKind(tracedEntityKind(static_cast<PowerReportKind>(kind)));
    }
    return false;
}

bool writePowerReportPdf(PowerReportKind kind) {
    if (!resultsAvailable()) {
        return false;
    }
    const fs::path folder = fs::path("Results") / "Power" / "Reports";
    std::error_code ignored;
    fs::create_directories(folder, ignored);

    std::string text;
    {
        const PlainEntityLabels plain;
        text = powerReportText(kind);
    }
    stopPoint();
    // The document announces its page count before its first page: a first pass lays the
    // report out without drawing to count the pages, the second draws the pages in stretches
    // side by side and writes each into the file in order as it is finished.
    ReportStretches stretches(kind, std::move(text), g_reportOptions.power);
    const std::size_t pageCount = stretches.countPages();
    WorkWatch* watch = currentWorkWatch();
    if (watch != nullptr) {
        watch->setProgress(0, static_cast<long long>(pageCount));
    }

    const std::string fileName = powerReportFileName(kind);
    const fs::path path =
        reportPathKeepingEarlier(folder, fileName.substr(0, fileName.rfind(".pdf")));
    const bool written = writePdfDocument(
        pageCount,
        [&](const PdfPageConsumer& consume) { return writeStretches(stretches, consume, watch); },
        path.string());
    if (!written && !g_powerReportBatchMode) {
        notifyUser("Unable to save PDF: " + path.string());
    }
    return written;
}
