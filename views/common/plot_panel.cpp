/*
 * Draws one plot into a scene: the frame with grid and tick labels, and curves with a legend row
 * each. Both take their positions from the same mapping, which keeps the curves in step with the
 * grid. A counter in the panel gives each curve its colour, dash pattern and legend row. Every
 * curve is also registered with the view, which needs the curve item, the legend text and the
 * samples to work on it later.
 */
#include "views/common/plot_panel.h"

#include "results/curve_model.h"
#include "views/common/ezu_graph_view.h"
#include "views/common/graph_style.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPalette>
#include <QPen>

#include <cmath>

namespace {

// Significant digits, not decimals: 12.34567 is shown as 12.346.
constexpr int kTickPrecision = 5;
constexpr double kLegendLineLength = 35.0;
constexpr double kLegendTextIndent = 40.0;
constexpr double kTimeLabelShift = 15.0;
constexpr double kValueLabelRise = 12.0;

} // namespace

void widenValueRange(double& lo, double& hi, const CurveSamples& curve) {
    widenToFiniteValues(lo, hi, curve.values);
}

PlotPanel::PlotPanel(QGraphicsScene* scene, EzuGraphView* view, const PlotPanelStyle& style,
                     const PlotMapping& mapping, const QPalette& palette)
    : scene_(scene), view_(view), style_(style), mapping_(mapping), palette_(palette),
      textColour_(palette.color(QPalette::Text)), gridColour_(graphGridColour(palette)) {}

QGraphicsTextItem* PlotPanel::addText(const QString& text, double x, double y,
                                      const QColor& colour) {
    QGraphicsTextItem* item = scene_->addText(text);
    item->setDefaultTextColor(colour);
    // The position is the text's top left corner, hence the shifts that bring tick labels level
    // with their lines.
    item->setPos(x, y);
    return item;
}

void PlotPanel::drawFrame(const QString& title) {
    const QRectF& area = mapping_.area;
    addText(title, area.left(), area.top() - style_.titleAbove);
    const QPen grid(gridColour_, 0.8, Qt::SolidLine);
    const double lo = mapping_.lo;
    const double hi = mapping_.hi;
    const int n = style_.valueDivisions;
    for (int m = 0; m <= n; ++m) {
        double value = 0.0;
        double y = 0.0;
        // Counted from the top, rows are spaced evenly by height and row m takes tick n - m, so
        // with n = 4 the top row shows tick 4. Otherwise the tick's value comes first and the
        // mapping places it.
        if (style_.valueLabelsFromTop) {
            value = axisTickValue(lo, hi, n - m, n);
            y = area.top() + area.height() * m / n;
        } else {
            value = axisTickValue(lo, hi, m, n);
            y = mapping_.y(value);
        }
        scene_->addLine(area.left(), y, area.right(), y, grid);
        addText(QString::number(value, 'g', kTickPrecision), style_.valueLabelX,
                y - kValueLabelRise);
    }
    const int columns = style_.timeDivisions;
    for (int l = 0; l <= columns; ++l) {
        const double x = area.left() + area.width() * l / columns;
        scene_->addLine(x, area.top(), x, area.bottom(), grid);
        addText(
            QString::number(axisTickValue(0.0, mapping_.timeSpan, l, columns), 'g', kTickPrecision),
            x - kTimeLabelShift, area.top() + style_.timeLabelBelow);
    }
    addText(QStringLiteral("Time [h]"), style_.timeCaptionX, area.top() + style_.timeCaptionBelow);
}

EzuCurveItem* PlotPanel::drawCurve(const CurveSamples& samples, const QString& name,
                                   CurveDrawing drawing) {
    // The first curve gets k = 0, so the order of the calls fixes colours, styles and legend rows.
    const int k = curves_++;
    QPen pen(graphCurveColour(palette_, k), style_.curveWidth, graphCurveLineStyle(k),
             Qt::SquareCap, Qt::BevelJoin);
    auto* item = new EzuCurveItem(samples, mapping_, drawing);
    item->setPen(pen);
    // The scene owns the item from here on; the returned pointer is valid only as long as the item
    // lives there.
    scene_->addItem(item);

    const QRectF& area = mapping_.area;
    const double lineY = area.top() + style_.legendLineBelow + kLegendRowHeight * k;
    scene_->addLine(area.left(), lineY, area.left() + kLegendLineLength, lineY, pen);
    QGraphicsTextItem* legend = addText(name, area.left() + kLegendTextIndent,
                                        area.top() + style_.legendTextBelow + kLegendRowHeight * k);
    legend->setToolTip(QStringLiteral("Click to toggle curve visibility"));

    CurveRegistration registration;
    registration.plotArea = area;
    registration.timeSpan = mapping_.timeSpan;
    registration.name = name;
    registration.samples = samples;
    registration.samples.letGo(); // read again when hovered or exported
    registration.curveItem = item;
    registration.legendItem = legend;
    view_->addRegistration(std::move(registration));
    // The legend line was added with its own copy of the pen and keeps the style's width; only the
    // curve takes the thickness chosen in the view.
    if (view_->curveThickness() > 0.0) {
        pen.setWidthF(view_->curveThickness());
        item->setPen(pen);
    }
    return item;
}
