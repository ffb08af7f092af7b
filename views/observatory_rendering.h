#pragma once

// One recorded interval ("sample") of the network observatory: the status line, the four
// tables (HUBs, Lines, Resources, Stability) and the network picture under the selected layer,
// or, while a HUB is inspected, that HUB's drill-down scene. Every number of the observatory
// takes the same form, formatObservatoryValue.

#include "engine/configuration.h"
#include "results/curve_model.h"
#include "results/result_access.h"
#include "views/common/hub_valuation_curves.h"
#include "views/common/scene_text.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <vector>

class EzuFlowGraphicsView;
class QComboBox;
class QGraphicsScene;
class QLabel;
class QTableWidget;

enum class ObservatoryLayer {
    PowerFlow = 0,
    AcquisitionCost = 1,
    BatterySoc = 2,
    TransmissionUtilization = 3,
    DemandCoverage = 4,
    NetworkStability = 5,
};

// The layer box texts, by layer index.
QString observatoryLayerText(int layer);
inline constexpr int kObservatoryLayerCount = 6;

// What the rendering reads; built by the observatory and living as long as its dialog.
struct ObservatoryContext {
    std::vector<IntervalSnapshot> snapshots;
    EzuFlowGraphicsView* view = nullptr;
    QGraphicsScene* scene = nullptr;
    QTableWidget* hubsTable = nullptr;
    QTableWidget* linesTable = nullptr;
    QTableWidget* resourcesTable = nullptr;
    QTableWidget* stabilityTable = nullptr;
    QLabel* status = nullptr;
    int n = 0;
    HubValuationCurves valuation;
    std::vector<LineRecord> lines;
    int inspectedLine = -1;
    std::vector<QPointF> positions;
    QComboBox* layerBox = nullptr;
    QColor text;
    FlowTraceList traces;
    CurveList gsfSeries; // the GSF group
    int inspectedHub = -1;
    QColor base;
    CurveList factorSeries; // the SSF, TLSF and PSF groups
    SceneTextReuse texts;   // the network picture's texts, kept from sample to sample
};

// "N/A" when not finite; a magnitude below 1e-10 as 0; otherwise 'g' with 7 digits.
QString formatObservatoryValue(double value);

// The curve's value r when it has one and its time r lies within 1e-8 of `startTime`, else NaN.
double curveValueAtSample(const CurveRecord& curve, int r, double startTime);

// Rebuilds tables, status line and scene for sample r, keeping zoom and centre. Table items
// are reused while a table keeps its row count.
void renderObservatorySample(ObservatoryContext& context, int r);
