#pragma once

// Scope guards around a power report: the process-wide flags it changes get their values back
// however the report ends, a thrown exception included.

#include "engine/message_routing.h"
#include "reports/entity_name_annotation.h"

// Set while runPowerReport runs: no message is posted for a report that cannot be saved, the
// caller counts and lists it. Either way an existing report file stays and the new report gets
// a time-stamped name.
inline bool g_powerReportBatchMode = false;

// Remembers quiet and batch mode and puts them back.
class restoreReportModeFlags {
public:
    restoreReportModeFlags() : quiet_(g_quietMode), batch_(g_powerReportBatchMode) {}
    ~restoreReportModeFlags() {
        g_quietMode = quiet_;
        g_powerReportBatchMode = batch_;
    }
    restoreReportModeFlags(const restoreReportModeFlags&) = delete;
    restoreReportModeFlags& operator=(const restoreReportModeFlags&) = delete;

private:
    bool quiet_;
    bool batch_;
};

// Plain entity labels while a report text is built; cleared afterwards, so that window texts
// get their descriptions back.
class PlainEntityLabels {
public:
    PlainEntityLabels() { g_plainEntityLabels = true; }
    ~PlainEntityLabels() { g_plainEntityLabels = false; }
    PlainEntityLabels(const PlainEntityLabels&) = delete;
    PlainEntityLabels& operator=(const PlainEntityLabels&) = delete;
};
