#pragma once

// One plot of a graph scene: its title, grid and tick labels, time caption, curves with their
// legend entries, and the curve registrations on the view. The results graphs and the
// stability graphs lay their plots out with different offsets; everything else is shared.

#include "views/common/curve_item.h"
#include "views/common/curve_samples.h"

#include <QColor>
#include <QPalette>
#include <QString>

class EzuGraphView;
class QGraphicsTextItem;
class QGraphicsScene;

// Offsets from the top of the plot area, in scene units.
struct PlotPanelStyle {
    double titleAbove = 40.0; // the title stands this far above the plot area
    int valueDivisions = 5;   // horizontal grid lines 0 .. n
    bool valueLabelsFromTop =
        true; // label m is hi − (hi − lo) m / n at the m-th line from the top;
              // otherwise label k is lo + (hi − lo) k / n at its own height (axisTickValue)
    double valueLabelX = 0.0;
    int timeDivisions = 5;         // vertical grid lines 0 .. n
    double timeLabelBelow = 305.0; // tick label y = top + this
    double timeCaptionX = 420.0;
    double timeCaptionBelow = 330.0;
    double legendLineBelow = 370.0; // legend sample line of curve k at top + this + 24 k
    double legendTextBelow = 357.0;
    double curveWidth = 2.5;
};

inline constexpr double kLegendRowHeight = 24.0;

// Widens [lo, hi] by every finite value of the curve.
void widenValueRange(double& lo, double& hi, const CurveSamples& curve);

class PlotPanel {
public:
    // The text colour is the palette's Text colour, the grid the same with alpha 55.
    PlotPanel(QGraphicsScene* scene, EzuGraphView* view, const PlotPanelStyle& style,
              const PlotMapping& mapping, const QPalette& palette);

    // Title, grid, tick labels and "Time [h]".
    void drawFrame(const QString& title);
    // The next curve (k = curves drawn so far): palette colour and line style k, its legend
    // entry and its registration.
    EzuCurveItem* drawCurve(const CurveSamples& samples, const QString& name, CurveDrawing drawing);

    QGraphicsTextItem* addText(const QString& text, double x, double y, const QColor& colour);
    QGraphicsTextItem* addText(const QString& text, double x, double y) {
        return addText(text, x, y, textColour_);
    }

    const PlotMapping& mapping() const { return mapping_; }
    int curveCount() const { return curves_; }
    QColor textColour() const { return textColour_; }

private:
    QGraphicsScene* scene_;
    EzuGraphView* view_;
    PlotPanelStyle style_;
    PlotMapping mapping_;
    QPalette palette_;
    QColor textColour_;
    QColor gridColour_;
    int curves_ = 0;
};
