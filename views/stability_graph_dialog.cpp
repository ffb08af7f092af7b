/*
 * Draws the ticked stability groups below one another on a single scene, each with a title, a
 * panel for its factors and a panel for its powers. A running y coordinate passes through the
 * groups and panels, and each drawn part moves it down. The dialog owns the state that the buttons
 * work on: group boxes, chosen directions, scene and view. Ticking a group box draws nothing by
 * itself; a button handler calls the redraw.
 */
#include "views/stability_graph_dialog.h"

#include "engine/network_settings.h"
#include "engine/run_status.h"
#include "results/curve_model.h"
#include "results/stability_factors.h"
#include "views/common/ezu_graph_view.h"
#include "views/common/graph_style.h"
#include "views/common/plot_panel.h"
#include "views/stability_heatmap.h"
#include "views/tlsf_line_selection_dialog.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr double kPanelLeft = 90.0;
constexpr double kPanelWidth = 760.0;
constexpr double kPanelHeight = 260.0;
constexpr double kPanelTitleHeight = 35.0;
// Counted from the top of the plot area, so a panel takes 35 + 350 = 385 units plus its legend
// rows.
constexpr double kPanelHeightWithLegend = 350.0;
constexpr double kGroupTitleHeight = 32.0;
constexpr double kSceneWidth = 960.0;
constexpr double kSceneMinimumHeight = 400.0;

// Indexed by group number, so the order must match the numbering that stabilityGroupCurves uses.
const char* const kGroupTitles[kStabilityGroupCount] = {
    "SSF / Total Sinker Power",
    "Directional TLSF / Inter-HUB forward and reverse transfers",
    "PSF / Provider availability and Consumer demand",
    "GSF / SSF, directional TLSFs, PSF",
};

// The offsets ending in Below run from 263 to 330, between the plot height of 260 and the 350
// units that drawPanel reserves.
PlotPanelStyle stabilityPanelStyle() {
    PlotPanelStyle style;
    style.titleAbove = kPanelTitleHeight;
    style.valueLabelsFromTop = false;
    style.valueLabelX = 5.0;
    style.timeDivisions = 6;
    style.timeLabelBelow = 263.0;
    style.timeCaptionBelow = 290.0;
    style.legendLineBelow = 330.0;
    style.legendTextBelow = 317.0;
    style.curveWidth = 2.2;
    return style;
}

// The unit text in the name alone decides the panel: a series without it is drawn under the kW
// heading.
bool isFactorSeries(const QString& name) {
    return name.contains(QStringLiteral("[dimensionless]"));
}

void drawBandLimit(PlotPanel& panel, QGraphicsScene* scene, double value, const QColor& colour,
                   const QString& label) {
    const PlotMapping& m = panel.mapping();
    // The panel's own mapping turns the value into a scene coordinate, so the line fits whatever
    // range the axis was given.
    const double y = m.y(value);
    scene->addLine(m.area.left(), y, m.area.right(), y, QPen(colour, 1.5, Qt::DashLine));
    panel.addText(label, m.area.right() + 5.0, y - 12.0, colour);
}

// One panel of a group; returns the y below it, or `y` when it holds no series.
double drawPanel(StabilityGraphState& state, const SharedCurveList& curves,
                 const std::vector<std::size_t>& members, bool factor, double y) {
    // An unchanged y means that a missing panel leaves no gap before the next one.
    if (members.empty()) {
        return y;
    }
    double lo = 0.0;
    // A factor range starts as 0 to 1, so the limits 0.75 and 2/3 have a place on the axis even if
    // every recorded factor is as low as 0.2.
    double hi = factor ? 1.0 : 0.0;
    std::vector<CurveSamples> samples;
    for (std::size_t i : members) {
        samples.push_back(curveSamples(curves, i));
        widenValueRange(lo, hi, samples.back());
    }
    // Has to follow the loop, as the mapping needs the final range over all members.
    niceAxisRange(lo, hi);
    const double timeSpan = std::max(ezuSimulationSettings().duration, 1e-12);
    const double top = y + kPanelTitleHeight;
    const PlotMapping mapping{QRectF(kPanelLeft, top, kPanelWidth, kPanelHeight), timeSpan, lo, hi};
    PlotPanel panel(state.scene, state.view, stabilityPanelStyle(), mapping,
                    state.dialog->palette());
    panel.drawFrame(factor ? QStringLiteral("Stability factor [dimensionless]")
                           : QStringLiteral("Power [kW]"));
    if (factor) {
        drawBandLimit(panel, state.scene, 0.75, BandColours::warningLimit, QStringLiteral("0.75"));
        drawBandLimit(panel, state.scene, 2.0 / 3.0, BandColours::criticalLimit,
                      QStringLiteral("2/3"));
    }
    for (const CurveSamples& curve : samples) {
        panel.drawCurve(curve, curveNameText(curve), CurveDrawing::StepSegments);
    }
    // With two series and y = 32 the plot starts at 67, and the next part starts at 417 plus two
    // legend rows.
    return top + kPanelHeightWithLegend + kLegendRowHeight * static_cast<double>(samples.size());
}

} // namespace

void drawStabilityGraphs(StabilityGraphState& state) {
    // The view lets go of its curves first, because clearing the scene deletes the items in it.
    state.view->clearCurves();
    state.scene->clear();
    const QColor text = state.dialog->palette().color(QPalette::Text);
    double y = 0.0;
    for (int g = 0; g < kStabilityGroupCount; ++g) {
        if (!state.groupBoxes[g]->isChecked()) {
            continue;
        }
        const SharedCurveList curves = stabilityGroupCurves(g);
        // Skipped before the title is added, so a group with nothing to show takes up no height.
        if (curves.empty() ||
            (g == StabilityGroups::Transmission && state.selectedDirections.isEmpty())) {
            continue;
        }
        QGraphicsTextItem* title = state.scene->addText(state.groupTitles[g]);
        title->setDefaultTextColor(text);
        title->setPos(20.0, y);
        y += kGroupTitleHeight;
        std::vector<std::size_t> factors;
        std::vector<std::size_t> powers;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const QString name = QString::fromStdString(curves[i].name);
            const QString key = tlsfDirectionKey(name);
            // Names outside the directional series give an empty key and always pass. The test
            // runs for every group, so directional series in a mixed group follow the same
            // selection.
            if (!key.isEmpty() && !state.selectedDirections.contains(key)) {
                continue;
            }
            (isFactorSeries(name) ? factors : powers).push_back(i);
        }
        // The factor panel comes first, and the y it returns is where the power panel starts.
        y = drawPanel(state, curves, factors, true, y);
        y = drawPanel(state, curves, powers, false, y);
    }
    // Each drawn title adds 32, so y is exactly 0 only if no group was drawn. That includes ticked
    // groups that were skipped for lack of series or directions.
    if (y == 0.0) {
        QGraphicsTextItem* hint =
            state.scene->addText(QStringLiteral("Select at least one stability graph group."));
        hint->setDefaultTextColor(text);
        hint->setPos(20.0, 20.0);
    }
    // The rectangle covers at least the minimum size and grows with the items, such as limit
    // labels to the right of a plot, plus a margin of 8.
    const QRectF minimum(0.0, 0.0, kSceneWidth, std::max(y, kSceneMinimumHeight));
    state.scene->setSceneRect(
        minimum.united(state.scene->itemsBoundingRect().adjusted(-8, -8, 8, 8)));
}

void stabilityGraphDialog(QWidget* parent) {
    if (!ezuResultsAvailable()) {
        QMessageBox::information(parent, QStringLiteral("Stability"),
                                 QStringLiteral("Run a completed simulation first."));
        return;
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Stability / Graph Selection"));
    dialog.resize(withinSmallestScreen({1100, 780}));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Stability analysis"));
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setWordWrap(true);
    layout->addWidget(title);

    StabilityGraphState state;
    state.dialog = &dialog;
    auto* groupBox = new QGroupBox(QStringLiteral("Graph groups"));
    auto* grid = new QGridLayout(groupBox);
    for (int g = 0; g < kStabilityGroupCount; ++g) {
        state.groupTitles << QString::fromUtf8(kGroupTitles[g]);
        state.groupBoxes[g] = new QCheckBox(state.groupTitles[g]);
        state.groupBoxes[g]->setChecked(true);
        // Two columns: group 3 lands in row 1, column 1.
        grid->addWidget(state.groupBoxes[g], g / 2, g % 2);
    }
    layout->addWidget(groupBox);

    auto* row = new QHBoxLayout;
    // The handlers below find their buttons by position in this list, so a change of order here
    // must be repeated there.
    const QStringList buttonTexts = {"Select All", "Deselect All", "Show selected graphs",
                                     "Select TLSF directions...", "Heatmap..."};
    std::vector<QPushButton*> buttons;
    for (const QString& text : buttonTexts) {
        buttons.push_back(new QPushButton(text));
        row->addWidget(buttons.back());
    }
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral(
        "Ctrl+wheel: zoom | Drag: pan | Hover: sample values | Click legend: toggle | "
        "Right-click: fit / export PNG")));
    state.scene = new QGraphicsScene(&dialog);
    state.view = new EzuGraphView(state.scene);
    layout->addWidget(state.view, 1);

    const QStringList directions = tlsfDirections();
    // One direction starts selected; with none, the Transmission group would be skipped in the
    // first drawing.
    if (!directions.isEmpty()) {
        state.selectedDirections.insert(directions.constFirst());
    }
    // The boxes have no handler of their own, so changing all of them still costs a single redraw.
    const auto checkAll = [&state](bool checked) {
        for (QCheckBox* box : state.groupBoxes) {
            box->setChecked(checked);
        }
        drawStabilityGraphs(state);
    };
    QObject::connect(buttons[0], &QPushButton::clicked, &dialog, [checkAll] { checkAll(true); });
    QObject::connect(buttons[1], &QPushButton::clicked, &dialog, [checkAll] { checkAll(false); });
    QObject::connect(buttons[2], &QPushButton::clicked, &dialog,
                     [&state] { drawStabilityGraphs(state); });
    // The list of directions is captured as a copy, while the selection is edited in the shared
    // state. A cancelled dialog returns false and leaves both the selection and the drawing as
    // they were.
    QObject::connect(buttons[3], &QPushButton::clicked, &dialog, [&state, &dialog, directions] {
        if (tlsfLineSelectionDialog(&dialog, directions, state.selectedDirections)) {
            drawStabilityGraphs(state);
        }
    });
    // Reads the boxes as they are now, so a group ticked since the last redraw already counts.
    QObject::connect(buttons[4], &QPushButton::clicked, &dialog, [&state, &dialog] {
        openHeatmapFromSelection(state.groupBoxes, state.selectedDirections, &dialog);
    });

    drawStabilityGraphs(state);
    dialog.exec();
}
