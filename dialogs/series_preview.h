#pragma once

// The chart of the graphical time-series editor: the (time, value) rows of a table as points
// joined by lines, each point draggable vertically between 0 and the limit.

#include "widgets/sample_table.h"
#include <QPointF>
#include <QRectF>

#include <QWidget>

#include <optional>
#include <vector>

class QPainter;
class QTableWidget;

class SeriesPreview : public QWidget {
    Q_OBJECT

public:
    // The table stays the caller's; it must outlive the chart.
    SeriesPreview(QTableWidget* table, double limit, QWidget* parent = nullptr);
    ~SeriesPreview() override;

    int draggedRow() const { return dragged; }
    // Where the chart draws a sample with the current axes.
    QRectF plotRect() const;
    QPointF samplePoint(double time, double value) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The axis maxima from the limit and the valid rows; frozen while a drag is going on, so
    // the scale does not move under the pointer.
    void rescaleAxes();
    void drawSamples(QPainter& painter) const;
    // The rows as the chart reads them, kept in step with the table's changes.
    void readAllRows();
    void readRows(int first, int last);

    QTableWidget* table;
    double limit;
    int dragged = -1;
    double timeMax = 1.0;
    double valueMax = 1.0;
    std::vector<std::optional<Sample>> samples;
};
