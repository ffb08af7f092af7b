#include "reports/power_report_writer.h"

#include "engine/configuration_state.h"
#include "engine/freed_memory.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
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
#include <filesystem>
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

void writeChartsPages(PowerReportLayout& layout) {
    PowerChartPages charts;
    charts.intervalTimes.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        charts.intervalTimes.push_back(interval.start);
    }
    if (const std::vector<SeriesRecord>* own = ownChartSeries(layout.kind)) {
        for (const SeriesRecord& series : *own) {
            drawSeriesCharts(layout, charts, series);
        }
    } else {
        const int traced = tracedEntityKind(layout.kind);
        for (const EntityTrace& trace : g_entityTraces) {
            if (traced >= 0 && trace.kind == traced) {
                drawTraceCharts(layout, charts, trace);
            }
        }
    }
    finishPowerReportPage(layout, charts);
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

// The kind's text on text pages (a text page with its header only without `withText`).
void writeTextPages(PowerReportLayout& layout, std::string_view text, bool withText) {
    startPowerReportPage(layout);
    if (withText) {
        layoutPowerReportText(layout, text);
    }
    filePowerReportPage(layout, std::move(layout.textPage));
}

// The charts and directory sections that the mask asks for, page by page into the layout's
// sink.
void writeFigureSections(PowerReportLayout& layout, unsigned int mask) {
    if ((mask & kGraphsAndCurves) != 0) {
        writeChartsPages(layout);
    }
    if ((mask & kEntityIdsAndDescriptions) != 0) {
        writeEntityDirectory(layout);
    }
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
    const unsigned int mask = g_reportOptions.power;
    const bool withText = (mask & kSummaryAndTables) != 0;
    // The document announces its page count before its first page: a first pass lays the
    // report out without drawing to count the pages, the second writes each page into the file
    // as it is finished. A report of any length holds one page in memory.
    std::size_t pageCount = 0;
    {
        PowerReportLayout counting;
        counting.kind = kind;
        counting.countOnly = true;
        counting.pageSink = [&pageCount](PdfPage&&) { ++pageCount; };
        writeTextPages(counting, text, withText);
        writeFigureSections(counting, mask);
    }

    const std::string fileName = powerReportFileName(kind);
    const fs::path path =
        reportPathKeepingEarlier(folder, fileName.substr(0, fileName.rfind(".pdf")));
    const bool written = writePdfDocument(
        pageCount,
        [&](const PdfPageConsumer& consume) {
            PowerReportLayout layout;
            layout.kind = kind;
            layout.pageSink = [&consume](PdfPage&& page) { consume(page); };
            writeTextPages(layout, text, withText);
            // The text of a long report is large: gone before the charts are drawn.
            std::string().swap(text);
            writeFigureSections(layout, mask);
            return true;
        },
        path.string());
    if (!written && !g_powerReportBatchMode) {
        notifyUser("Unable to save PDF: " + path.string());
    }
    return written;
}
