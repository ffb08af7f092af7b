#pragma once

// The item that draws one result curve into a plot. It shares the curve's samples and never
// copies them; it holds their values only while it reads them (its extent, the columns of a new
// zoom level, an exact or exported path), so a plot of thousands of curves keeps only pixels. On
// screen it paints, per device pixel column, the first, lowest, highest and last value that falls
// into the column (computed once per zoom level), so a curve of 100000 intervals repaints in time
// proportional to the width it covers; zoomed in far enough to show single samples it paints them
// exactly. Exports (and any painting without a widget) get the full path.

#include "views/common/curve_samples.h"

#include <QAbstractGraphicsShapeItem>
#include <QPainterPath>
#include <QRectF>

#include <vector>

// Where the plot's data area lies on the scene and which time and value range it shows: a data
// point (t, v) lies at x = left + width × t / timeSpan, y = top + height × (hi − v) / (hi − lo).
struct PlotMapping {
    QRectF area;
    double timeSpan = 1.0;
    double lo = 0.0;
    double hi = 1.0;

    double x(double t) const { return area.left() + area.width() * t / timeSpan; }
    double y(double v) const { return area.top() + area.height() * (hi - v) / (hi - lo); }
};

enum class CurveDrawing {
    Steps,        // a step line joined at the boundaries (interval rates, discrete states)
    Bars,         // one bar from 0 per interval (interval totals)
    Polyline,     // through (times[i], values[i]) (boundary and plain samples)
    StepSegments, // a step line of separate segments, whatever the temporal type (stability)
};

// The drawing a curve of that temporal type gets in the results graphs.
CurveDrawing drawingForTemporalType(TemporalType type);

// Whether there are values and one boundary more, all finite and strictly increasing.
bool hasIntervalBoundaries(const CurveSamples& samples);

class EzuCurveItem : public QAbstractGraphicsShapeItem {
public:
    EzuCurveItem(CurveSamples samples, const PlotMapping& mapping, CurveDrawing drawing);

    QRectF boundingRect() const override;
    // Empty: a curve is never hit by the mouse; only legends are.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The whole curve as exports draw it.
    QPainterPath path() const;

    // The samples, their values let go outside reads.
    const CurveSamples& samples() const { return samples_; }
    const PlotMapping& mapping() const { return mapping_; }
    CurveDrawing drawing() const { return drawing_; }

private:
    struct Column {
        float first = 0.0f;
        float low = 0.0f;
        float high = 0.0f;
        float last = 0.0f;
        bool filled = false;
        bool joinsPrevious = false; // the curve runs on from the previous filled column
    };

    std::size_t elementCount() const;
    bool elementDefined(std::size_t i) const;
    // Scene x extent and y of element i.
    double elementStart(std::size_t i) const;
    double elementEnd(std::size_t i) const;
    double elementY(std::size_t i) const;
    // Whether element i continues the line of element i − 1.
    bool continuesFrom(std::size_t i) const;

    void computeExtent();
    // Emits the elements first .. end − 1 as moves and lines into `sink`.
    template <typename Sink>
    void appendElements(Sink& sink, std::size_t first, std::size_t end) const;
    // The elements whose extent meets scene x from `left` to `right`.
    std::pair<std::size_t, std::size_t> elementsBetween(double left, double right) const;
    void buildColumns(double scale) const;
    void paintColumns(QPainter* painter, double left, double right) const;

    // Holds the values for as long as it lives.
    class Reading {
    public:
        explicit Reading(CurveSamples& samples) : samples_(samples) { samples_.hold(); }
        ~Reading() { samples_.letGo(); }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        CurveSamples& samples_;
    };

    mutable CurveSamples samples_;
    PlotMapping mapping_;
    CurveDrawing drawing_;
    bool drawable_ = false;
    std::size_t elementCount_ = 0; // counted while the values were held
    bool ordered_ = true;          // element x positions never decrease
    bool hasExtent_ = false;       // some element is drawn
    QRectF extent_;                // of the drawn geometry, without the pen

    // Per device pixel column at scale columnScale_: column c covers scene x from c / scale.
    mutable double columnScale_ = 0.0;
    mutable long long firstColumn_ = 0;
    mutable std::vector<Column> columns_;
};
