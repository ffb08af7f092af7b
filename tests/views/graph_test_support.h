#pragma once

// What the graph view tests share: curves made from plain numbers, a shown view with a plot
// area like the results graphs', and mouse input as a user gives it.

#include "gui_support/gui_test_support.h"
#include "views/common/curve_item.h"
#include "views/common/ezu_graph_view.h"

#include <QGraphicsScene>

#include <memory>
#include <vector>

CurveRecord curveRecord(TemporalType type, std::vector<double> times, std::vector<double> values,
                        std::vector<double> boundaries = {}, std::string name = "curve");

CurveSamples samplesOf(TemporalType type, std::vector<double> times, std::vector<double> values,
                       std::vector<double> boundaries = {}, std::string name = "curve");

// An interval-rate curve over the given boundaries.
CurveSamples intervalCurve(std::string name, std::vector<double> boundaries,
                           std::vector<double> values);

// The texts of the scene's text items standing exactly at x, top to bottom.
QStringList sceneTextsAt(const QGraphicsScene* scene, double x);

class GraphViewFixture : public GuiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws and registers a curve in `area` (scene units) showing `timeSpan` hours; the legend
    // text goes below the area, one row per curve.
    const CurveRegistration& addCurve(const CurveSamples& samples,
                                      const QRectF& area = QRectF(90, 40, 760, 300),
                                      double timeSpan = 24.0);

    // The viewport position of a scene point.
    QPoint viewportPoint(const QPointF& scenePoint) const;
    void moveMouse(const QPointF& scenePoint, Qt::MouseButtons buttons = Qt::NoButton);
    void pressAt(const QPointF& scenePoint, Qt::MouseButton button = Qt::LeftButton);
    void wheel(int delta, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<EzuGraphView> view;
};
