/*
 * Lets the user tick curves in a list and draws the ticked ones as stacked plots. The dialog
 * function fills one state object with the catalogue, list, scene and view, and the signal
 * handlers share it by reference. A check change leads to a full rebuild: the ticked item indices
 * are grouped by unit, and each index then fetches its samples from the catalogue.
 */
#include "views/results_graphs_dialog.h"

#include "engine/network_settings.h"
#include "results/curve_model.h"
#include "results/series_catalogue.h"
#include "views/common/ezu_graph_view.h"
#include "views/common/plot_panel.h"

#include <QDialog>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr double kPlotLeft = 90.0;
constexpr double kPlotWidth = 760.0;
constexpr double kPlotHeight = 300.0;
constexpr double kPlotTopOffset = 40.0;
// Of these 440 units, 40 lie above the plot and 300 are the plot itself, which leaves 100 beneath
// it; legend rows are added separately.
constexpr double kGroupHeight = 440.0;
constexpr double kSceneWidth = 940.0;
constexpr double kSceneMinimumHeight = 450.0;

void setAllChecked(ResultsGraphsState& state, Qt::CheckState check) {
    // One redraw for the whole change, not one per item.
    const bool blocked = state.list->blockSignals(true);
    for (int i = 0; i < state.list->count(); ++i) {
        state.list->item(i)->setCheckState(check);
    }
    // The itemChanged handler is silent while the list's signals are blocked, so the redraw has to
    // be called directly.
    drawSelectedCurves(state);
    // Puts back the earlier blocking state rather than false, so a block set by a caller would
    // survive.
    state.list->blockSignals(blocked);
}

// The catalogue must hold at least one curve, because item(0) is ticked at the end;
// resultsGraphsDialog returns before this call when there is none.
QListWidget* makeCurveList(const SharedCurveList& catalogue) {
    auto* list = new QListWidget;
    list->setMaximumHeight(170);
    for (const CurveRecord& curve : catalogue) {
        auto* item = new QListWidgetItem(QString::fromStdString(curve.name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    list->item(0)->setCheckState(Qt::Checked);
    return list;
}

} // namespace

// "Power [kW]" has its last brackets at 6 and 9, so mid(6, 4) gives "[kW]" with both brackets
// kept. In "A [x] [kW" the last "[" comes after the last "]", so the whole text is the key.
QString unitGroupKey(const QString& text) {
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    const qsizetype open = text.lastIndexOf(QLatin1Char('['));
    if (close >= 0 && open >= 0 && open < close) {
        return text.mid(open, close - open + 1);
    }
    return text;
}

void drawSelectedCurves(ResultsGraphsState& state) {
    state.view->clearCurves();
    state.scene->clear();

    // The key order decides how the plots are stacked: "[%]" comes above "[kW]" wherever their
    // curves stand in the list. Within a group the indices stay in list order.
    std::map<QString, std::vector<int>> groups; // ordered by UTF-16 code units
    for (int i = 0; i < state.list->count(); ++i) {
        const QListWidgetItem* item = state.list->item(i);
        if (item->checkState() == Qt::Checked) {
            groups[unitGroupKey(item->text())].push_back(i);
        }
    }
    // The lower bound keeps the time span above zero even for a duration of 0.
    const double timeSpan = std::max(ezuSimulationSettings().duration, 1e-12);
    const QPalette palette = state.dialog->palette();
    double y0 = 0.0;
    for (const auto& [key, members] : groups) {
        double lo = 0.0;
        double hi = 0.0;
        std::vector<CurveSamples> samples;
        for (int i : members) {
            // One curve's values held at a time: the items read them again as they draw.
            samples.push_back(curveSamples(state.catalogue, static_cast<std::size_t>(i)));
            // The range must be taken before letGo gives up the values. All members widen the same
            // lo and hi, so the curves of a plot share one value axis.
            widenValueRange(lo, hi, samples.back());
            samples.back().letGo();
        }
        niceAxisRange(lo, hi);
        const PlotMapping mapping{QRectF(kPlotLeft, y0 + kPlotTopOffset, kPlotWidth, kPlotHeight),
                                  timeSpan, lo, hi};
        PlotPanel panel(state.scene, state.view, PlotPanelStyle{}, mapping, palette);
        panel.drawFrame(QStringLiteral("Selected curves \u2014 %1").arg(key));
        // samples was filled in the order of members, so position k means the same curve in both.
        for (std::size_t k = 0; k < members.size(); ++k) {
            panel.drawCurve(samples[k], state.list->item(members[k])->text(),
                            drawingForTemporalType(samples[k].temporalType));
        }
        y0 += kGroupHeight + kLegendRowHeight * static_cast<double>(members.size());
    }
    // With nothing ticked y0 is still 0, and the empty scene gets the minimum height of 450.
    const QRectF minimum(0.0, 0.0, kSceneWidth, std::max(y0, kSceneMinimumHeight));
    state.scene->setSceneRect(
        minimum.united(state.scene->itemsBoundingRect().adjusted(-8, -8, 8, 8)));
    // Every redraw drops the current zoom, since the number and height of the plots may have
    // changed.
    state.view->resetTransform();
}

void resultsGraphsDialog(QWidget* parent, int kind, bool economics) {
    // Declared before the dialog and so destroyed after it; the handlers below hold references to
    // this object while exec() runs.
    ResultsGraphsState state;
    state.catalogue = buildSeriesCatalogue(kind, economics);
    if (state.catalogue.empty()) {
        QMessageBox::information(
            parent, QStringLiteral("Graphs"),
            QStringLiteral("No curves available. Complete a simulation first."));
        return;
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Results graphs \u2014 multiple selection"));
    dialog.resize(1100, 750);
    auto* layout = new QVBoxLayout(&dialog);
    state.dialog = &dialog;
    state.list = makeCurveList(state.catalogue);
    layout->addWidget(state.list);

    auto* buttons = new QHBoxLayout;
    auto* selectAll = new QPushButton(QStringLiteral("Select All"));
    auto* deselectAll = new QPushButton(QStringLiteral("Deselect All"));
    buttons->addWidget(selectAll);
    buttons->addWidget(deselectAll);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral(
        "Ctrl+wheel: zoom | Drag: pan | Hover: interval / sample values | Click legend: toggle | "
        "Right-click: fit / export PNG")));

    state.scene = new QGraphicsScene(&dialog);
    state.view = new EzuGraphView(state.scene);
    layout->addWidget(state.view);

    // Connected only once the list is filled and the scene and view exist, so the first ticks set
    // in makeCurveList cause no redraw. The first drawing is therefore an explicit call below.
    QObject::connect(state.list, &QListWidget::itemChanged, &dialog,
                     [&state] { drawSelectedCurves(state); });
    QObject::connect(selectAll, &QPushButton::clicked, &dialog,
                     [&state] { setAllChecked(state, Qt::Checked); });
    QObject::connect(deselectAll, &QPushButton::clicked, &dialog,
                     [&state] { setAllChecked(state, Qt::Unchecked); });

    drawSelectedCurves(state);
    dialog.exec();
}
