#include "graph_test_support.h"

#include <QAbstractGraphicsShapeItem>
#include <QApplication>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class EzuGraphViewTest : public GraphViewFixture {
protected:
    // Scene x of time t in the default plot area (760 units for 24 h from x 90).
    static double xAt(double t) { return 90.0 + 760.0 * t / 24.0; }
    static QPointF at(double t, double y = 190.0) { return {xAt(t), y}; }

    QString readout() const {
        return view->hoverLabel()->isVisible() ? view->hoverLabel()->text() : QString();
    }

    // Rows of a viewport column inside the plot that the dashed cursor line darkens (it is
    // antialiased, so it may share itself with the column before).
    int darkPixelsInColumn(int x, int top = 60, int bottom = 330) {
        QApplication::processEvents();
        const QImage image = view->viewport()->grab().toImage();
        int dark = 0;
        for (int y = viewportPoint({0, double(top)}).y();
             y < viewportPoint({0, double(bottom)}).y(); ++y) {
            dark += std::min(qGray(image.pixel(x - 1, y)), qGray(image.pixel(x, y))) < 200 ? 1 : 0;
        }
        return dark;
    }
};

TEST_F(EzuGraphViewTest, IntervalCurveShowsTheIntervalUnderTheCursor) {
    addCurve(intervalCurve("P [kW]", {0, 6, 12, 18, 24}, {1, 2, 3, 4}));
    moveMouse(at(0));
    EXPECT_TRUE(view->hoverActive());
    EXPECT_EQ(readout(), "P [kW]: 1 [0, 6) h");
    moveMouse(at(12));
    EXPECT_EQ(readout(), "P [kW]: 3 [12, 18) h");
    // Exactly on the last boundary no interval holds the cursor.
    moveMouse(at(24));
    EXPECT_TRUE(view->hoverActive());
    EXPECT_EQ(readout(), "");
    // Outside every plot area.
    moveMouse({20, 20});
    EXPECT_FALSE(view->hoverActive());
    EXPECT_EQ(readout(), "");
}

TEST_F(EzuGraphViewTest, BoundaryCurvesInterpolateOrTakeTheNearerSample) {
    addCurve(
        samplesOf(TemporalTypes::StateBoundary, {0, 12, 24}, {10, 20, 30}, {0, 12, 24}, "SOC [%]"));
    addCurve(samplesOf(TemporalTypes::CumulativeBoundary, {6, 12}, {0, 12}, {6, 12}, "E [kWh]"));
    // Halfway between two state samples: the earlier one and its time.
    moveMouse(at(6));
    EXPECT_EQ(readout(), "SOC [%]: 10 (boundary sample t=0 h)\nE [kWh]: 0 (curve t=6 h)");
    moveMouse(at(9));
    EXPECT_EQ(readout(), "SOC [%]: 20 (boundary sample t=12 h)\nE [kWh]: 6 (curve t=9 h)");
    // Outside the cumulative curve's samples: "N/A" with the cursor time.
    moveMouse(at(3));
    EXPECT_EQ(readout(), "SOC [%]: 10 (boundary sample t=0 h)\nE [kWh]: N/A (curve t=3 h)");
    moveMouse(at(18));
    EXPECT_EQ(readout(), "SOC [%]: 20 (boundary sample t=12 h)\nE [kWh]: N/A (curve t=18 h)");
}

TEST_F(EzuGraphViewTest, PlainSamplesTakeTheNearestTime) {
    CurveRegistration curve;
    curve.name = "x";
    curve.samples = samplesOf(TemporalTypes::UnspecifiedSample, {NAN, 2, 4, 6}, {9, 1, 2, 3});
    EXPECT_EQ(hoverReadoutLine(curve, 3.0), "x: 1 (t=2 h)"); // a tie takes the earlier one
    EXPECT_EQ(hoverReadoutLine(curve, 5.5), "x: 3 (t=6 h)");
    curve.samples = samplesOf(TemporalTypes::UnspecifiedSample, {NAN}, {1});
    EXPECT_EQ(hoverReadoutLine(curve, 0.0), "");
    curve.samples = samplesOf(TemporalTypes::IntervalTotal, {0}, {NAN}, {0, 1});
    EXPECT_EQ(hoverReadoutLine(curve, 0.5), "x: N/A [0, 1) h");
}

TEST_F(EzuGraphViewTest, InconsistentIntervalCurveGivesNoLineButTheCursorLineStays) {
    const int x = viewportPoint(at(12)).x();
    addCurve(samplesOf(TemporalTypes::IntervalRate, {0, 12}, {1, 2}, {0, 12}, "short"));
    EXPECT_EQ(darkPixelsInColumn(x), 0);
    moveMouse(at(12));
    EXPECT_TRUE(view->hoverActive());
    EXPECT_EQ(readout(), "");
    EXPECT_GT(darkPixelsInColumn(x), 50);
    view->clearCurves();
    addCurve(samplesOf(TemporalTypes::IntervalRate, {0, 12}, {1, 2}, {0, 12, 12}, "flat"));
    moveMouse(at(12));
    EXPECT_EQ(readout(), "");
    // Leaving ends the hover; the line goes.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->viewport(), &leave);
    EXPECT_FALSE(view->hoverActive());
    EXPECT_EQ(darkPixelsInColumn(x), 0);
}

TEST_F(EzuGraphViewTest, CursorLineCrossesEveryPlotAtTheSameInstant) {
    addCurve(intervalCurve("a", {0, 24}, {1}));
    // A second plot below, spanning 48 h: 12 h lies a quarter of the way.
    addCurve(intervalCurve("b", {0, 48}, {2}), QRectF(90, 400, 760, 40), 48.0);
    EXPECT_EQ(darkPixelsInColumn(viewportPoint({90 + 190, 0}).x(), 400, 430), 0);
    // Only the plot under the cursor gives read-out lines.
    moveMouse(at(12));
    EXPECT_EQ(readout(), "a: 1 [0, 24) h");
    EXPECT_GT(darkPixelsInColumn(viewportPoint({90 + 190, 0}).x(), 400, 430), 10);
}

TEST_F(EzuGraphViewTest, LegendClickTogglesTheCurve) {
    const CurveRegistration& curve = addCurve(intervalCurve("P [kW]", {0, 24}, {1}));
    const QPointF legend = curve.legendItem->sceneBoundingRect().center();
    pressAt(legend);
    EXPECT_FALSE(curve.curveItem->isVisible());
    EXPECT_DOUBLE_EQ(curve.legendItem->opacity(), 0.4);
    moveMouse(at(12));
    EXPECT_FALSE(view->hoverActive());
    EXPECT_EQ(readout(), "");
    pressAt(legend);
    EXPECT_TRUE(curve.curveItem->isVisible());
    EXPECT_DOUBLE_EQ(curve.legendItem->opacity(), 1.0);
    moveMouse(at(12));
    EXPECT_EQ(readout(), "P [kW]: 1 [0, 24) h");
    // A press ends the read-out.
    pressAt(at(12), Qt::RightButton);
    EXPECT_FALSE(view->hoverActive());
}

TEST_F(EzuGraphViewTest, HeldButtonShowsNoReadout) {
    addCurve(intervalCurve("P [kW]", {0, 24}, {1}));
    moveMouse(at(12), Qt::LeftButton);
    EXPECT_FALSE(view->hoverActive());
    EXPECT_EQ(readout(), "");
}

TEST_F(EzuGraphViewTest, ControlWheelZoomsWithinItsLimits) {
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->transform().m11(), 1.15);
    view->setTransform(QTransform::fromScale(7.5, 7.5));
    wheel(120, Qt::ControlModifier); // 7.5 × 1.15 passes 8: refused whole
    EXPECT_DOUBLE_EQ(view->transform().m11(), 7.5);
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(view->transform().m11(), 7.5 / 1.15, 1e-12);
    view->setTransform(QTransform::fromScale(0.16, 0.16));
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->transform().m11(), 0.16);
    wheel(-120, Qt::NoModifier); // scrolls, never zooms
    EXPECT_DOUBLE_EQ(view->transform().m11(), 0.16);
}

TEST_F(EzuGraphViewTest, ReadoutFlipsAtTheEdgesAndStaysOnScreen) {
    addCurve(intervalCurve("P [kW]", {0, 24}, {1}));
    moveMouse(at(1, 60));
    const QPoint cursor = viewportPoint(at(1, 60));
    EXPECT_EQ(view->hoverLabel()->pos(), cursor + QPoint(14, 14));
    // Near the right and bottom edges the label goes to the other side of the cursor.
    view->resize(600, 300);
    QApplication::processEvents();
    const QPointF corner = view->mapToScene(view->viewport()->rect().bottomRight() - QPoint(5, 5));
    moveMouse(corner);
    const QPoint near = viewportPoint(corner);
    QLabel* label = view->hoverLabel();
    EXPECT_EQ(label->x(), near.x() - label->width() - 14);
    EXPECT_EQ(label->y(), near.y() - label->height() - 14);
    // A label wider than the space left of the cursor stops at 0.
    view->clearCurves();
    addCurve(intervalCurve(std::string(120, 'W'), {0, 24}, {1}));
    moveMouse(view->mapToScene(QPoint(view->viewport()->width() - 5, viewportPoint({0, 60}).y())));
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->x(), 0);
    EXPECT_GE(label->y(), 0);
}

TEST_F(EzuGraphViewTest, TooltipsAreSwallowedDuringTheReadout) {
    addCurve(intervalCurve("P [kW]", {0, 24}, {1}));
    moveMouse(at(12));
    const QPoint local = viewportPoint(at(12));
    QHelpEvent tip(QEvent::ToolTip, local, view->viewport()->mapToGlobal(local));
    tip.ignore();
    QApplication::sendEvent(view->viewport(), &tip);
    EXPECT_TRUE(tip.isAccepted());
    EXPECT_TRUE(view->hoverActive());
    view->clearCurves();
    EXPECT_FALSE(view->hoverActive());
    EXPECT_FALSE(view->hoverLabel()->isVisible());
    EXPECT_TRUE(view->registrations().empty());
}

} // namespace
