#pragma once

// "Network Health and Diagnostics": a read-only screening of the configuration (isolated HUBs,
// demand that no supply can reach) and of the recorded run (line bottlenecks and outages,
// losses, unserved energy, low battery charge, Sinker absorption, low peak utilisation,
// external procurement, stability factors below a threshold), one finding per table row.

#include <QString>

#include <vector>

class QWidget;

struct HealthThresholds {
    double lineUtilization = 90.0; // %: an interval at or above counts
    double lossShare = 10.0;       // %: a loss share at or above is a warning
    double lowSoc = 25.0;          // %: an interval ending at or below counts
    double stabilityFactor = 75.0; // % of unity: a sample below counts
    double lowUtilization = 10.0;  // %: a peak below this share of the limit is reported
};

struct DiagnosticFinding {
    QString category; // "Structural", "Operational" or "Summary"
    QString severity; // "Info", "Warning" or "Critical"
    QString component;
    QString observation;
    QString interpretation;

    bool operator==(const DiagnosticFinding&) const = default;
};

// Every finding in table order: structural ones, then operational ones, or the summary row
// when there is none.
std::vector<DiagnosticFinding> screenNetworkHealth(const HealthThresholds& thresholds);

// What the table shows while the findings are being screened.
extern const char* const kHealthBeingScreenedText;

// The window shows at once; the findings fill in once screened (on opening and on Analyze).
void networkHealthDialog(QWidget* parent);
