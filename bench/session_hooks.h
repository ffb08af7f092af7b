#pragma once

// What the program installs before a session's runs and reports, for benchmarks that run and
// report as it does: its writers of the event-log PDF and the stability report, every section
// of the power reports, and no message boxes.

#include "engine/event_log_writer_hook.h"
#include "engine/message_routing.h"
#include "engine/configuration_state.h"
#include "engine/stability_report_hook.h"
#include "reports/simulation_event_log_pdf.h"
#include "reports/stability_report.h"

#include <string>

inline void installSessionHooks() {
    installNotifierHook([](NoticeIcon, const std::string&, const std::string&) {});
    installEventLogWriter(writeSimulationEventLogPdf);
    installStabilityReportWriter(writeStabilityReport);
    g_reportOptions.power = 15;
}
