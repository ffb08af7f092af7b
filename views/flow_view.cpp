/*
 * Reads a run's intervals, builds the dialog around them and redraws the whole scene for each
 * frame shown. createFlowView gathers the data and draws frame 0; after that the slider, the combo
 * boxes and double-clicks in the view lead to drawFlowFrame, directly or through selectFlowHub.
 * FlowViewContext is the state they share. Its snapshots, lines and positions must be filled
 * before the first frame, and its traces before selectedHub leaves −1, because the drawing code
 * uses them without a check.
 */
#include "views/flow_view.h"

#include "engine/engine_interface.h"
#include "results/series_catalogue.h"
#include "views/common/arrowhead.h"
#include "views/common/directed_segment.h"
#include "views/common/ezu_flow_graphics_view.h"
#include "views/common/fit_to_items.h"
#include "views/common/graph_style.h"
#include "views/common/item_data_keys.h"
#include "views/common/line_direction.h"
#include "views/common/network_colours.h"
#include "views/common/network_view_setup.h"
#include "views/common/playback_controller.h"
#include "views/common/ring_positions.h"
#include "views/common/scene_text.h"
#include "views/hub_detail_scene.h"
#include "widgets/number_text.h"
#include "widgets/work_progress.h"

#include <QComboBox>
#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kZoomStep = 1.2;
constexpr double kHubDiscDiameter = 76.0;

// In the order of the metric box, which buildDialog fills from this table and whose index
// flowMetric looks up here. A further metric also needs the array size and the upper bound in
// flowMetric raised.
const std::array<FlowMetric, 3> kMetrics = {{
    {"Weighted average acquisition cost [EUR/kWh]", ValuationSlots::AverageCost, "EUR/kWh"},
    {"Highest active supply tariff (not marginal cost) [EUR/kWh]", ValuationSlots::HighestTariff,
     "EUR/kWh"},
    {"Cumulative gross acquisition cost [EUR]", ValuationSlots::CumulativeCost, "EUR"},
}};

// Holds characters outside Latin-1, so the label decodes it with fromUtf8; the metric texts and
// units are plain ASCII and go through fromLatin1.
const char* const kPowerLegend =
    "Sent power [kW] per direction | Grey: idle | Green: below 75% | Amber: 75\u201390% | Red: "
    "90% or above. Double-click HUB: PUSH | Double-click blank area: POP | Wheel: zoom | Drag: "
    "pan | Playback speed relative to 2 samples/s.";
const char* const kEconomicLegend =
    "HUB colours: relative low (green) to high (red) for current sample; grey links show "
    "topology only. Double-click HUB: PUSH | Double-click blank area: POP | Wheel: zoom | Drag: "
    "pan.";

QString hubText(int hub) {
    return QStringLiteral("HUB %1").arg(hub + 1);
}

// The curve's value shown for frame `row`: a boundary-type curve holds the start state first,
// so the end of interval row is its value row + 1.
double frameValue(const CurveRecord* curve, int row) {
    // NaN stands for "no value" from here on: it is left out of the range and coloured as idle.
    if (curve == nullptr) {
        return kNaN;
    }
    // For row 0 a boundary curve yields values[1], the state at the end of the first interval,
    // while any other curve yields values[0].
    const bool boundary = curve->temporalType == TemporalTypes::CumulativeBoundary ||
                          curve->temporalType == TemporalTypes::StateBoundary;
    const auto k = static_cast<std::size_t>(boundary ? row + 1 : row);
    // A curve shorter than the run gives NaN for the frames it does not reach.
    return k < curve->values.size() ? curve->values[k] : kNaN;
}

QColor relativeColour(double value, double lo, double hi) {
    if (!std::isfinite(value)) {
        return StatusColours::idle;
    }
    const double z = lo < hi ? (value - lo) / (hi - lo) : 0.5;
    return QColor::fromHsvF(static_cast<float>((1.0 - z) * 0.33), 0.7f, 0.8f, 1.0f);
}

// Works in two passes, since a HUB's colour depends on the range over all HUBs: the first collects
// the values and their bounds, the second draws the boxes.
void drawEconomicOverview(FlowViewContext& context, int row) {
    const FlowMetric& metric = flowMetric(context.metricBox->currentIndex());
    std::vector<double> values(static_cast<std::size_t>(context.n));
    // Starting from opposite infinities, the first finite value sets both bounds. NaN never enters
    // them.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (int h = 0; h < context.n; ++h) {
        const double v = frameValue(context.valuation.curve(h, metric.slot), row);
        values[static_cast<std::size_t>(h)] = v;
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    const QPen linePen(StatusColours::idle, 2.0);
    // Links are added before the boxes: items of equal z value stack in the order of insertion, so
    // the boxes cover the line ends that run to their centres.
    for (const LineRecord& line : context.lines) {
        if (lineWithinHubs(line, context.n)) {
            context.scene->addLine(QLineF(context.positions[static_cast<std::size_t>(line.hubA)],
                                          context.positions[static_cast<std::size_t>(line.hubB)]),
                                   linePen);
        }
    }
    const QString tip = context.metricBox->currentText();
    const QString unit = QString::fromLatin1(metric.unit);
    for (int h = 0; h < context.n; ++h) {
        const QPointF& p = context.positions[static_cast<std::size_t>(h)];
        const double v = values[static_cast<std::size_t>(h)];
        QGraphicsRectItem* box =
            context.scene->addRect(p.x() - 65.0, p.y() - 30.0, 130.0, 60.0,
                                   QPen(relativeColour(v, lo, hi), 3.0), QBrush(context.base));
        box->setToolTip(tip);
        // The box and the text on top of it both carry the HUB index, so the HUB can be told from
        // whichever of the two lies under the cursor.
        box->setData(ItemDataKeys::FlowHub, h);
        addCentredText(context.scene, context.text,
                       hubText(h) + QLatin1Char('\n') + numberText(v, 8) + QLatin1Char(' ') + unit,
                       p, &context.texts)
            ->setData(ItemDataKeys::FlowHub, h);
    }
    // Without any finite value the bounds stay the infinities, and say so.
    context.status->setText(context.status->text() +
                            QStringLiteral(" | Range: %1 to %2")
                                .arg(QString::number(lo, 'g', 6), QString::number(hi, 'g', 6)));
}

// Draws one direction of a line, so a line carrying power one way shows one coloured and one grey
// stroke. Where directedSegment yields no segment, nothing is drawn.
void drawPowerDirection(FlowViewContext& context, const LineDirection& d) {
    const std::optional<DirectedSegment> segment =
        directedSegment(context.positions[static_cast<std::size_t>(d.from)],
                        context.positions[static_cast<std::size_t>(d.to)], 42.0, 8.0);
    if (!segment) {
        return;
    }
    const double f = d.utilisation();
    // Up to 1e-9 kW counts as idle, so rounding residue does not show as a flow.
    const bool active = d.sent > 1e-9;
    const QColor colour = active ? utilisationColour(f) : StatusColours::idle;
    // Grows from 2 to 6 with utilisation: 0.5 gives 2 + 4 × 0.5 = 4. Above full use it stays at 6,
    // while the tooltip still shows the true percentage.
    const double width = active ? 2.0 + 4.0 * std::min(f, 1.0) : 1.0;
    const QString tip =
        QStringLiteral("HUB %1 \u2192 HUB %2\nSent: %3 kW\nCapacity: %4 kW\nUtilization: %5")
            .arg(QString::number(d.from + 1), QString::number(d.to + 1), numberText(d.sent, 8),
                 numberText(d.capacity, 8),
                 d.capacity > 0.0 ? numberText(f * 100.0, 5) + QLatin1Char('%')
                                  : QStringLiteral("N/A"));
    context.scene->addLine(segment->line, QPen(colour, width))->setToolTip(tip);
    // An idle direction keeps its thin line and tooltip but gets neither arrowhead nor number.
    if (!active) {
        return;
    }
    const QPointF mid = segment->middle();
    addArrowhead(
        context.scene,
        arrowheadPolygon(mid, segment->along, segment->side, ArrowheadShape{8.0, 6.0, 5.0}), colour)
        ->setToolTip(tip);
    // Set 9 units to the side of the line's middle so that the number does not sit on the
    // arrowhead.
    addCentredText(context.scene, context.text, numberText(d.sent, 6), mid + 9.0 * segment->side,
                   &context.texts)
        ->setToolTip(tip);
}

void drawPowerOverview(FlowViewContext& context, const IntervalSnapshot& s) {
    for (std::size_t i = 0; i < context.lines.size(); ++i) {
        const LineRecord& line = context.lines[i];
        // The HUB check comes before the ends are used as indices into the positions. A line from
        // a HUB to itself has no direction to draw.
        if (!lineWithinHubs(line, context.n) || line.hubA == line.hubB) {
            continue;
        }
        // The index i goes along with the line, so context.lines must keep the order in which the
        // snapshot stores its line values.
        drawPowerDirection(context, lineDirection(line, i, s, true));
        drawPowerDirection(context, lineDirection(line, i, s, false));
    }
    const double r = kHubDiscDiameter / 2.0;
    for (int h = 0; h < context.n; ++h) {
        // The snapshot's per-HUB vectors are indexed directly and need an entry for each of the
        // context.n HUBs.
        const auto k = static_cast<std::size_t>(h);
        const QPointF& p = context.positions[k];
        const QString tip =
            QStringLiteral("HUB %1\nGeneration: %2 kW\nDemand: %3 kW\nUnserved: %4 kW\nEnd stored "
                           "energy: %5 kWh")
                .arg(QString::number(h + 1), numberText(s.hubGeneration[k], 8),
                     numberText(s.hubDemand[k], 8), numberText(s.hubUnserved[k], 8),
                     numberText(s.hubStoredEnergy[k], 8));
        QGraphicsEllipseItem* disc = context.scene->addEllipse(
            p.x() - r, p.y() - r, kHubDiscDiameter, kHubDiscDiameter,
            QPen(hubOutlineColour(s.hubUnserved[k]), 3.0), QBrush(context.base));
        disc->setData(ItemDataKeys::FlowHub, h);
        disc->setToolTip(tip);
        QGraphicsTextItem* label =
            addCentredText(context.scene, context.text, hubText(h), p, &context.texts);
        label->setToolTip(tip);
        label->setData(ItemDataKeys::FlowHub, h);
    }
}

// Needs the view and the playback controller to exist already. The dialog is the context object of
// the connections, so they end with it.
void buildControls(FlowViewDialog& flow, QVBoxLayout* layout) {
    FlowViewContext& context = flow.context;
    QDialog* dialog = flow.dialog.get();
    auto* row = new QHBoxLayout;
    flow.playback->addControls(row);
    row->addStretch(1);
    auto* zoomOut = new QPushButton(QStringLiteral("\u2212"), dialog);
    auto* zoomIn = new QPushButton(QStringLiteral("+"), dialog);
    auto* actualSize = new QPushButton(QStringLiteral("100%"), dialog);
    auto* fit = new QPushButton(QStringLiteral("Fit view"), dialog);
    for (QPushButton* button : {zoomOut, zoomIn, actualSize, fit}) {
        row->addWidget(button);
    }
    layout->addLayout(row);
    EzuFlowGraphicsView* view = context.view;
    QObject::connect(fit, &QPushButton::clicked, dialog, [view] { fitViewToSceneRect(view); });
    QObject::connect(zoomIn, &QPushButton::clicked, dialog,
                     [view] { zoomFlowView(view, kZoomStep); });
    QObject::connect(zoomOut, &QPushButton::clicked, dialog,
                     [view] { zoomFlowView(view, 1.0 / kZoomStep); });
    // Resets the whole transform, so one scene unit is one pixel again.
    QObject::connect(actualSize, &QPushButton::clicked, dialog, [view] { view->resetTransform(); });
}

// The handlers keep the address of the context, so the FlowViewDialog holding it must not be moved
// or copied once this has run; createFlowView therefore hands it out through a unique_ptr.
void connectPictureControls(FlowViewContext& context, QDialog* dialog) {
    FlowViewContext* shared = &context;
    QObject::connect(context.slider, &QSlider::valueChanged, dialog,
                     [shared](int value) { drawFlowFrame(*shared, value); });
    // Entry 0 is the entire network, so index 0 becomes −1 and index 3 becomes HUB 2, shown as
    // "HUB 3".
    QObject::connect(context.scopeBox, &QComboBox::currentIndexChanged, dialog,
                     [shared](int index) { selectFlowHub(*shared, index - 1); });
    if (context.metricBox != nullptr) {
        QObject::connect(context.metricBox, &QComboBox::currentIndexChanged, dialog,
                         [shared] { drawFlowFrame(*shared, shared->slider->value()); });
    }
    // A push counts only in the overview and a pop only in a drill-down; otherwise the request is
    // dropped without a redraw.
    context.view->pushRequested = [shared](int hub) {
        if (shared->selectedHub < 0) {
            selectFlowHub(*shared, hub);
        }
    };
    context.view->popRequested = [shared] {
        if (shared->selectedHub >= 0) {
            selectFlowHub(*shared, -1);
        }
    };
}

void buildDialog(FlowViewDialog& flow) {
    FlowViewContext& context = flow.context;
    QDialog* dialog = flow.dialog.get();
    dialog->setWindowTitle(context.economic ? QStringLiteral("Dynamic Economic Flow")
                                            : QStringLiteral("Dynamic network power flow"));
    dialog->resize(1100, 760);
    context.text = dialog->palette().color(QPalette::WindowText);
    context.base = dialog->palette().color(QPalette::Base);
    auto* layout = new QVBoxLayout(dialog);
    context.status = new QLabel(dialog);
    layout->addWidget(context.status);
    context.scopeBox = new QComboBox(dialog);
    context.scopeBox->addItem(QStringLiteral("Entire network"), -1);
    for (int h = 0; h < context.n; ++h) {
        context.scopeBox->addItem(QStringLiteral("HUB %1 \u2014 resources").arg(h + 1), h);
    }
    layout->addWidget(context.scopeBox);
    if (context.economic) {
        context.metricBox = new QComboBox(dialog);
        for (const FlowMetric& metric : kMetrics) {
            context.metricBox->addItem(QString::fromLatin1(metric.text));
        }
        layout->addWidget(context.metricBox);
    }
    // Owned beside the dialog rather than by it. As the member declared before the dialog, it is
    // destroyed after it, and so outlives the view that shows it.
    flow.scene = std::make_unique<QGraphicsScene>();
    // Every frame rebuilds the scene: an index would only be rebuilt with it.
    flow.scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    context.scene = flow.scene.get();
    context.view = new EzuFlowGraphicsView(context.scene, dialog);
    setUpNetworkView(context.view, context.base);
    // A frame replaces every item: working out the changed region item by item is wasted.
    context.view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    layout->addWidget(context.view, 1);
    context.slider = new QSlider(Qt::Horizontal, dialog);
    // One slider step per interval: 24 snapshots give 0 to 23. The list is not empty here, as
    // createFlowView returns earlier in that case.
    context.slider->setRange(0, static_cast<int>(context.snapshots.size()) - 1);
    layout->addWidget(context.slider);
    flow.playback = new PlaybackController(context.slider, dialog);
    buildControls(flow, layout);
    auto* legend =
        new QLabel(QString::fromUtf8(context.economic ? kEconomicLegend : kPowerLegend), dialog);
    // Unwrapped, the power legend alone made the dialog 1484 px wide.
    legend->setWordWrap(true);
    layout->addWidget(legend);
    // Connected last: adding the first entry to a combo box already changes its index, and a
    // handler run at that point would use a slider that does not exist yet.
    connectPictureControls(context, dialog);
}

} // namespace

const FlowMetric& flowMetric(int index) {
    // The clamp also covers the −1 that a combo box without a selection reports, which gives the
    // first metric.
    return kMetrics[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

void drawFlowFrame(FlowViewContext& context, int row) {
    // Taken before the scene is emptied and restored at the end, so a playing run does not shift a
    // picture the user has panned. The zoom lies in the view's transform, which is not touched
    // here.
    const QPointF centre = context.view->mapToScene(context.view->viewport()->rect().center());
    // Must come before clear(), which deletes every item still in the scene, while the overview's
    // texts are to be kept for the next frame.
    context.texts.beginFrame(context.scene);
    context.scene->clear();
    // The row is not checked: it has to be 0 or a value within the slider's range.
    const IntervalSnapshot& s = context.snapshots[static_cast<std::size_t>(row)];
    // Replaces the whole text, so the range that the economic overview appends does not pile up
    // from frame to frame.
    context.status->setText(
        QStringLiteral("Interval: [%1, %2) h | End states at %2 h | Frame %3 / %4")
            .arg(QString::number(s.startTime(), 'g', 12), QString::number(s.endTime(), 'g', 12),
                 QString::number(row + 1), QString::number(context.snapshots.size())));
    // Dereferences the traces, which selectFlowHub has stored before it sets a HUB.
    if (context.selectedHub >= 0) {
        hubDetailScene(context.scene, context.selectedHub, row, s, context.traces->items(),
                       context.lines, context.text, context.base, context.economic);
    } else if (context.economic) {
        drawEconomicOverview(context, row);
    } else {
        drawPowerOverview(context, s);
    }
    context.view->centerOn(centre);
}

void selectFlowHub(FlowViewContext& context, int hub) {
    // −1 passes as the overview. An empty scope box would report index −1, which arrives as −2 and
    // is ignored.
    if (hub < -1 || hub >= context.n) {
        return;
    }
    if (hub >= 0 && !context.traces) {
        // The first drill-down after a run derives the entities' traces and prices. Events run
        // meanwhile (a playing frame among them): the HUB is selected once its traces are there.
        FlowTraceList traces;
        runUnderProgress(context.view->window(), context.view->window()->windowTitle(),
                         QStringLiteral("Reading the entities' traces of the run"),
                         [&traces] { traces = getFlowTraces(); });
        // Kept for the life of the dialog, so later drill-downs skip the reading. A frame drawn
        // during the reading still finds selectedHub at −1 and does not touch the traces.
        context.traces = std::move(traces);
    }
    context.selectedHub = hub;
    {
        // When the change comes from a double-click, moving the box to the HUB would otherwise
        // signal back into this function and draw everything twice.
        const QSignalBlocker blocker(context.scopeBox);
        context.scopeBox->setCurrentIndex(hub + 1);
    }
    // Draws first, since the fit measures the items now in the scene. It also replaces the old
    // centre, which drawFlowFrame has just restored and which belonged to another picture.
    drawFlowFrame(context, context.slider->value());
    fitViewToItems(context.view, kFlowSceneMargin);
}

std::unique_ptr<FlowViewDialog> createFlowView(QWidget* parent, bool economic) {
    std::vector<IntervalSnapshot> snapshots;
    CurveList valuation;
    runUnderProgress(parent, QStringLiteral("Power flow"),
                     QStringLiteral("Reading the intervals of the run"), [&] {
                         snapshots = getIntervalSnapshots();
                         // The valuation curves are read only for the economic variant, and only
                         // when there are intervals to show them for.
                         if (economic && !snapshots.empty()) {
                             valuation = buildSeriesCatalogue(0, true);
                         }
                     });
    if (snapshots.empty()) {
        QMessageBox::information(parent, QStringLiteral("Power flow"),
                                 QStringLiteral("Run a completed simulation first."));
        return nullptr;
    }
    auto flow = std::make_unique<FlowViewDialog>();
    FlowViewContext& context = flow->context;
    context.snapshots = std::move(snapshots);
    context.economic = economic;
    context.lines = ezuLines();
    // Set before the valuation curves, the positions and the scope box, which all depend on the
    // number of HUBs.
    context.n = ezuHubCount();
    if (economic) {
        context.valuation = HubValuationCurves(std::move(valuation), context.n);
    }
    context.positions = hubRingPositions(context.n, hubRingRadius(context.n, 42.0, 180.0));
    flow->dialog = std::make_unique<QDialog>(parent);
    buildDialog(*flow);
    drawFlowFrame(context, 0);
    // Frame 0 has to be drawn by now, as the rectangle is taken from its items. Once set, Qt no
    // longer derives it from the items, so later frames of the overview keep the same scrolling
    // area.
    context.scene->setSceneRect(itemsRectWithMargin(context.scene, kFlowSceneMargin));
    context.view->setSceneRect(context.scene->sceneRect());
    // The view has its size only once the dialog is shown and laid out.
    QGraphicsView* view = context.view;
    // Runs at the first turn of the event loop, which exec() starts. With the view as context
    // object, the call is dropped if the view is gone by then.
    QTimer::singleShot(0, view, [view] { fitViewToSceneRect(view); });
    return flow;
}

void ezuFlowView(QWidget* parent, bool economic) {
    // The local pointer keeps the scene, the dialog and the data alive while exec() blocks, and
    // frees them once the dialog is closed.
    const std::unique_ptr<FlowViewDialog> flow = createFlowView(parent, economic);
    if (flow) {
        flow->dialog->exec();
    }
}
