/*
 * Turns one audit into a paged PDF: the chart goes on the first page, then each listed column is
 * written line by line on pages of its own. saveAuditPdf hands a save file to writeAuditPdf, which
 * sets up the writer and painter and drives a ListingWriter through firstPage and then
 * listColumns, in that order. The progress callback can stop the run, and the slow steps go
 * through the step runner. The save callback answers true for a Written result alone.
 */
#include "views/audit_pdf.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int kResolution = 96;
constexpr double kChartTop = 240.0;
constexpr double kChartHeight = 400.0;
constexpr double kColumnLineTop = 240.0;
constexpr double kListingTop = 275.0;
constexpr double kListingLineHeight = 25.0;
constexpr double kListingLineRoom = 30.0;

QString cellText(const QAbstractItemModel& table, int row, int column) {
    return table.data(table.index(row, column)).toString();
}

void runHere(const QString&, const std::function<void()>& step) {
    step();
}

class ListingWriter {
public:
    // The painter must already be active, as the page size is read from its device here, and
    // content.table must not be null. The step runner is copied; the writer, painter, content and
    // progress are held by reference and must outlive this object.
    ListingWriter(QPdfWriter& writer, QPainter& painter, const AuditPdfContent& content,
                  const AuditPdfProgress& progress, const AuditPdfStepRunner& runStep)
        : writer_(writer), painter_(painter), content_(content), progress_(progress),
          runStep_(runStep ? runStep : AuditPdfStepRunner(runHere)),
          width_(painter.device()->width()), height_(painter.device()->height()),
          statusColumn_(content.table->columnCount() - 1) {}

    // False when the export was cancelled meanwhile.
    bool firstPage() {
        const long long total = totalLines();
        // Stays false after one refusal, since each answer is combined with the earlier ones. The
        // callback returns nothing to the chart painter, so a cancel takes effect once the chart
        // is finished. With no lines to list, progress is not asked at all.
        bool going = true;
        paintAuditPdfHeader(painter_, width_, content_.title, content_.subtitle);
        // A chart of every interval is a long run of drawing calls: progress is told meanwhile.
        paintAuditChart(painter_, QRectF(0.0, kChartTop, width_, kChartHeight), content_.chart,
                        AuditChartDetail::Full,
                        [&] { going = (total == 0 || progress_(0, total)) && going; });
        return going;
    }

    AuditPdfResult listColumns() {
        const AuditPdfProgress& progress = progress_;
        const long long total = totalLines();
        long long written = 0;
        // Finishing the chart's page packs all its drawing at once.
        bool chartPage = true;
        for (int column = content_.firstColumn; column <= content_.lastColumn; ++column) {
            const QString columnLine =
                content_.table->headerData(column, Qt::Horizontal).toString() +
                QStringLiteral(" | ") + content_.groupText;
            // Starting at the bottom edge makes the first row open a page; a column without rows
            // therefore gets no page.
            double position = height_;
            for (int row : content_.rows) {
                // With a height of 1096, the line at 1050 fits (1080) and the next at 1075 does
                // not (1105), which gives 32 lines from 275 on.
                if (position + kListingLineRoom > height_) {
                    bool started = false;
                    if (chartPage) {
                        runStep_(QStringLiteral("Writing the audit PDF, finishing the chart page"),
                                 [&] { started = writer_.newPage(); });
                        chartPage = false;
                    } else {
                        started = writer_.newPage();
                    }
                    if (!started) {
                        return AuditPdfResult::PageFailed;
                    }
                    paintAuditPdfHeader(painter_, width_, content_.title, content_.subtitle);
                    painter_.drawText(QRectF(0.0, kColumnLineTop, width_, kListingLineRoom),
                                      Qt::AlignLeft, columnLine);
                    position = kListingTop;
                }
                painter_.drawText(QRectF(0.0, position, width_, kListingLineHeight), Qt::AlignLeft,
                                  listingLine(row, column));
                position += kListingLineHeight;
                // The count is raised first, so the last line reports total of total; a refusal
                // even there gives Cancelled.
                if (!progress(++written, total)) {
                    return AuditPdfResult::Cancelled;
                }
            }
        }
        return AuditPdfResult::Written;
    }

private:
    long long totalLines() const {
        // Columns 2 to 4 with 100 rows make 300 lines; a last column before the first makes 0
        // instead of a negative total.
        return static_cast<long long>(content_.rows.size()) *
               std::max(0, content_.lastColumn - content_.firstColumn + 1);
    }

    QString listingLine(int row, int column) const {
        const QAbstractItemModel& table = *content_.table;
        QString line =
            cellText(table, row, 0) + QStringLiteral(" h | ") + cellText(table, row, column);
        if (content_.grouped) {
            line += QStringLiteral(" | ") + cellText(table, row, statusColumn_);
        }
        return line;
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    const AuditPdfContent& content_;
    const AuditPdfProgress& progress_;
    AuditPdfStepRunner runStep_;
    double width_;
    double height_;
    int statusColumn_;
};

} // namespace

void paintAuditPdfHeader(QPainter& painter, double pageWidth, const QString& title,
                         const QString& subtitle) {
    // The three boxes end at 30, 80 and 230, above the chart and the column line at 240; moving
    // one means checking those constants too.
    painter.setPen(Qt::black);
    QFont product(QStringLiteral("Arial"), 12);
    product.setWeight(QFont::Bold);
    painter.setFont(product);
    painter.drawText(QRectF(0.0, 0.0, pageWidth - 160.0, 30.0), Qt::AlignLeft,
                     QStringLiteral("Orvalendrix Velquoran v2.6.01_demo"));
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    painter.drawText(QRectF(0.0, 35.0, pageWidth, 45.0), Qt::AlignLeft | Qt::TextWordWrap, title);
    painter.drawText(QRectF(0.0, 85.0, pageWidth, 145.0), Qt::AlignLeft | Qt::TextWordWrap,
                     subtitle);
}

AuditPdfResult writeAuditPdf(QIODevice* device, const AuditPdfContent& content,
                             const AuditPdfProgress& progress, const AuditPdfStepRunner& runStep) {
    QPdfWriter writer(device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kResolution);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return AuditPdfResult::CannotStart;
    }
    ListingWriter listing(writer, painter, content, progress, runStep);
    const AuditPdfResult result =
        listing.firstPage() ? listing.listColumns() : AuditPdfResult::Cancelled;
    // Ends the PDF before the caller gets the device back, after a cancel or a failed page as
    // well; the result alone tells a complete document from a partial one.
    painter.end();
    return result;
}

AuditPdfOutcome saveAuditPdf(const QString& path, const AuditPdfContent& content,
                             const AuditPdfProgress& progress, const AuditPdfStepRunner& runStep) {
    AuditPdfOutcome outcome;
    const auto runClosing = [&runStep](const std::function<void()>& close) {
        if (runStep) {
            runStep(QStringLiteral("Saving the audit PDF"), close);
        } else {
            close();
        }
    };
    outcome.save = saveThroughSaveFile(
        path, QIODevice::NotOpen,
        [&](QIODevice& file) {
            // The result keeps its initial Written if this callback is not reached, so it has to
            // be read together with outcome.save.
            outcome.result = writeAuditPdf(&file, content, progress, runStep);
            return outcome.result == AuditPdfResult::Written;
        },
        runClosing);
    return outcome;
}
