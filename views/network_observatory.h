#pragma once

// The network observatory: a modal dialog that shows one recorded interval of a completed run
// at a time, a network picture under one of six layers beside four tables, with a slider and
// playback. A double-click on a HUB inspects it (its drill-down scene, only its resources
// listed), one on a line inspects that line (only its two directions listed), one on empty
// background returns to the overview.

#include "views/common/ezu_flow_graphics_view.h"
#include "views/observatory_rendering.h"

#include <functional>
#include <memory>

class PlaybackController;
class QDialog;
class QLabel;
class QSlider;
class QTabWidget;
class QWidget;

// The observatory's view: a left double-click on an item carrying an inspection target (item
// data keys 0 and 1) asks to inspect it; anything else is the flow view's handling, so a
// double-click on empty background asks for the return.
class EzuObservatoryView : public EzuFlowGraphicsView {
public:
    explicit EzuObservatoryView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~EzuObservatoryView() override;

    std::function<void(int kind, int index)> inspectRequested;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

inline constexpr const char* kObservatoryHint =
    "Double-click a HUB or line to inspect it; double-click blank area to return.";

// A built dialog showing its first sample, not yet run.
struct ObservatoryDialog {
    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<QDialog> dialog;
    ObservatoryContext context;
    QLabel* hint = nullptr;
    QTabWidget* tabs = nullptr;
    QSlider* slider = nullptr;
    PlaybackController* playback = nullptr; // owned by the dialog

    ~ObservatoryDialog();
};

// Starts inspecting a HUB (kind 0) or a line (kind 1); ignored while a HUB is inspected.
void inspectObservatoryItem(ObservatoryDialog& observatory, int kind, int index);
// Ends any inspection.
void returnToOverview(ObservatoryDialog& observatory);

// Null, after telling the user, when no completed run is recorded. The initial sample is
// limited to the recorded samples.
std::unique_ptr<ObservatoryDialog> createObservatory(QWidget* parent, int initialSample);

// View > Dynamic Network Observatory....
void ezuObservatory(QWidget* parent, int initialSample);
