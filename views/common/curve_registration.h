#pragma once

// A curve drawn into a result plot's scene, as the graph view and the exports know it.

#include "views/common/curve_samples.h"

#include <QRectF>
#include <QString>

#include <span>

class QAbstractGraphicsShapeItem;
class QGraphicsTextItem;

// One drawn curve. Copies share the samples; the two items belong to the scene.
struct CurveRegistration {
    QRectF plotArea;       // left edge time 0 h, right edge timeSpan
    double timeSpan = 0.0; // h over the full width of plotArea
    QString name;          // as in the legend
    CurveSamples samples;  // times, values, temporal type, boundaries
    QAbstractGraphicsShapeItem* curveItem = nullptr;
    QGraphicsTextItem* legendItem = nullptr; // may be null

    std::span<const double> times() const { return samples.times; }
    std::span<const double> values() const { return samples.values; }
    std::span<const double> boundaries() const { return samples.boundaries; }
    TemporalType temporalType() const { return samples.temporalType; }
    // Values with one boundary more, all finite and strictly increasing; checked once.
    bool hasIntervalGrid() const;

private:
    mutable signed char intervalGrid_ = -1; // -1 not checked yet
};
