#pragma once

// The stability heatmap: one row of 120 time bins per chosen factor, each bin coloured by the
// lowest factor recorded in its time slice against a warning and a critical threshold. The
// bins are computed once when the dialog opens; a threshold edit only recolours them.

#include "views/common/curve_samples.h"

#include <QColor>
#include <QSet>
#include <QString>

#include <array>
#include <vector>

class EzuGraphView;
class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QLabel;
class QWidget;

inline constexpr int kHeatmapBinCount = 120;

struct HeatmapRow {
    QString label;                    // the factor series' name
    std::vector<CurveSamples> curves; // that feed the row
};

struct HeatmapBin {
    double minimum = INFINITY;
    int count = 0; // samples with a finite time ≥ 0 and a finite value
};

struct HeatmapBins {
    double timeSpan = 1.0; // A: the largest finite sample time, 1 when that is not above 0
    std::vector<std::array<HeatmapBin, kHeatmapBinCount>> rows;
};

HeatmapBins computeHeatmapBins(const std::vector<HeatmapRow>& rows);

// The colour of a bin against the thresholds.
QColor heatmapBinColour(const HeatmapBin& bin, double warning, double critical);

struct HeatmapState {
    EzuGraphView* view = nullptr;
    QGraphicsScene* scene = nullptr;
    QDoubleSpinBox* criticalBox = nullptr;
    QDoubleSpinBox* warningBox = nullptr;
    QLabel* message = nullptr;
    QComboBox* metricBox = nullptr;
    std::vector<HeatmapRow> rows;
    QDialog* dialog = nullptr;
    HeatmapBins bins;
    std::vector<QGraphicsRectItem*> binItems; // row by row; empty while the scene is empty
};

// Collects the factor rows of the ticked groups and the selected directions and opens the
// heatmap, or says that nothing is selected.
void openHeatmapFromSelection(const std::array<QCheckBox*, 4>& groupBoxes,
                              const QSet<QString>& selectedDirections, QDialog* dialog);

// Builds and runs the modal heatmap dialog.
void heatmapDialog(QWidget* parent, std::vector<HeatmapRow> rows);

// Shows the heatmap at the current thresholds, or the threshold message and an empty scene.
void refreshHeatmap(HeatmapState& state);
