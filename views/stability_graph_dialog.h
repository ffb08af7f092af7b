#pragma once

// The stability graphs: for each chosen group (SSF, directional TLSF, PSF, GSF) a factor
// panel with the band limits 0.75 and 2/3 and a power panel, on one graph view; TLSF series
// are shown for the selected line directions only. The heatmap opens from the same choice.

#include "views/stability_curves.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

class EzuGraphView;
class QCheckBox;
class QDialog;
class QGraphicsScene;
class QWidget;

struct StabilityGraphState {
    EzuGraphView* view = nullptr;
    QGraphicsScene* scene = nullptr;
    QDialog* dialog = nullptr;
    std::array<QCheckBox*, kStabilityGroupCount> groupBoxes{};
    QSet<QString> selectedDirections;
    QStringList groupTitles;
};

// Builds and runs the modal dialog; refuses without results.
void stabilityGraphDialog(QWidget* parent);

// Rebuilds the scene from the checked groups and the selected directions; keeps the zoom.
void drawStabilityGraphs(StabilityGraphState& state);
