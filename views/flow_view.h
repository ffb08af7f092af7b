#pragma once

// The dynamic flow view: a modal dialog that plays a completed run back interval by interval
// as a picture of the network. The power variant draws each line direction coloured and sized
// by how much of its capacity it uses and each HUB red when demand went unserved; the economic
// variant colours each HUB from green to red by one acquisition-cost metric against the other
// HUBs of the same interval. A double-click on a HUB shows its drill-down for the same
// interval (PUSH), one on empty background returns (POP).

#include "engine/configuration.h"
#include "results/result_access.h"
#include "views/common/hub_valuation_curves.h"
#include "views/common/scene_text.h"

#include <QColor>
#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

class EzuFlowGraphicsView;
class PlaybackController;
class QComboBox;
class QDialog;
class QGraphicsScene;
class QLabel;
class QSlider;
class QWidget;

// Economic metrics by metric box index: combo text, curve slot and unit.
struct FlowMetric {
    const char* text;
    int slot;
    const char* unit;
};
const FlowMetric& flowMetric(int index);

// What drawFlowFrame and selectFlowHub work on; lives as long as the dialog.
struct FlowViewContext {
    EzuFlowGraphicsView* view = nullptr;
    QGraphicsScene* scene = nullptr;
    std::vector<IntervalSnapshot> snapshots; // fetched when the dialog opens
    QLabel* status = nullptr;
    int selectedHub = -1; // −1: the network overview
    // Fetched on the first drill-down: users who never drill down never pay for them.
    std::optional<FlowTraceList> traces;
    std::vector<LineRecord> lines;
    QColor text;
    QColor base;
    bool economic = false;
    QComboBox* metricBox = nullptr; // economic variant only
    HubValuationCurves valuation;   // economic variant only
    int n = 0;
    std::vector<QPointF> positions;
    QComboBox* scopeBox = nullptr;
    QSlider* slider = nullptr;
    SceneTextReuse texts; // the overview's texts, kept from frame to frame
};

// Clears the scene and draws frame `row` (an index into the snapshots), keeping zoom and centre.
void drawFlowFrame(FlowViewContext& context, int row);

// The overview for −1, the detail of HUB 0 .. n − 1, nothing for any other value; redraws the
// current frame and refits the view.
void selectFlowHub(FlowViewContext& context, int hub);

// A built dialog showing frame 0, not yet run.
struct FlowViewDialog {
    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<QDialog> dialog;
    FlowViewContext context;
    PlaybackController* playback = nullptr; // owned by the dialog
};

// Null, after telling the user, when no completed run is recorded.
std::unique_ptr<FlowViewDialog> createFlowView(QWidget* parent, bool economic);

// View > Dynamic Power Flow... (economic false) and Dynamic Economic Flow... (true).
void ezuFlowView(QWidget* parent, bool economic);
