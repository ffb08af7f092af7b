#pragma once

// The power report commands: one report kind or all eight into Results/Power/Reports of the
// workspace, with an OK / SKIPPED / FAILED summary.

#include <functional>

class QString;
class QWidget;

// Writes the reports of one kind (0 to 7) or, with kind -1, of every kind that has something
// to report (engine messages dropped meanwhile), side by side under a progress dialog whose
// Stop ends the batch between pages, and shows the summary with an "Open folder" button. A
// stopped report leaves no file and is listed as skipped.
void generatePowerReports(QWidget* parent, int kind);

// What opens the reports folder from the summary; an empty one (the default) asks the desktop
// shell.
using ReportFolderOpener = std::function<void(const QString& folder)>;
void setReportFolderOpener(ReportFolderOpener opener);

// What writes one report (kind, quiet); an empty one (the default) is the report writer. It is
// called from threads of the batch, several at once, with the report's watch installed.
using PowerReportRunner = std::function<bool(unsigned int kind, bool quiet)>;
void setPowerReportRunner(PowerReportRunner runner);
