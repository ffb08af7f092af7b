#pragma once

// The chart of one audit column over time, as the audit graphs dialog shows it and the audit
// PDF prints it: the column's values against the interval start times (column 0), a broken
// line where a value is missing, and the ±tolerance lines when the chart has them.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QPainter;

struct AuditChart {
    QString title;
    std::vector<QPointF> samples; // (time h, value); both NaN where the curve breaks
    double toleranceLine = -1.0;  // negative: no tolerance lines
};

// The chart of `valueColumn` over `rows` (in that order) of `table`; the title is the column's
// header text, followed by " — " and the group text when there is one.
AuditChart auditChartOf(const QAbstractItemModel& table, const std::vector<int>& rows,
                        int valueColumn, const QString& groupText, double toleranceLine);

// The ranges the axes span: every finite sample and ±tolerance, a single time widened by 0.5 h
// each way, the values padded to rounded limits (niceAxisRange). `drawable` is false when no
// sample is finite.
struct AuditChartAxes {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
    bool drawable = false;
};

AuditChartAxes auditChartAxes(const AuditChart& chart);

enum class AuditChartDetail {
    // Every sample drawn: what a PDF page gets.
    Full,
    // For a picture of fixed pixels: per pixel column only the points that change what the
    // column shows, so a chart of 100000 samples draws in time proportional to its width.
    Pixels,
};

// Draws the chart into `rect`; the painter's state is kept. `pause`, when given, is called
// every few thousand drawing calls of a long curve, so that a caller on the event loop's
// thread can let events run.
void paintAuditChart(QPainter& painter, const QRectF& rect, const AuditChart& chart,
                     AuditChartDetail detail, const std::function<void()>& pause = {});
