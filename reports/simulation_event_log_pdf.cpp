/*
 * Writes the event log of a simulation run as a PDF in the workspace's Results/Simulation_Log
 * folder. The entry point prepares the folders, picks an unused file name and gathers scenario,
 * stamp, status and sorted event order into one EventLogDocument. That document is laid out twice,
 * first to count pages and then to feed them to the PDF writer. Project path, notes, durations and
 * event lines are read from globals during both passes, so they must stay unchanged until the
 * write returns.
 */
#include "reports/simulation_event_log_pdf.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/number_format.h"
#include "engine/recorded_results.h"
#include "reports/event_log_pages.h"
#include "reports/pdf_document_writer.h"
#include "reports/report_files.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace {

bool isScenarioNameByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Explicit ranges: bytes above 127 (UTF-8) are never letters here.
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || c == '-' || c == '_';
}

void writeRunSummary(EventLogPages& pages, const std::string& scenario, const std::string& stamp,
                     const std::string& statusText, double completedTime) {
    writeEventLogLine(pages, "SCENARIO: " + scenario, 13);
    wrapEventLogMessage(pages, "Configuration: " + (g_projectPath.empty()
                                                        ? std::string("Unsaved configuration")
                                                        : g_projectPath));
    wrapEventLogMessage(pages, "Scenario notes: " + g_scenarioNotes);
    writeEventLogLine(pages,
                      "Requested duration: " + formatFixed(g_duration, 3) +
                          " h | Completed: " + formatFixed(completedTime, 3) +
                          " h | dt: " + formatFixed(g_timeStep, 3) + " h",
                      9);
    writeEventLogLine(pages, "Execution status: " + statusText, 9);
    writeEventLogLine(pages, "Execution timestamp: " + stamp, 9);
    writeEventLogLine(pages, "Events: " + std::to_string(g_eventLog.size()), 9);
}

// The time order of the event lines, read once for both passes over the document.
std::vector<EventOrder> eventTimeOrder() {
    std::vector<EventOrder> order;
    order.reserve(g_eventLog.size());
    for (std::size_t i = 0; i < g_eventLog.size(); ++i) {
        // Keeps the line's index next to its time, so sorting moves small entries and the event
        // strings stay where they are in g_eventLog.
        order.push_back({eventLineTime(g_eventLog[i]), i});
    }
    sortEventsByTime(order);
    return order;
}

void writeChronologicalEvents(EventLogPages& pages, const std::vector<EventOrder>& order) {
    pages.y -= 12;
    writeEventLogLine(pages, "CHRONOLOGICAL EVENTS", 12);
    writeEventLogLine(pages, "Time [h] | Severity | Description", 9);
    pages.y -= 5;
    // The order is empty too in this case; the sentence keeps the section from ending after its
    // column titles.
    if (g_eventLog.empty()) {
        writeEventLogLine(pages, "No operational events recorded.", 9);
        return;
    }
    for (const EventOrder& event : order) {
        wrapEventLogMessage(pages, g_eventLog[event.line]);
    }
}

// Holds the values that must be equal in both passes, above all the stamp and the order, which are
// computed once.
struct EventLogDocument {
    std::string scenario;
    std::string stamp;
    std::string statusText;
    double completedTime = 0.0;
    std::vector<EventOrder> order;
};

// Lays the whole document out, handing each finished page to `finished`.
void layOutEventLog(const EventLogDocument& document,
                    const std::function<void(PdfPage&& page)>& finished) {
    EventLogPages pages;
    pages.finished = finished;
    startEventLogPage(pages);
    writeRunSummary(pages, document.scenario, document.stamp, document.statusText,
                    document.completedTime);
    writeChronologicalEvents(pages, document.order);
    finishEventLogPage(pages);
}

// Laid out once to count the pages, then again straight into the file: no page is kept.
bool writeEventLogDocument(const EventLogDocument& document, const std::string& path) {
    std::size_t pageCount = 0;
    // The writer takes the page count before it receives any page, so this pass discards the pages
    // and only counts them. Both passes must break pages alike, or the count would not match what
    // follows.
    layOutEventLog(document, [&pageCount](PdfPage&&) { ++pageCount; });
    return writePdfDocument(
        pageCount,
        [&document](const PdfPageConsumer& consume) {
            layOutEventLog(document, [&consume](PdfPage&& page) { consume(page); });
            return true;
        },
        path);
}

} // namespace

std::string eventLogScenarioName(const std::string& projectPath) {
    if (projectPath.empty()) {
        return "Unsaved_Scenario";
    }
    // Both separators are accepted on any platform. For "runs\base.v2.json" the name is cut to
    // "base.v2.json", loses its last extension and ends as "base_v2".
    const std::size_t cut = projectPath.find_last_of("\\/");
    std::string name = cut == std::string::npos ? projectPath : projectPath.substr(cut + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    // Reached for a path that ends in a separator or whose file name has its only dot in front,
    // such as ".json".
    if (name.empty()) {
        return "Unnamed_Scenario";
    }
    // Replaces byte by byte, so a two-byte UTF-8 letter becomes two underscores.
    for (char& c : name) {
        if (!isScenarioNameByte(c)) {
            c = '_';
        }
    }
    return name;
}

double eventLineTime(std::string_view line) {
    if (!line.starts_with("t=")) {
        return 0.0;
    }
    line.remove_prefix(2);
    // Accept what a C "%lf" would skip and allow before the number.
    const std::size_t number = line.find_first_not_of(" \t\n\v\f\r");
    // When only blanks follow "t=", the line becomes empty, from_chars reports an error and the
    // time is 0.
    line.remove_prefix(number == std::string_view::npos ? line.size() : number);
    // from_chars rejects a leading plus sign, so it is removed first.
    if (!line.empty() && line.front() == '+') {
        line.remove_prefix(1);
    }
    double time = 0.0;
    // Parsing stops at the first character that is not part of the number: "t=12.5 | text" gives
    // 12.5. Text without a number and values out of range give 0, which sorts them with the events
    // at the start of the run.
    const auto result = std::from_chars(line.data(), line.data() + line.size(), time);
    // A NaN key would break the ordering of the whole sort.
    if (result.ec != std::errc() || std::isnan(time)) {
        return 0.0;
    }
    return time;
}

bool writeSimulationEventLogPdf(const std::string& statusText, double completedTime) {
    std::error_code ec;
    const std::filesystem::path workspace = std::filesystem::current_path(ec);
    if (ec || workspace.empty()) {
        g_eventLogLocation = "(cannot resolve working directory)";
        return false;
    }
    const std::filesystem::path results = workspace / "Results";
    // Each level is made separately because makeReportFolder creates just one. On failure
    // g_eventLogLocation names the folder that could not be made.
    if (!makeReportFolder(results)) {
        g_eventLogLocation = results.string();
        return false;
    }
    const std::filesystem::path logFolder = results / "Simulation_Log";
    if (!makeReportFolder(logFolder)) {
        g_eventLogLocation = logFolder.string();
        return false;
    }
    const std::string scenario = eventLogScenarioName(g_projectPath);
    const std::string stamp = localTimeStamp(true);
    const std::filesystem::path target =
        unusedPdfPath(logFolder, scenario + "_Simulation_Log_" + stamp);
    // Set before writing, so the location names the intended file even when the write returns
    // false.
    g_eventLogLocation = target.string();
    return writeEventLogDocument({scenario, stamp, statusText, completedTime, eventTimeOrder()},
                                 target.string());
}
