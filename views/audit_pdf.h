#pragma once

// The audit PDF: an A4 document at 96 dpi written through Qt's PDF writer. Page 1 holds the
// page header and the chart; then every listed column gets its own pages, each with the page
// header, the column line and up to 32 listing lines "time h | value" (with the status of the
// row after a further " | " in a grouped audit).

#include "views/audit_chart.h"
#include "widgets/save_target.h"

#include <QString>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QIODevice;
class QPainter;

struct AuditPdfContent {
    QString title;
    QString subtitle;
    const QAbstractItemModel* table = nullptr;
    AuditChart chart;
    int firstColumn = 1; // the listed columns, in order
    int lastColumn = 1;
    std::vector<int> rows; // the listed rows, in order
    bool grouped = false;  // the rows are one group's; each line ends with the row's status
    QString groupText;
};

// Told after each listing line how many of all lines are written; answering false stops the
// export.
using AuditPdfProgress = std::function<bool(long long written, long long total)>;

// Runs a long step of the export that tells no progress of its own (the chart's page being
// finished, the file committed), which `what` names; it returns once the step has run. Empty:
// the step runs on the caller's thread.
using AuditPdfStepRunner =
    std::function<void(const QString& what, const std::function<void()>& step)>;

enum class AuditPdfResult { Written, Cancelled, CannotStart, PageFailed };

// The header on every page: the product line, the title and the subtitle.
void paintAuditPdfHeader(QPainter& painter, double pageWidth, const QString& title,
                         const QString& subtitle);

// Writes the whole document into `device`.
AuditPdfResult writeAuditPdf(QIODevice* device, const AuditPdfContent& content,
                             const AuditPdfProgress& progress,
                             const AuditPdfStepRunner& runStep = {});

struct AuditPdfOutcome {
    AuditPdfResult result = AuditPdfResult::Written;
    SaveOutcome save; // how the save file ended, for a written document
};

// The document written through a save file at `path`: anything but a complete document leaves
// `path` as it was.
AuditPdfOutcome saveAuditPdf(const QString& path, const AuditPdfContent& content,
                             const AuditPdfProgress& progress,
                             const AuditPdfStepRunner& runStep = {});
