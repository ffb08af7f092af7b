#pragma once

// The topology inspection: a read-only modal window that draws the configured network either
// as the inter-HUB overview (HUB discs on a ring, lines as orthogonal paths) or as the
// subnetwork of one HUB (a box, a vertical bus and one card per resource). A double-click on a
// HUB drills down; POP, or a double-click on empty background, returns. It reads the
// configuration through the engine's getters and changes nothing.

#include "widgets/theme.h"

#include <QGraphicsScene>

#include <functional>
#include <memory>

class QDialog;
class QPushButton;
class QWidget;
class TopView;

// The scene of the inspection: a double-click on an item carrying a HUB index (item data key 0)
// reports that HUB; one where no item lies reports the background.
class TopScene : public QGraphicsScene {
public:
    TopScene();
    ~TopScene() override;

    std::function<void(int hub)> hubDoubleClicked;
    std::function<void()> backgroundDoubleClicked;

protected:
    void helpEvent(QGraphicsSceneHelpEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
};

// What both scene builders need; lives as long as the dialog.
struct TopologyInspectionContext {
    TopScene* scene = nullptr;
    QDialog* dialog = nullptr; // its title names the picture
    QPushButton* popButton = nullptr;
    ThemeColours colours; // as the main window's theme was when the dialog opened
    TopView* view = nullptr;
};

// Rebuilds the scene as the inter-HUB overview; POP disabled.
void showInterHubOverview(TopologyInspectionContext& context);
// Rebuilds the scene as the subnetwork of the 0-based HUB; POP enabled.
void showHubSubnetwork(TopologyInspectionContext& context, int hub);

// The built dialog showing the overview, not yet run. The scene outlives the dialog's view.
struct TopologyInspection {
    std::unique_ptr<TopScene> scene;
    std::unique_ptr<QDialog> dialog;
    TopologyInspectionContext context;
};

std::unique_ptr<TopologyInspection> createTopologyInspection(QWidget* parent, bool dark);

// The tooltip of a HUB in the overview, from the configuration.
QString hubOverviewToolTip(int hub);
