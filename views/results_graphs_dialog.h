#pragma once

// The results graphs dialog: the curves of one graph group as a checkable list above one graph
// view; the checked curves are drawn grouped by unit, one plot per unit, stacked on one scene.

#include "views/common/curve_samples.h"

#include <QString>

class EzuGraphView;
class QDialog;
class QGraphicsScene;
class QListWidget;
class QWidget;

struct ResultsGraphsState {
    EzuGraphView* view = nullptr;
    QGraphicsScene* scene = nullptr;
    QListWidget* list = nullptr; // item i stands for catalogue entry i
    QDialog* dialog = nullptr;
    SharedCurveList catalogue;
};

// Builds and runs the modal dialog for a graph group (PowerReportKind numbering) of the power
// or the economics family.
void resultsGraphsDialog(QWidget* parent, int kind, bool economics);

// Rebuilds the scene from the checked list items.
void drawSelectedCurves(ResultsGraphsState& state);

// The plot a curve goes to: its last bracketed part ("[kW]") when a "[" stands before its last
// "]", otherwise the whole text.
QString unitGroupKey(const QString& text);
