/*
 * Resets the engine's global settings, hooks, flags and recorded results around each test, so that
 * no test sees what another left behind. The fixture also routes notifier texts into its notices
 * list while the test runs.
 */
#include "support/engine_fixture.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/event_log_writer_hook.h"
#include "engine/event_pump.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/stability_report_hook.h"
#include "reports/entity_name_annotation.h"
#include "reports/simulation_event_log_pdf.h"
#include "results/provider_economics.h"
#include "results/result_store.h"
#include "results/series_registry.h"

void resetEngineState() {
    g_configuration = defaultConfiguration();
    g_marketSettlement = MarketSettlementFlags{};
    g_reportOptions = ReportOptions{};
    g_projectPath.clear();
    g_scenarioNotes.clear();
    g_messageSink = nullptr;
    g_cancelCallback = nullptr;
    installEventPumpHook(nullptr);
    // Every run leaves its event-log PDF, as in the program.
    installEventLogWriter(writeSimulationEventLogPdf);
    installStabilityReportWriter(nullptr);
    installProviderEconomicsWindowOpener(nullptr);
    g_quietMode = false;
    g_plainEntityLabels = false;
    g_runProgress = RunProgress{};
    g_resultsValid = false;
    g_configValidated = false;
    g_unsavedChanges = false;
    g_cancelRequested = false;
    g_eventLogSaved = false;
    g_eventLogLocation.clear();
    clearRecordedResults();
    clearSeriesCatalogues();
}

void EngineFixture::SetUp() {
    // The reset overwrites global state, so a derived fixture has to call this SetUp before it
    // installs its own records.
    resetEngineState();
    installNotifierHook([this](NoticeIcon, const std::string&, const std::string& text) {
        notices.push_back(text);
    });
}

void EngineFixture::TearDown() {
    // The installed hook captures this fixture, so it has to go before the fixture is destroyed.
    installNotifierHook(nullptr);
    resetEngineState();
}
