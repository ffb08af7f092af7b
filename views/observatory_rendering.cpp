/*
 * Draws one recorded sample: it empties the scene, refills the four tables and draws either the
 * network or the drill-down of the inspected HUB. renderObservatorySample runs the steps, and the
 * helpers read the run's data, the layer and the inspection from the shared ObservatoryContext.
 * Tables are collected as text in TableRows and then compared with what is on screen, while the
 * picture is built anew each time. A missing value travels as NaN through the calculations and
 * becomes "N/A" only when it is formatted.
 */
#include "views/observatory_rendering.h"

#include "views/common/arrowhead.h"
#include "views/common/directed_segment.h"
#include "views/common/ezu_flow_graphics_view.h"
#include "views/common/graph_style.h"
#include "views/common/item_data_keys.h"
#include "views/common/line_direction.h"
#include "views/common/network_colours.h"
#include "views/common/scene_text.h"
#include "views/hub_detail_scene.h"
#include "widgets/number_text.h"

#include <QComboBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QTableWidget>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Marks "no value" throughout, so helpers need no separate flag and formatObservatoryValue can
// show it as "N/A".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHubDiscDiameter = 80.0;

// The order must follow ObservatoryLayer, because the index of a text in the layer box is cast to
// that type.
const std::array<const char*, kObservatoryLayerCount> kLayerTexts = {
    "Power flow [kW]",     "Acquisition cost [EUR/kWh]",
    "Battery SOC [%]",     "Transmission utilization [%]",
    "Demand coverage [%]", "Network stability (GSF)"};

// Indexed directly by the kind of a trace, so the order must follow EntityKinds from Provider to
// ExternalProvider.
const std::array<const char*, 5> kTypeNames = {"Provider", "Consumer requested", "Battery (signed)",
                                               "Sinker", "External Provider"};

QString fmt(double value) {
    return formatObservatoryValue(value);
}

// A trace shorter than the run gives NaN for the samples it lacks. A negative index turns into a
// huge unsigned one and gives NaN as well.
double valueAt(const SeriesValues& series, int r) {
    return static_cast<std::size_t>(r) < series.size() ? series[static_cast<std::size_t>(r)] : kNaN;
}

// The rows a table shows for one sample, cell by cell. Applied to a table that already has as
// many rows, it only changes the texts that differ, so a sample change rebuilds no items.
class TableRows {
public:
    explicit TableRows(int columns) : columns_(columns) {}

    // Each call must pass exactly one cell per column. The cells lie in one flat list, so a
    // missing one would shift all the rows after it.
    void add(std::initializer_list<QString> cells) {
        for (const QString& cell : cells) {
            cells_.push_back(cell);
        }
    }

    // The number of rows follows from the number of cells: 14 cells in 7 columns make 2 rows.
    void applyTo(QTableWidget* table) const {
        const int rows = static_cast<int>(cells_.size()) / columns_;
        // The row count changes outside the signal blocker below, so the view does learn of
        // removed and added rows. Going through 0 discards the old items, and setCell then creates
        // new ones.
        if (table->rowCount() != rows) {
            table->setRowCount(0);
            table->setRowCount(rows);
        }
        // An empty table has no last cell to name in the change signal below.
        if (rows == 0) {
            return;
        }
        QAbstractItemModel* model = table->model();
        {
            // One change for the whole table: cell by cell, every change would have the
            // header measure every row of its column again.
            const QSignalBlocker blocker(model);
            std::size_t i = 0;
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < columns_; ++column) {
                    setCell(table, row, column, cells_[i++]);
                }
            }
        }
        // The view heard nothing of the single changes, so this one signal, spanning the first to
        // the last cell, makes it repaint and measure the columns. Without it the old texts could
        // stay on screen.
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, columns_ - 1));
    }

private:
    // A new item gets flags without editing and passes into the ownership of the table; an
    // existing one is kept and touched only when its text differs.
    static void setCell(QTableWidget* table, int row, int column, const QString& text) {
        QTableWidgetItem* item = table->item(row, column);
        if (item == nullptr) {
            item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(row, column, item);
        } else if (item->text() != text) {
            item->setText(text);
        }
    }

    int columns_;
    std::vector<QString> cells_;
};

// Percentage of the demand that was served: a demand of 200 with 50 unserved gives 75. Practically
// no demand gives NaN, which avoids dividing by zero and shows as "N/A" instead of a misleading 0
// or 100.
double coverage(double demand, double unserved) {
    return demand > 1e-10 ? (demand - unserved) * 100.0 / demand : kNaN;
}

// NaN both when the HUB has no such curve and when the curve has no point at this sample's start
// time.
double hubAcquisition(const ObservatoryContext& context, int h, int r, double start) {
    const CurveRecord* curve = context.valuation.curve(h, ValuationSlots::AverageCost);
    return curve != nullptr ? curveValueAtSample(*curve, r, start) : kNaN;
}

// Lists every HUB, even during an inspection. All values come from the snapshot except the
// acquisition cost, which is looked up in a curve by sample index and start time.
void fillHubsTable(const ObservatoryContext& context, const IntervalSnapshot& s, int r) {
    TableRows rows(7);
    for (int h = 0; h < context.n; ++h) {
        const auto k = static_cast<std::size_t>(h);
        rows.add({QString::number(h + 1), fmt(s.hubGeneration[k]), fmt(s.hubDemand[k]),
                  fmt(s.hubUnserved[k]), fmt(coverage(s.hubDemand[k], s.hubUnserved[k])),
                  fmt(s.hubStoredEnergy[k]), fmt(hubAcquisition(context, h, r, s.startTime()))});
    }
    rows.applyTo(context.hubsTable);
}

// The utilisation in percent, "N/A" without a positive capacity; `unit` follows a number.
QString utilisationText(const LineDirection& d, const QString& unit = QString()) {
    // The utilisation is a fraction, so 0.75 becomes 75. Testing the capacity first keeps a line
    // without capacity from showing a meaningless ratio.
    return d.capacity > 0.0 ? fmt(d.utilisation() * 100.0) + unit : QStringLiteral("N/A");
}

QString directionName(const LineDirection& d) {
    return QStringLiteral("HUB %1 \u2192 HUB %2").arg(d.from + 1).arg(d.to + 1);
}

// Draws one direction of a line; renderLines calls it once for each. The stroke, arrowhead and
// label all carry the line's index, so a double-click on any of them inspects the same line.
void drawDirection(ObservatoryContext& context, const LineDirection& d, int line,
                   bool utilisation) {
    const std::optional<DirectedSegment> segment =
        directedSegment(context.positions[static_cast<std::size_t>(d.from)],
                        context.positions[static_cast<std::size_t>(d.to)], 45.0, 9.0);
    // Only the drawing is skipped here; renderLines has dealt with the table row before this call.
    if (!segment) {
        return;
    }
    // An idle direction keeps a thin stroke in the idle colour, so it can still be pointed at for
    // its tooltip and double-clicked, but it gets no arrowhead or label.
    const bool idle = d.sent < 1e-9;
    const QColor colour = idle ? StatusColours::idle : utilisationColour(d.utilisation());
    QGraphicsLineItem* item = context.scene->addLine(segment->line, QPen(colour, idle ? 1.0 : 3.0));
    setInspectionTarget(item, InspectKinds::Line, line);
    item->setToolTip(directionName(d) + QStringLiteral(" | ") + fmt(d.sent) +
                     QStringLiteral(" kW | Capacity: ") + fmt(d.capacity) +
                     QStringLiteral(" kW | Utilization: ") +
                     utilisationText(d, QStringLiteral("%")));
    // Written as a negation so that a NaN power also stops here: it fails the idle test above, as
    // every comparison with NaN is false.
    if (!(d.sent > 1e-9)) {
        return;
    }
    const QPointF mid = segment->middle();
    setInspectionTarget(addArrowhead(context.scene,
                                     arrowheadPolygon(mid, segment->along, segment->side,
                                                      ArrowheadShape{8.0, 6.0, 5.0}),
                                     colour),
                        InspectKinds::Line, line);
    // The label is moved off the middle along the side vector, so that it does not lie on the
    // stroke.
    const QString label = utilisation ? utilisationText(d, QStringLiteral("%")) : fmt(d.sent);
    setInspectionTarget(addCentredText(context.scene, context.text, label,
                                       mid + 10.0 * segment->side, &context.texts),
                        InspectKinds::Line, line);
}

// Lines table rows and, unless a HUB is inspected, the line directions of the picture.
void renderLines(ObservatoryContext& context, const IntervalSnapshot& s, ObservatoryLayer layer,
                 bool drawPicture) {
    TableRows rows(4);
    const int n = context.n;
    for (std::size_t i = 0; i < context.lines.size(); ++i) {
        const LineRecord& line = context.lines[i];
        // The drawing uses both ends as indices into the HUB positions, so a line with an end
        // outside the HUBs must not get through. A line from a HUB to itself has no direction to
        // show.
        if (!lineWithinHubs(line, n) || line.hubA == line.hubB) {
            continue;
        }
        for (const bool forward : {true, false}) {
            const LineDirection d = lineDirection(line, i, s, forward);
            // The inspection narrows the table only: the picture keeps all lines, while the table
            // shows the two directions of the inspected one. With a HUB inspected, inspectedLine
            // is -1 and all lines are listed.
            if (context.inspectedLine == -1 || context.inspectedLine == static_cast<int>(i)) {
                rows.add({directionName(d), fmt(d.sent), fmt(d.capacity), utilisationText(d)});
            }
            if (drawPicture) {
                drawDirection(context, d, static_cast<int>(i),
                              layer == ObservatoryLayer::TransmissionUtilization);
            }
        }
    }
    rows.applyTo(context.linesTable);
}

// Per HUB the mean end-of-interval state of charge of its batteries, NaN without one.
std::vector<double> meanBatterySoc(const ObservatoryContext& context, int r) {
    std::vector<double> sum(static_cast<std::size_t>(context.n), 0.0);
    std::vector<int> count(static_cast<std::size_t>(context.n), 0);
    for (const FlowTrace& trace : context.traces) {
        // The HUB number is used as an index below, so traces outside the known HUBs are dropped
        // along with those that are not batteries.
        if (trace.kind != EntityKinds::BStorage || trace.hub < 0 || trace.hub >= context.n) {
            continue;
        }
        const double soc = valueAt(trace.endSoc(), r);
        // Batteries without a value at this sample count neither in the sum nor in the divisor:
        // 40, 60 and NaN average to 50.
        if (std::isfinite(soc)) {
            sum[static_cast<std::size_t>(trace.hub)] += soc;
            ++count[static_cast<std::size_t>(trace.hub)];
        }
    }
    for (std::size_t h = 0; h < sum.size(); ++h) {
        sum[h] = count[h] > 0 ? sum[h] / count[h] : kNaN;
    }
    return sum;
}

// The first series of the GSF group whose name begins with "GSF(t)".
const CurveRecord* gridStabilitySeries(const ObservatoryContext& context) {
    for (const CurveRecord& curve : context.gsfSeries) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (curve.name.rfind("GSF(t)", 0) == 0) {
            return &curve;
        }
    }
    return nullptr;
}

// Gives one text per HUB, shown below its disc. The power flow and utilization layers leave them
// empty, because their numbers stand at the lines.
std::vector<QString> layerTexts(const ObservatoryContext& context, const IntervalSnapshot& s, int r,
                                ObservatoryLayer layer) {
    std::vector<QString> texts(static_cast<std::size_t>(context.n));
    switch (layer) {
    case ObservatoryLayer::AcquisitionCost:
        for (int h = 0; h < context.n; ++h) {
            texts[static_cast<std::size_t>(h)] =
                fmt(hubAcquisition(context, h, r, s.startTime())) + QStringLiteral(" EUR/kWh");
        }
        break;
    case ObservatoryLayer::BatterySoc: {
        const std::vector<double> soc = meanBatterySoc(context, r);
        for (std::size_t h = 0; h < texts.size(); ++h) {
            // The unit is added whatever the value, so a HUB without a battery reads "N/A% mean
            // SOC".
            texts[h] = fmt(soc[h]) + QStringLiteral("% mean SOC");
        }
        break;
    }
    case ObservatoryLayer::DemandCoverage:
        for (std::size_t h = 0; h < texts.size(); ++h) {
            texts[h] = fmt(coverage(s.hubDemand[h], s.hubUnserved[h])) + QStringLiteral("% served");
        }
        break;
    case ObservatoryLayer::NetworkStability: {
        const CurveRecord* gsf = gridStabilitySeries(context);
        const QString text =
            QStringLiteral("Grid GSF: ") +
            fmt(gsf != nullptr ? curveValueAtSample(*gsf, r, s.startTime()) : kNaN);
        // The factor belongs to the whole grid, so every HUB shows the same value.
        std::fill(texts.begin(), texts.end(), text);
        break;
    }
    default:
        break;
    }
    return texts;
}

// Runs after renderLines: items added later lie on top, so the filled discs cover any line ends
// beneath them and each name stays readable on its disc.
void drawHubs(ObservatoryContext& context, const IntervalSnapshot& s, int r,
              ObservatoryLayer layer) {
    const std::vector<QString> texts = layerTexts(context, s, r, layer);
    const double radius = kHubDiscDiameter / 2.0;
    for (int h = 0; h < context.n; ++h) {
        const auto k = static_cast<std::size_t>(h);
        const QPointF& p = context.positions[k];
        setInspectionTarget(context.scene->addEllipse(p.x() - radius, p.y() - radius,
                                                      kHubDiscDiameter, kHubDiscDiameter,
                                                      QPen(hubOutlineColour(s.hubUnserved[k]), 3.0),
                                                      QBrush(context.base)),
                            InspectKinds::Hub, h);
        setInspectionTarget(addCentredText(context.scene, context.text,
                                           QStringLiteral("HUB %1").arg(h + 1), p, &context.texts),
                            InspectKinds::Hub, h);
        // The disc has a radius of 40, so an offset of 42 places the layer text just below its
        // edge.
        if (!texts[k].isEmpty()) {
            setInspectionTarget(addHorizontallyCentredText(context.scene, context.text, texts[k],
                                                           p.x(), p.y() + 42.0, &context.texts),
                                InspectKinds::Hub, h);
        }
    }
}

void fillResourcesTable(const ObservatoryContext& context, int r) {
    TableRows rows(5);
    for (const FlowTrace& trace : context.traces) {
        // The range of kinds also protects the index into kTypeNames, and the length test the read
        // of the power. The last condition limits the list to the inspected HUB, or lets all
        // through when there is none.
        if (trace.kind < EntityKinds::Provider || trace.kind > EntityKinds::ExternalProvider ||
            static_cast<std::size_t>(r) >= trace.power.size() ||
            (context.inspectedHub != -1 && context.inspectedHub != trace.hub)) {
            continue;
        }
        // Only a battery with a recorded value shows a state of charge. Other rows get a dash,
        // which keeps "does not apply" apart from the "N/A" of a value that is not finite.
        const bool soc = trace.kind == EntityKinds::BStorage &&
                         static_cast<std::size_t>(r) < trace.endSoc().size();
        rows.add(
            {QString::number(trace.hub + 1),
             QString::fromLatin1(kTypeNames[static_cast<std::size_t>(trace.kind)]),
             QString::fromStdString(trace.name), fmt(trace.power[static_cast<std::size_t>(r)]),
             soc ? fmt(trace.endSoc()[static_cast<std::size_t>(r)]) : QStringLiteral("\u2014")});
    }
    rows.applyTo(context.resourcesTable);
}

void fillStabilityTable(const ObservatoryContext& context, const IntervalSnapshot& s, int r) {
    TableRows rows(2);
    for (const CurveRecord& curve : context.factorSeries) {
        // The series are picked by their names, so renaming one at its source can make its row
        // disappear here. A picked series without a point at this sample keeps its row and shows
        // "N/A".
        if (curve.name.find("[dimensionless]") != std::string::npos) {
            rows.add({QString::fromStdString(curve.name),
                      fmt(curveValueAtSample(curve, r, s.startTime()))});
        }
    }
    for (const CurveRecord& curve : context.gsfSeries) {
        if (curve.name.rfind("GSF(t)", 0) == 0) {
            rows.add({QString::fromStdString(curve.name),
                      fmt(curveValueAtSample(curve, r, s.startTime()))});
        }
    }
    rows.applyTo(context.stabilityTable);
}

} // namespace

// The index is not checked; callers must stay below kObservatoryLayerCount.
QString observatoryLayerText(int layer) {
    return QString::fromLatin1(kLayerTexts[static_cast<std::size_t>(layer)]);
}

QString formatObservatoryValue(double value) {
    if (!std::isfinite(value)) {
        return QStringLiteral("N/A");
    }
    // Rounding residue such as -3e-12 is shown as plain 0, without a stray sign or exponent.
    return numberText(std::fabs(value) < 1e-10 ? 0.0 : value, 7);
}

// A value counts only if the curve's own time at this index equals the start of the interval to
// within 1e-8. A curve with other sampling times therefore gives NaN instead of a value from
// another moment. The negated comparison also rejects a NaN time.
double curveValueAtSample(const CurveRecord& curve, int r, double startTime) {
    const auto k = static_cast<std::size_t>(r);
    if (r < 0 || k >= curve.values.size() || k >= curve.times.size() ||
        !(std::fabs(curve.times[k] - startTime) < 1e-8)) {
        return kNaN;
    }
    return curve.values[k];
}

// Needs the finished widgets and an index within the snapshots, which the slider's range ensures.
// The centre of the visible part is noted before the scene is emptied and restored at the end, so
// playback does not shift the picture under the user.
void renderObservatorySample(ObservatoryContext& context, int r) {
    const QPointF centre = context.view->mapToScene(context.view->viewport()->rect().center());
    // Comes before clear(), which deletes the items of the previous sample.
    context.texts.beginFrame(context.scene);
    context.scene->clear();
    const IntervalSnapshot& s = context.snapshots[static_cast<std::size_t>(r)];
    context.status->setText(QStringLiteral("Recorded time: %1 h | Sample %2 / %3")
                                .arg(fmt(s.startTime()), QString::number(r + 1),
                                     QString::number(context.snapshots.size())));
    const auto layer = static_cast<ObservatoryLayer>(context.layerBox->currentIndex());
    // While a HUB is inspected its drill-down replaces the network picture, so the network
    // is not drawn only to be cleared again.
    const bool network = context.inspectedHub < 0;
    // The tables are filled in both modes; only the picture depends on whether a HUB is inspected.
    fillHubsTable(context, s, r);
    renderLines(context, s, layer, network);
    if (network) {
        drawHubs(context, s, r, layer);
    }
    fillResourcesTable(context, r);
    fillStabilityTable(context, s, r);
    if (!network) {
        hubDetailScene(context.scene, context.inspectedHub, r, s, context.traces.items(),
                       context.lines, context.text, context.base,
                       layer == ObservatoryLayer::AcquisitionCost);
    }
    context.view->centerOn(centre);
}
