/*
 * Fills the global HUB, line and external provider records, opens the inspection dialog on them
 * and checks the items drawn in its scene, along with tooltips, double clicks and the menu entry.
 * The records are set up before open(), and everything else is reached through the object it
 * returns. The overview and the subnetworks share one scene whose items are replaced on every
 * change of level, so items have to be looked up again after navigating. Many checks pick items by
 * index and so also fix the order in which they are drawn.
 */
#include "views/topology_inspection.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "network_test_support.h"
#include "support/network_builder.h"
#include "views/common/item_data_keys.h"
#include "views/common/top_view.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// A line path yields four points: its start, the two ends of its middle leg, and its end. Index 1
// is therefore the first bend, which several tests use as a spot on the line.
QList<QPointF> pathPoints(const QGraphicsPathItem* item) {
    QList<QPointF> points;
    const QPainterPath path = item->path();
    for (int i = 0; i < path.elementCount(); ++i) {
        points << QPointF(path.elementAt(i));
    }
    return points;
}

class TopologyInspectionTest : public GuiFixture {
protected:
    // The caller keeps the result for the whole test, since dialog, view and scene are all reached
    // through it.
    std::unique_ptr<TopologyInspection> open(bool dark = false) {
        auto inspection = createTopologyInspection(nullptr, dark);
        showAndSettle(inspection->dialog.get());
        return inspection;
    }

    static QGraphicsScene* sceneOf(const TopologyInspection& inspection) {
        return inspection.context.scene;
    }
};

TEST_F(TopologyInspectionTest, OneHubLiesOnTheRingOfRadius120) {
    installEmptyHubs(1);
    auto inspection = open();
    const auto discs = itemsOf<QGraphicsEllipseItem>(sceneOf(*inspection));
    ASSERT_EQ(discs.size(), 1u);
    // A disc 58 wide around (120, 0): its left edge is 120 - 29 = 91 and its top 0 - 29 = -29.
    EXPECT_EQ(discs[0]->rect(), QRectF(91, -29, 58, 58));
    EXPECT_EQ(discs[0]->brush().color().name(), "#f8fafc"); // panel
    EXPECT_EQ(discs[0]->pen().color().name(), "#007e9e");   // accent
    EXPECT_EQ(discs[0]->pen().widthF(), 2.0);
    const auto labels = itemsOf<QGraphicsTextItem>(sceneOf(*inspection));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->toPlainText(), "HUB 1");
    EXPECT_EQ(labels[0]->defaultTextColor().name(), "#183247");
    // The label is centred by its bounding rectangle, so the check does not depend on the width of
    // the font.
    EXPECT_EQ(labels[0]->sceneBoundingRect().center(), QPointF(120, 0));
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - Inter-HUB overview");
    EXPECT_FALSE(inspection->context.popButton->isEnabled());
    EXPECT_EQ(inspection->context.view->backgroundBrush().color().name(), "#e5edf4");
    // The view's scene rectangle is the items' bounding rectangle and 30 around it.
    EXPECT_EQ(inspection->context.view->sceneRect(),
              sceneOf(*inspection)->itemsBoundingRect().adjusted(-30, -30, 30, 30));
}

TEST_F(TopologyInspectionTest, ThirtyTwoHubsLieOnTheRingOfRadius896InDarkColours) {
    installEmptyHubs(32);
    auto inspection = open(true);
    const auto discs = itemsOf<QGraphicsEllipseItem>(sceneOf(*inspection));
    ASSERT_EQ(discs.size(), 32u);
    // 896 is 28 for each of the 32 HUBs. Small networks do not shrink in proportion: four HUBs
    // would give 112, yet the tests below still find them at 120.
    EXPECT_EQ(discs[0]->rect().center(), QPointF(896, 0));
    EXPECT_EQ(discs[0]->brush().color().name(), "#202d3d");
    EXPECT_EQ(inspection->context.view->backgroundBrush().color().name(), "#141c28");
    for (int h = 0; h < 32; ++h) {
        // Disc and label both carry the HUB's index, so a double click on either one leads to the
        // same subnetwork.
        const auto targets = itemsWithData(sceneOf(*inspection), ItemDataKeys::TopologyHub, h);
        ASSERT_EQ(targets.size(), 2u) << h; // disc and label
        EXPECT_EQ(targets[0]->toolTip(), targets[1]->toolTip());
    }
}

TEST_F(TopologyInspectionTest, HubToolTipCountsResourcesAndNamesTheExternalProvider) {
    installEmptyHubs(2);
    g_hubs[0].providers = {resource("P1", 10), resource("P2", 10)};
    g_hubs[0].bStorage = {resource("B1", 10)};
    g_hubs[1].sinkers = {resource("S1", 5)};
    g_externalProviders[1].enabled = true;
    auto inspection = open();
    // The index passed in counts from 0, the name shown from 1. External Provider follows the
    // enabled flag of the record with the same index, whatever the resource lists hold.
    EXPECT_EQ(hubOverviewToolTip(0), "HUB 1\nProviders: 2\nConsumers: 0\nBatteries: 1\nSinkers: "
                                     "0\nExternal Provider: Disabled");
    EXPECT_EQ(hubOverviewToolTip(1), "HUB 2\nProviders: 0\nConsumers: 0\nBatteries: 0\nSinkers: "
                                     "1\nExternal Provider: Enabled");
    const auto discs = itemsOf<QGraphicsEllipseItem>(sceneOf(*inspection));
    EXPECT_EQ(discs[1]->toolTip(), hubOverviewToolTip(1));
}

TEST_F(TopologyInspectionTest, LinesAreOrthogonalPathsBeneathTheHubs) {
    installEmptyHubs(2);
    addLine(0, 1, 1500, 0.95, 12.5);
    // Set after addLine so that the two directions differ. The tooltip below shows 0.123457, which
    // is six significant digits, while 1500 stays as it is.
    g_lines[0].capacityBA = 0.123456789;
    addLine(1, 0, 10, 1, 1); // B before A: the leg moves the other way
    addLine(0, 2, 10, 1, 1); // names a HUB that does not exist
    addLine(-1, 1, 10, 1, 1);
    auto inspection = open();
    const auto paths = itemsOf<QGraphicsPathItem>(sceneOf(*inspection));
    // Four records give two paths: with two HUBs the valid indices are 0 and 1, so the lines
    // naming 2 and -1 are left out.
    ASSERT_EQ(paths.size(), 2u);
    // HUB 1 at (120, 0), HUB 2 at (120 cos π', 120 sin π'): 240 apart, the leg in the middle.
    const QPointF a(120, 0);
    // The full turn is a rounded 2π, so b.y() is about 1e-8 and not exactly 0. The expected points
    // are computed from it instead of being written as round numbers.
    const QPointF b(120 * std::cos(6.283185307 / 2), 120 * std::sin(6.283185307 / 2));
    const double mid = (a.x() + b.x()) / 2;
    // Two lines between the same pair of HUBs would cover each other, so their legs are moved 7 to
    // either side of the middle. Here mid is 0, which puts the legs at x = -7 and x = 7. The shift
    // goes by the order of the lines: the second one starts at b and still gets +7.
    EXPECT_EQ(pathPoints(paths[0]), QList<QPointF>({a, {mid - 7, a.y()}, {mid - 7, b.y()}, b}));
    EXPECT_EQ(pathPoints(paths[1]), QList<QPointF>({b, {mid + 7, b.y()}, {mid + 7, a.y()}, a}));
    EXPECT_EQ(paths[0]->zValue(), -2.0);
    EXPECT_EQ(paths[0]->pen().color().name(), "#526b80"); // muted
    EXPECT_EQ(paths[0]->pen().widthF(), 2.0);
    EXPECT_EQ(paths[0]->pen().style(), Qt::SolidLine);
    EXPECT_EQ(paths[0]->brush().style(), Qt::NoBrush);
    // Without a HUB index a line is no drill-down target, which is why a double click on it
    // changes nothing.
    EXPECT_FALSE(paths[0]->data(ItemDataKeys::TopologyHub).isValid());
    EXPECT_EQ(paths[0]->toolTip(), "HUB 1 - HUB 2 | A to B: 1500 kW, efficiency 0.95 | B to A: "
                                   "0.123457 kW, efficiency 0.95 | 12.5 km");
}

TEST_F(TopologyInspectionTest, HubsNearlyAboveEachOtherGetTheirLegBeside) {
    installEmptyHubs(4);
    addLine(1, 3, 10, 1, 1); // HUB 2 below, HUB 4 above the origin, less than 60 apart in x
    addLine(3, 1, 10, 1, 1);
    auto inspection = open();
    const auto paths = itemsOf<QGraphicsPathItem>(sceneOf(*inspection));
    ASSERT_EQ(paths.size(), 2u);
    // The angle is index times a quarter turn, so index 1 lies at about (0, 120) and index 3 at
    // about (0, -120). Scene y grows downwards, hence HUB 2 is the lower one.
    const double x2 = 120 * std::cos(6.283185307 / 4);
    const double x4 = 120 * std::cos(3 * 6.283185307 / 4);
    // A leg midway between two nearly equal x values would run straight through the column of the
    // HUBs. It goes 45 to the right of the larger x instead, and the usual 7 either way gives legs
    // at about 38 and 52.
    const double leg = std::max(x2, x4) + 45;
    EXPECT_DOUBLE_EQ(pathPoints(paths[0])[1].x(), leg - 7);
    EXPECT_DOUBLE_EQ(pathPoints(paths[1])[1].x(), leg + 7);
}

TEST_F(TopologyInspectionTest, SubnetworkCardsFollowTheCategoriesWithTheirToolTips) {
    installEmptyHubs(2);
    ResourceRecord provider = resource("P1", 1500, 0.95);
    provider.description = "roof";
    provider.tariff = 0.12;
    provider.distance = 0.5;
    provider.fixedAtPmax = true;
    g_hubs[1].providers = {provider};
    ResourceRecord battery = resource("B1", 50, 0.9);
    battery.capacity = 200;
    battery.minSoc = 20;
    battery.maxSoc = 90;
    battery.initialSoc = 60;
    battery.chargingMode = 4;
    battery.maxCharge = -1;
    g_hubs[1].bStorage = {battery};
    g_hubs[1].consumers = {resource("C1", 40)};
    // A reference, so the assignments below write straight into the global record.
    ExternalProviderRecord& external = g_externalProviders[1];
    external.enabled = true;
    external.description = "grid";
    external.pmax = 100;
    external.tariff = 0.3;
    external.lineCapacity = 80;
    external.lineLength = 5;
    auto inspection = open();
    showHubSubnetwork(inspection->context, 1);
    QGraphicsScene* scene = sceneOf(*inspection);
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - HUB 2 Subnetwork");
    EXPECT_TRUE(inspection->context.popButton->isEnabled());

    // The cards come in a fixed category order, not in the order the lists were filled above,
    // where the battery was set before the consumer. The empty sinker list leaves no card and no
    // gap.
    EXPECT_EQ(sceneTexts(scene),
              QStringList({"HUB 2", "Provider | P1", "Consumer | C1", "B_Storage | B1",
                           "External Provider | External Provider"}));
    const auto rects = itemsOf<QGraphicsRectItem>(scene);
    // One box and four cards of two rectangles each make 9. Card k is at 1 + 2k and its stripe at
    // 2 + 2k.
    ASSERT_EQ(rects.size(), 9u); // the box, then card and stripe per card
    EXPECT_EQ(rects[0]->rect(), QRectF(-70, -30, 140, 60));
    EXPECT_EQ(rects[0]->toolTip(), "HUB 2 \u2014 use POP to return");
    const char* colours[] = {"#16845b", "#c58a20", "#007c9e", "#7845b2"};
    for (int k = 0; k < 4; ++k) {
        const QGraphicsRectItem* card = rects[static_cast<std::size_t>(1 + 2 * k)];
        const QGraphicsRectItem* stripe = rects[static_cast<std::size_t>(2 + 2 * k)];
        // Cards are 48 high and start every 65, at 100, 165, 230 and 295, which leaves 17 between
        // them.
        EXPECT_EQ(card->rect(), QRectF(100, 100 + 65 * k, 320, 48)) << k;
        EXPECT_EQ(card->pen().color().name(), colours[k]);
        EXPECT_EQ(card->brush().color().name(), "#f8fafc");
        EXPECT_EQ(stripe->rect(), QRectF(100, 100 + 65 * k, 6, 48));
        EXPECT_EQ(stripe->brush().color().name(), colours[k]);
        EXPECT_EQ(stripe->pen().style(), Qt::NoPen);
    }
    // Bus from the box down to each card's middle, and a connector to the card.
    const auto wires = itemsOf<QGraphicsLineItem>(scene);
    // Each card adds two lines: a piece of the bus at an even index and the connector at the odd
    // one after it. A card's middle is its top plus 24, so the connectors lie at y = 124, 189, 254
    // and 319. The first piece starts at the box's lower edge, 30, and the next one where the
    // previous ended.
    ASSERT_EQ(wires.size(), 8u);
    EXPECT_EQ(wires[0]->line(), QLineF(0, 30, 0, 124));
    EXPECT_EQ(wires[1]->line(), QLineF(0, 124, 100, 124));
    EXPECT_EQ(wires[2]->line(), QLineF(0, 124, 0, 189));
    EXPECT_EQ(wires[7]->line(), QLineF(0, 319, 100, 319));
    EXPECT_EQ(wires[0]->pen().color().name(), "#526b80");
    const auto glyphs = itemsOf<QGraphicsPathItem>(scene);
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[0]->pen().widthF(), 1.8);
    EXPECT_EQ(glyphs[0]->pen().color().name(), "#16845b");
    EXPECT_EQ(glyphs[0]->brush().style(), Qt::NoBrush);
    EXPECT_EQ(glyphs[0]->path().boundingRect().left(), 116.0);
    // The glyph area is 24 square, 16 in from the card's left edge and centred in its height: 295
    // + 12 = 307.
    EXPECT_EQ(glyphs[3]->path().boundingRect(), QRectF(116, 307, 24, 24)); // External strokes

    const QString providerTip = "Provider: P1\nroof\nPower limit: 1500 kW\nTariff: 0.12 EUR/kWh\n"
                                "Link capacity: 1500 kW\nDistance: 0.5 km\nLink efficiency: 0.95\n"
                                "Fixed Power at Pmax: Yes";
    // Card, glyph and text carry the same tooltip, so it does not matter which of them the cursor
    // hits. Text 0 belongs to the box, so the first card's text is number 1.
    EXPECT_EQ(rects[1]->toolTip(), providerTip);
    EXPECT_EQ(glyphs[0]->toolTip(), providerTip);
    EXPECT_EQ(itemsOf<QGraphicsTextItem>(scene)[1]->toolTip(), providerTip);
    // The text starts at 150 and may run to 415, just short of the card's right edge at 420,
    // before it wraps.
    EXPECT_EQ(itemsOf<QGraphicsTextItem>(scene)[1]->textWidth(), 265.0);
    EXPECT_EQ(itemsOf<QGraphicsTextItem>(scene)[1]->pos(), QPointF(150, 105));
    // An empty description keeps its line, hence the two line breaks in a row. The row about fixed
    // power is for providers only and is absent here.
    EXPECT_EQ(rects[3]->toolTip(), "Consumer: C1\n\nPower limit: 40 kW\nTariff: 0 EUR/kWh\n"
                                   "Link capacity: 40 kW\nDistance: 0 km\nLink efficiency: 1");
    // Batteries add capacity, state of charge and charge limit. The limit of -1 is printed as
    // stored, not replaced by a word.
    EXPECT_EQ(rects[5]->toolTip(),
              "B_Storage: B1\n\nPower limit: 50 kW\nTariff: 0 EUR/kWh\nLink capacity: 50 kW\n"
              "Distance: 0 km\nLink efficiency: 0.9\nEnergy capacity: 200 kWh\n"
              "SOC: 20\u201390%; initial 60%; mode 4\nCharge limit: -1 kW");
    // For the external provider the link capacity comes from lineCapacity and so may differ from
    // the power limit, 80 against 100. It has no efficiency row.
    EXPECT_EQ(rects[7]->toolTip(),
              "External Provider: External Provider\ngrid\nPower limit: 100 kW\nTariff: 0.3 "
              "EUR/kWh\nLink capacity: 80 kW\nDistance: 5 km\nFixed Power at Pmax: No");
    // No item of the subnetwork is a drill-down target.
    for (QGraphicsItem* item : scene->items()) {
        EXPECT_FALSE(item->data(ItemDataKeys::TopologyHub).isValid());
    }
}

TEST_F(TopologyInspectionTest, EmptyHubShowsOnlyItsBoxAndADisabledExternalProviderNoCard) {
    installEmptyHubs(1);
    g_externalProviders[0].description = "off";
    auto inspection = open();
    showHubSubnetwork(inspection->context, 0);
    // The box and its text are the only items, so no piece of the bus is drawn when there is no
    // card to reach. The description set above shows that a filled-in record is not enough:
    // enabled decides.
    EXPECT_EQ(sceneOf(*inspection)->items().size(), 2);
    EXPECT_EQ(sceneTexts(sceneOf(*inspection)), QStringList({"HUB 1"}));
    EXPECT_EQ(itemsOf<QGraphicsTextItem>(sceneOf(*inspection))[0]->pos(), QPointF(-35, -15));
}

TEST_F(TopologyInspectionTest, DoubleClicksDrillDownAndReturn) {
    installEmptyHubs(3);
    addLine(0, 1, 10, 1, 1);
    auto inspection = open();
    TopologyInspectionContext& context = inspection->context;
    QGraphicsScene* scene = sceneOf(*inspection);

    // On a line path or on empty background in the overview: nothing happens.
    const QPointF onLine = pathPoints(itemsOf<QGraphicsPathItem>(scene)[0])[1];
    doubleClick(context.view, onLine);
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - Inter-HUB overview");
    doubleClick(context.view, emptySpot(scene));
    EXPECT_EQ(itemsOf<QGraphicsEllipseItem>(scene).size(), 3u);

    // On HUB 3's label: its subnetwork.
    const QGraphicsTextItem* label = itemsOf<QGraphicsTextItem>(scene)[2];
    doubleClick(context.view, label->sceneBoundingRect().center());
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - HUB 3 Subnetwork");
    // On the HUB box of the subnetwork: no HUB there to drill into.
    doubleClick(context.view, QPointF(0, 0));
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - HUB 3 Subnetwork");
    // On empty background: back to the overview.
    doubleClick(context.view, emptySpot(scene));
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - Inter-HUB overview");
    EXPECT_FALSE(context.popButton->isEnabled());

    // On HUB 2's disc rim, then POP.
    const QRectF disc = itemsOf<QGraphicsEllipseItem>(scene)[1]->rect();
    // Three below the top edge is inside the disc but clear of the label at its centre, so the
    // disc has to react by itself.
    doubleClick(context.view, QPointF(disc.center().x(), disc.top() + 3));
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - HUB 2 Subnetwork");
    context.popButton->click();
    EXPECT_EQ(inspection->dialog->windowTitle(), "Inspect Network Topology - Inter-HUB overview");
    // Still three discs and not six: the old items are cleared before the overview is drawn again.
    EXPECT_EQ(itemsOf<QGraphicsEllipseItem>(scene).size(), 3u);
}

TEST_F(TopologyInspectionTest, ToolTipsFollowTheCursorAndHideOverEmptySpace) {
    installEmptyHubs(2);
    addLine(0, 1, 10, 1, 1);
    auto inspection = open();
    TopView* view = inspection->context.view;
    QGraphicsScene* scene = sceneOf(*inspection);
    const QGraphicsEllipseItem* disc = itemsOf<QGraphicsEllipseItem>(scene)[0];
    // Twenty below the centre is still inside the disc, whose radius is 29.
    EXPECT_EQ(toolTipAt(view, disc->rect().center() + QPointF(0, 20)), hubOverviewToolTip(0));
    const QPointF onLine = pathPoints(itemsOf<QGraphicsPathItem>(scene)[0])[1];
    EXPECT_EQ(toolTipAt(view, onLine), itemsOf<QGraphicsPathItem>(scene)[0]->toolTip());
    // Over empty space the shown tooltip goes (Qt lets it fade for a moment).
    toolTipAt(view, emptySpot(scene));
    EXPECT_TRUE(toolTipHides());
}

TEST_F(TopologyInspectionTest, LinePathsTakeNoToolTipInTheAreaTheirLegsEnclose) {
    installEmptyHubs(4);
    addLine(0, 1, 10, 1, 1); // (120, 0) → (53, 0) → (53, 120) → (0, 120)
    auto inspection = open();
    TopView* view = inspection->context.view;
    // Halfway down the vertical leg, so on the stroke itself.
    EXPECT_EQ(toolTipAt(view, {53, 60}),
              itemsOf<QGraphicsPathItem>(sceneOf(*inspection))[0]->toolTip());
    // This point is 17 right of the leg and 30 below the upper line. Filling the path would close
    // it from (0, 120) back to (120, 0) and take the point in, since 70 + 30 is less than 120.
    // Qt's stock path item counts that filled area as part of its shape, so the line needs a shape
    // made of its stroke alone.
    toolTipAt(view, {70, 30}); // between the legs, away from the line
    EXPECT_TRUE(toolTipHides());
}

TEST_F(TopologyInspectionTest, DialogLayoutAndFit) {
    installEmptyHubs(3);
    auto inspection = open();
    QDialog* dialog = inspection->dialog.get();
    EXPECT_EQ(dialog->size(), QSize(1100, 760));
    QStringList buttons;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        buttons << button->text();
    }
    // The order matters too: the click further down picks "Fit network" as button 1.
    EXPECT_EQ(buttons, QStringList({"POP \u2014 Network overview", "Fit network"}));
    EXPECT_EQ(dialog->findChild<QLabel*>()->text(),
              "Double-click a HUB to inspect its resources \u2022 Ctrl + wheel to zoom \u2022 Drag "
              "to pan");
    TopView* view = inspection->context.view;
    EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
    EXPECT_EQ(view->transformationAnchor(), QGraphicsView::AnchorUnderMouse);
    EXPECT_TRUE(view->renderHints() & QPainter::Antialiasing);
    EXPECT_TRUE(view->hasMouseTracking());
    EXPECT_TRUE(view->viewport()->hasMouseTracking());
    // "Fit network" undoes a zoom: the scene rectangle fills the view again.
    QApplication::processEvents();
    // m11 is the horizontal scale. It is read only after pending events have run, so that a late
    // resize does not change it afterwards.
    const double fitted = view->transform().m11();
    view->scale(3, 3);
    buttons.clear();
    dialog->findChildren<QPushButton*>()[1]->click();
    EXPECT_DOUBLE_EQ(view->transform().m11(), fitted);
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    // The margin of 1 allows for the view being measured in whole pixels.
    EXPECT_TRUE(shown.contains(view->sceneRect().adjusted(1, 1, -1, -1)));
}

TEST_F(TopologyInspectionTest, ViewMenuOpensTheInspection) {
    installEmptyHubs(2);
    Window window;
    QString title;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        // Copied while the dialog is open. If the action opened no dialog, the title would stay
        // empty and the comparison below would fail.
        title = dialog->windowTitle();
        static_cast<QDialog*>(dialog)->reject();
    });
    script.run([&] {
        findActionByText(findMenuByTitle(&window, "View"), "Inspect Network Topology...")
            ->trigger();
    });
    EXPECT_EQ(title, "Inspect Network Topology - Inter-HUB overview");
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

} // namespace
