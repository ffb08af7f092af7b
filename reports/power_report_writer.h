#pragma once

// Power report files: a report's text pages, charts pages and entity directory under
// Results/Power/Reports of the current directory (the results workspace), one kind at a time.

#include "reports/power_report_kind.h"

// False without results (or recorded intervals) or for a kind above 7. Otherwise writes the
// kind's report in batch mode with quiet mode set to `quiet`; both flags get their former
// values back when it returns or throws. The writer's result.
bool runPowerReport(unsigned int kind, bool quiet);

// Whether the kind has something to report: Hubs and Topology always; External Providers when
// one is enabled; Transmission Lines when a line exists; Providers, Consumers, B_Storage and
// Sinkers when some HUB has one. False for any other value.
bool powerReportKindHasEntities(unsigned int kind);

// The report of the kind, with the sections the power report content mask asks for: the text
// (bit 1), two charts of each entity's series per page (bit 4) and the entity directory
// (bit 8); always at least one text page. Written as "<kind>_power.pdf", or with the local time
// "_YYYYMMDD_hhmmss" (and "_2", "_3" ... while that is taken too) when a file of that name
// exists, which stays as it was. False without results or when the file was not written.
bool writePowerReportPdf(PowerReportKind kind);
