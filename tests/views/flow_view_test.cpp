/*
 * Drives the flow dialog in its two variants, power flow and economic flow, and checks what
 * reaches the graphics scene, the status label and the message boxes. A test that draws something
 * first installs HUBs and lines, then records a run and then opens the dialog, because a run that
 * no longer matches the lines is refused. From there it moves the slider, clicks buttons or
 * double-clicks scene points and reads the items back by type, tooltip or item data. The network
 * and the recorded intervals are global state, which the derived fixtures fill in their SetUp.
 */
#include "views/flow_view.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "network_test_support.h"
#include "support/network_builder.h"
#include "views/common/curve_samples.h"
#include "views/common/ezu_flow_graphics_view.h"
#include "views/common/item_data_keys.h"
#include "views/common/playback_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Installs no network of its own, so a test or a derived SetUp has to build the HUBs and record a
// run before it calls open().
class FlowViewTest : public GuiFixture {
protected:
    // The returned object owns the dialog, so the caller must keep it alive for as long as it uses
    // the scene, the view or the controls. A null result is passed on without showing anything.
    std::unique_ptr<FlowViewDialog> open(bool economic = false) {
        auto flow = createFlowView(nullptr, economic);
        if (flow) {
            showAndSettle(flow->dialog.get());
        }
        return flow;
    }

    static QGraphicsScene* sceneOf(const FlowViewDialog& flow) { return flow.context.scene; }
    static QString status(const FlowViewDialog& flow) { return flow.context.status->text(); }
    static QPushButton* button(const FlowViewDialog& flow, const QString& text) {
        for (QPushButton* b : flow.dialog->findChildren<QPushButton*>()) {
            // The match is on the exact text, so the zoom-out button has to be asked for with the
            // minus sign U+2212 and not with a hyphen.
            if (b->text() == text) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
};

// The loop covers both variants with no run recorded. The second half records two intervals before
// the line exists, so the records hold nothing for that line, and the refusal must be the same as
// with no run.
TEST_F(FlowViewTest, WithoutResultsBothVariantsRefuse) {
    for (const bool economic : {false, true}) {
        DialogScript script;
        // The answer is queued before run(), because the message box is modal and the call does
        // not return until its button is pressed.
        script.then(pressButton(QMessageBox::Ok));
        script.run([economic] { ezuFlowView(nullptr, economic); });
        EXPECT_EQ(script.titles(), QStringList({"Power flow"}));
        EXPECT_EQ(script.texts(), QStringList({"Run a completed simulation first."}));
    }
    // Recorded intervals that no longer match the lines count as none.
    installEmptyHubs(2);
    recordQuietRun(2);
    addLine(0, 1, 10, 1, 1);
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { ezuFlowView(nullptr, false); });
    EXPECT_EQ(script.texts(), QStringList({"Run a completed simulation first."}));
}

TEST_F(FlowViewTest, DialogHoldsItsControlsInOrder) {
    installEmptyHubs(2);
    recordQuietRun(3);
    auto flow = open();
    QDialog* dialog = flow->dialog.get();
    EXPECT_EQ(dialog->windowTitle(), "Dynamic network power flow");
    EXPECT_EQ(flow->context.metricBox, nullptr);
    QStringList scopes;
    // The item data carries the HUB index and -1 stands for the whole network, so a HUB's position
    // in the box is its index plus one, while its caption counts from 1.
    for (int i = 0; i < flow->context.scopeBox->count(); ++i) {
        scopes << flow->context.scopeBox->itemText(i) + "=" +
                      flow->context.scopeBox->itemData(i).toString();
    }
    EXPECT_EQ(scopes, QStringList({"Entire network=-1", "HUB 1 \u2014 resources=0",
                                   "HUB 2 \u2014 resources=1"}));
    // Three recorded intervals give the slider positions 0 to 2.
    EXPECT_EQ(flow->context.slider->maximum(), 2);
    EXPECT_EQ(flow->context.slider->value(), 0);
    QStringList buttons;
    for (const QPushButton* b : dialog->findChildren<QPushButton*>()) {
        buttons << b->text();
    }
    EXPECT_EQ(buttons, QStringList({"Play", "Pause", "\u2212", "+", "100%", "Fit view"}));
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(
        labels[1]->text(),
        "Sent power [kW] per direction | Grey: idle | Green: below 75% | Amber: 75\u201390% | "
        "Red: 90% or above. Double-click HUB: PUSH | Double-click blank area: POP | Wheel: "
        "zoom | Drag: pan | Playback speed relative to 2 samples/s.");
    EXPECT_TRUE(labels[1]->wordWrap());
    EXPECT_EQ(status(*flow), "Interval: [0, 1) h | End states at 1 h | Frame 1 / 3");
    EXPECT_EQ(sceneOf(*flow)->itemIndexMethod(), QGraphicsScene::NoIndex);
    EXPECT_EQ(flow->context.view->sceneRect(),
              sceneOf(*flow)->itemsBoundingRect().adjusted(-100, -100, 100, 100));
    EXPECT_FALSE(flow->context.traces); // fetched only by a drill-down
}

// A lone HUB has its centre at (180, 0) and a disc of radius 38, hence the rectangle from (142,
// -38) with side 76. The line from the HUB to itself has no direction to draw along and must leave
// no segment behind.
TEST_F(FlowViewTest, OneHubLiesAt180AndGetsNoLine) {
    installEmptyHubs(1);
    addLine(0, 0, 10, 1, 1); // joins the HUB to itself
    recordQuietRun(1, 0.25);
    auto flow = open();
    const auto discs = itemsOf<QGraphicsEllipseItem>(sceneOf(*flow));
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0]->rect(), QRectF(142, -38, 76, 76));
    EXPECT_TRUE(itemsOf<QGraphicsLineItem>(sceneOf(*flow)).empty());
    // The interval length of 0.25 h comes from the second argument of recordQuietRun, so the end
    // of the interval is 0.25 and not the frame number.
    EXPECT_EQ(status(*flow), "Interval: [0, 0.25) h | End states at 0.25 h | Frame 1 / 1");
    doubleClick(flow->context.view, {180, 0});
    EXPECT_EQ(flow->context.selectedHub, 0);
    EXPECT_EQ(sceneTexts(sceneOf(*flow)).front(), "HUB 1\nUnserved: 0 kW");
}

// The ring grows with the number of HUBs: 180 for one, 420 for ten. HUB 1 sits at angle zero, so
// its centre shows the radius directly as its x coordinate.
TEST_F(FlowViewTest, TenHubsLieOnTheRingOfRadius420) {
    installEmptyHubs(10);
    recordQuietRun(1);
    auto flow = open();
    EXPECT_EQ(itemsOf<QGraphicsEllipseItem>(sceneOf(*flow))[0]->rect().center(), QPointF(420, 0));
}

// Five HUBs in a row of lines; each direction shows one case of the colour rule.
class FlowDirectionTest : public FlowViewTest {
protected:
    // Builds a chain of four lines with capacity 60, then edits the first recorded interval by
    // hand. The second interval stays quiet, so a test can move the slider to 1 and see the
    // special cases disappear.
    void SetUp() override {
        FlowViewTest::SetUp();
        installEmptyHubs(5);
        for (int h = 0; h < 4; ++h) {
            addLine(h, h + 1, 60, 0.9, 1);
        }
        // Differs from the 60 of the other directions, so a tooltip showing 40 proves that the
        // value came from the configuration of this line and this direction.
        g_lines[3].capacityBA = 40;
        recordQuietRun(2);
        IntervalRecord& r = g_intervals[0];
        // One entry per line. Against a capacity of 60 these are practically zero, a flow that
        // meets the zero limit set below, 150% and exactly 75%; the reverse flow of 30 on the last
        // line is 75% of its 40.
        r.sentAB = {1e-9, 5, 90, 45};
        r.sentBA = {0, 0, 0, 30};
        r.limitAB[1] = 0;
        r.limitBA.resize(3); // no recorded capacity for line 4 B → A
        // Just above 1e-9, the amount that still counts as idle for a flow, so this HUB must
        // already appear as unserved.
        r.unserved[2] = 2e-9;
        // Has more digits than the tooltip shows: it is expected back as 12.345679.
        r.providerPower[2] = 12.345678912;
        r.demand[2] = 30;
        r.storedEnergy[2] = 150;
    }

    // The segment of the direction whose tooltip begins with `name`.
    static const QGraphicsLineItem* segment(const QGraphicsScene* scene, const QString& name) {
        for (const QGraphicsLineItem* line : itemsOf<QGraphicsLineItem>(scene)) {
            // The line break after the name is part of the match, so a name that merely begins
            // with the wanted one, such as one ending in HUB 20 when HUB 2 is asked for, is not
            // taken.
            if (line->toolTip().startsWith(name + "\n")) {
                return line;
            }
        }
        ADD_FAILURE() << "no segment " << name.toStdString();
        return nullptr;
    }
};

TEST_F(FlowDirectionTest, ColourWidthAndToolTipFollowTheUtilisation) {
    auto flow = open();
    QGraphicsScene* scene = sceneOf(*flow);
    // Four lines with two directions each give eight segments, since idle directions are drawn
    // too.
    ASSERT_EQ(itemsOf<QGraphicsLineItem>(scene).size(), 8u);

    const QGraphicsLineItem* idle = segment(scene, "HUB 1 \u2192 HUB 2");
    // A flow of 1e-9 kW is still idle: grey and 1 wide. The tooltip nevertheless shows the real
    // ratio, 1e-9 / 60 = 1.6667e-11, which is 1.6667e-09%.
    EXPECT_EQ(idle->pen().color().name(), "#8295a8");
    EXPECT_EQ(idle->pen().widthF(), 1.0);
    EXPECT_EQ(idle->toolTip(),
              "HUB 1 \u2192 HUB 2\nSent: 1e-09 kW\nCapacity: 60 kW\nUtilization: 1.6667e-09%");

    const QGraphicsLineItem* noCapacity = segment(scene, "HUB 2 \u2192 HUB 3");
    // With a capacity of zero there is no ratio to compute, so the tooltip says N/A. The direction
    // still carries power and therefore gets the green colour and the width 2 rather than the idle
    // look.
    EXPECT_EQ(noCapacity->pen().color().name(), "#35b47d");
    EXPECT_EQ(noCapacity->pen().widthF(), 2.0);
    EXPECT_EQ(noCapacity->toolTip(),
              "HUB 2 \u2192 HUB 3\nSent: 5 kW\nCapacity: 0 kW\nUtilization: N/A");

    const QGraphicsLineItem* over = segment(scene, "HUB 3 \u2192 HUB 4");
    EXPECT_EQ(over->pen().color().name(), "#dc5555");
    // The width stops growing at full load. The expected values fit 2 + 4 * utilisation with the
    // utilisation capped at 1: 75% gives 5, and 150% gives 6 and not 8.
    EXPECT_EQ(over->pen().widthF(), 6.0);
    EXPECT_EQ(over->toolTip(),
              "HUB 3 \u2192 HUB 4\nSent: 90 kW\nCapacity: 60 kW\nUtilization: 150%");

    const QGraphicsLineItem* amber = segment(scene, "HUB 4 \u2192 HUB 5");
    // 45 / 60 is exactly 75%, so the lower bound of the amber range belongs to amber and not to
    // green.
    EXPECT_EQ(amber->pen().color().name(), "#d99b29");
    EXPECT_EQ(amber->pen().widthF(), 5.0);
    // The configured capacity stands in for a missing recorded one.
    const QGraphicsLineItem* configured = segment(scene, "HUB 5 \u2192 HUB 4");
    EXPECT_EQ(configured->toolTip(),
              "HUB 5 \u2192 HUB 4\nSent: 30 kW\nCapacity: 40 kW\nUtilization: 75%");
    EXPECT_EQ(configured->pen().color().name(), "#d99b29");

    // Only active directions get an arrowhead and a label: five of the eight.
    const auto arrows = itemsOf<QGraphicsPolygonItem>(scene);
    ASSERT_EQ(arrows.size(), 4u);
    // The labels of the flows come first among the scene's texts, before those of the HUBs. They
    // follow the order of the lines, with A to B ahead of B to A, which is why 45 precedes 30.
    QStringList labels = sceneTexts(scene).mid(0, 4);
    EXPECT_EQ(labels, QStringList({"5", "90", "45", "30"}));
}

TEST_F(FlowDirectionTest, SegmentsRunBesideTheCentreLineWithArrowAndLabelAtTheMiddle) {
    auto flow = open();
    QGraphicsScene* scene = sceneOf(*flow);
    const std::vector<QPointF>& p = flow->context.positions;
    const QPointF from = p[2];
    const QPointF to = p[3];
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    // The unit vector u turned by a right angle. For the opposite direction u changes sign and v
    // with it, so the two segments of a line land on opposite sides of the centre line and do not
    // cover each other.
    const QPointF v(-u.y(), u.x());
    const QGraphicsLineItem* over = segment(scene, "HUB 3 \u2192 HUB 4");
    // The segment begins 42 units from the HUB centre, 4 outside the disc of radius 38, and is
    // shifted sideways by 8.
    EXPECT_NEAR(over->line().p1().x(), (from + 42 * u + 8 * v).x(), 1e-9);
    EXPECT_NEAR(over->line().p2().y(), (to - 42 * u + 8 * v).y(), 1e-9);
    const QPointF mid = (over->line().p1() + over->line().p2()) / 2;
    // Index 1 is the flow from HUB 3 to HUB 4, because the idle first line has no arrow. The label
    // below is picked by the same index.
    const QGraphicsPolygonItem* arrow = itemsOf<QGraphicsPolygonItem>(scene)[1];
    // Point 0 is the tip, 8 units ahead of the middle of the segment; point 1 is a back corner, 6
    // units behind it and 5 to the side.
    EXPECT_NEAR(arrow->polygon()[0].x(), (mid + 8 * u).x(), 1e-9);
    EXPECT_NEAR(arrow->polygon()[1].y(), (mid - 6 * u + 5 * v).y(), 1e-9);
    EXPECT_EQ(arrow->brush().color().name(), "#dc5555");
    EXPECT_EQ(arrow->pen().style(), Qt::NoPen);
    EXPECT_EQ(arrow->toolTip(), over->toolTip());
    const QGraphicsTextItem* label = itemsOf<QGraphicsTextItem>(scene)[1];
    EXPECT_NEAR(label->sceneBoundingRect().center().x(), (mid + 9 * v).x(), 1e-9);
    EXPECT_EQ(label->toolTip(), over->toolTip());
    // None of the line's items is a PUSH target.
    EXPECT_FALSE(over->data(ItemDataKeys::FlowHub).isValid());
    EXPECT_FALSE(arrow->data(ItemDataKeys::FlowHub).isValid());
    EXPECT_FALSE(label->data(ItemDataKeys::FlowHub).isValid());
}

TEST_F(FlowDirectionTest, HubsShowUnservedDemandInRed) {
    auto flow = open();
    const auto discs = itemsOf<QGraphicsEllipseItem>(sceneOf(*flow));
    ASSERT_EQ(discs.size(), 5u);
    EXPECT_EQ(discs[2]->pen().color().name(), "#dc5555");
    EXPECT_EQ(discs[2]->pen().widthF(), 3.0);
    EXPECT_EQ(discs[1]->pen().color().name(), "#007c9e");
    // The Base colour of the palette the dialog was made with: the theme's panel colour.
    EXPECT_EQ(flow->context.base, QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(discs[2]->brush().color(), flow->context.base);
    EXPECT_EQ(flow->context.view->backgroundBrush().color(), flow->context.base);
    EXPECT_EQ(discs[2]->toolTip(), "HUB 3\nGeneration: 12.345679 kW\nDemand: 30 kW\nUnserved: "
                                   "2e-09 kW\nEnd stored energy: 150 kWh");
    const auto targets = itemsWithData(sceneOf(*flow), ItemDataKeys::FlowHub, 2);
    // Two items of the HUB carry its index, so a double-click on either one is a PUSH. They must
    // show the same tooltip, or the text would change within one HUB.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1]->toolTip(), discs[2]->toolTip());
    // The next frame: nothing unserved.
    flow->context.slider->setValue(1);
    // The discs are fetched again after the frame change, since the pointers collected above
    // belong to the previous drawing.
    EXPECT_EQ(itemsOf<QGraphicsEllipseItem>(sceneOf(*flow))[2]->pen().color().name(), "#007c9e");
    EXPECT_EQ(status(*flow), "Interval: [1, 2) h | End states at 2 h | Frame 2 / 2");
}

TEST_F(FlowDirectionTest, PushAndPopByDoubleClickAndScope) {
    auto flow = open();
    FlowViewContext& context = flow->context;
    QGraphicsScene* scene = sceneOf(*flow);
    // A line segment or empty background in the overview: nothing special.
    doubleClick(context.view, segment(scene, "HUB 3 \u2192 HUB 4")->line().center());
    doubleClick(context.view, emptySpot(scene));
    EXPECT_EQ(context.selectedHub, -1);
    EXPECT_FALSE(context.traces);

    doubleClick(context.view, context.positions[3]);
    EXPECT_EQ(context.selectedHub, 3);
    // HUB index 3 is entry 4 of the scope box, since entry 0 is the entire network. The box has to
    // follow a double-click just as the view follows the box.
    EXPECT_EQ(context.scopeBox->currentIndex(), 4);
    EXPECT_TRUE(context.traces);
    EXPECT_EQ(sceneTexts(scene).front(), "HUB 4\nUnserved: 0 kW");
    // The detail has an extent of its own, so the scene rectangle must be computed again after the
    // PUSH; one left over from the overview would fail here.
    EXPECT_EQ(context.view->sceneRect(), scene->itemsBoundingRect().adjusted(-100, -100, 100, 100));
    // PUSH does nothing while a detail is shown; the scope box moves between details.
    doubleClick(context.view, QPointF(0, 0));
    EXPECT_EQ(context.selectedHub, 3);
    context.scopeBox->setCurrentIndex(2);
    EXPECT_EQ(context.selectedHub, 1);
    EXPECT_EQ(sceneTexts(scene).front(), "HUB 2\nUnserved: 0 kW");
    doubleClick(context.view, emptySpot(scene));
    EXPECT_EQ(context.selectedHub, -1);
    EXPECT_EQ(context.scopeBox->currentIndex(), 0);
    EXPECT_EQ(itemsOf<QGraphicsEllipseItem>(scene).size(), 5u);
    // A right double-click on a HUB is no PUSH.
    doubleClick(context.view, context.positions[0], Qt::RightButton);
    EXPECT_EQ(context.selectedHub, -1);
    // Out-of-range choices are ignored.
    selectFlowHub(context, 5);
    selectFlowHub(context, -2);
    EXPECT_EQ(context.selectedHub, -1);
}

TEST_F(FlowViewTest, PopWorksBesideTheConnectorsOfTheDetail) {
    installEmptyHubs(1);
    // Two consumers give the detail two cards, and with them connectors that have to turn on their
    // way to the cards.
    g_hubs[0].consumers = {resource("C1", 5), resource("C2", 5)};
    recordQuietRun(1);
    auto flow = open();
    selectFlowHub(flow->context, 0);
    // Between the HUB box and the cards, where the connectors' legs turn: no item is hit.
    EXPECT_EQ(flow->context.view->itemAt(flow->context.view->mapFromScene(120, 30)), nullptr);
    doubleClick(flow->context.view, {120, 30});
    EXPECT_EQ(flow->context.selectedHub, -1);
}

TEST_F(FlowDirectionTest, FrameChangesKeepZoomAndCentreWhileZoomButtonsStopAtTheEnds) {
    auto flow = open();
    FlowViewContext& context = flow->context;
    // Runs the events still pending from showing the dialog, so that none of them can change the
    // transform after the test has set it.
    QApplication::processEvents();
    context.view->scale(2, 2);
    context.view->centerOn(context.positions[1]);
    const QTransform zoomed = context.view->transform();
    const QPointF centre = context.view->mapToScene(context.view->viewport()->rect().center());
    context.slider->setValue(1);
    EXPECT_EQ(context.view->transform(), zoomed);
    // The centre is compared with a tolerance because the view scrolls by whole pixels; at scale 2
    // one pixel is half a scene unit.
    EXPECT_LT(QLineF(centre, context.view->mapToScene(context.view->viewport()->rect().center()))
                  .length(),
              1.0);
    button(*flow, "100%")->click();
    button(*flow, "+")->click();
    // The first button resets the scale to 1 and the second multiplies it by 1.2.
    EXPECT_DOUBLE_EQ(context.view->transform().m11(), 1.2);
    // Starts exactly at the upper end, where one more step would give 14.4, so the click must
    // leave 12 unchanged.
    context.view->setTransform(QTransform::fromScale(12, 12));
    button(*flow, "+")->click();
    EXPECT_DOUBLE_EQ(context.view->transform().m11(), 12.0);
    // More clicks than needed: at a factor of 1.2 the 36th would take 12 below 0.02. The exact
    // result shows that the last step is cut to the limit and that later ones stay there.
    for (int i = 0; i < 40; ++i) {
        button(*flow, "\u2212")->click();
    }
    EXPECT_DOUBLE_EQ(context.view->transform().m11(), 0.02);
    button(*flow, "Fit view")->click();
    EXPECT_GT(context.view->transform().m11(), 0.02);
}

TEST_F(FlowDirectionTest, PlaybackRunsToTheLastFrameAndRewinds) {
    auto flow = open();
    flow->playback->speedBox()->setCurrentIndex(3);
    button(*flow, "Play")->click();
    waitUntil([&] { return !flow->playback->timer()->isActive(); });
    // Asserted apart from the wait, so that a timer which is still running is reported as a
    // failure here.
    EXPECT_FALSE(flow->playback->timer()->isActive());
    EXPECT_EQ(status(*flow), "Interval: [1, 2) h | End states at 2 h | Frame 2 / 2");
    button(*flow, "Play")->click();
    // Play on the last frame goes back to the first one at once. The status is read straight after
    // the click, without waiting for the timer.
    EXPECT_EQ(status(*flow), "Interval: [0, 1) h | End states at 1 h | Frame 1 / 2");
    button(*flow, "Pause")->click();
    EXPECT_FALSE(flow->playback->timer()->isActive());
}

TEST_F(FlowViewTest, SingleIntervalPlaysWithoutARedraw) {
    installEmptyHubs(2);
    recordQuietRun(1);
    auto flow = open();
    // A redraw would replace the scene's items, so finding the same pointer at the front
    // afterwards shows that playback left the scene alone.
    const QGraphicsItem* first = sceneOf(*flow)->items().front();
    flow->playback->speedBox()->setCurrentIndex(3);
    flow->playback->play();
    waitUntil([&] { return !flow->playback->timer()->isActive(); });
    EXPECT_FALSE(flow->playback->timer()->isActive());
    EXPECT_EQ(sceneOf(*flow)->items().front(), first);
}

// The economic variant, its valuation curves put in by hand.
class EconomicFlowTest : public FlowViewTest {
protected:
    // Three HUBs in a chain, plus a line whose end index 3 lies outside the valid indices 0 to 2.
    // The run is recorded last so that it covers the lines.
    void SetUp() override {
        FlowViewTest::SetUp();
        installEmptyHubs(3);
        addLine(0, 1, 10, 1, 1);
        addLine(1, 2, 10, 1, 1);
        addLine(0, 3, 10, 1, 1); // names a HUB that does not exist
        recordQuietRun(2);
    }

    static CurveRecord curve(const std::string& name, std::vector<double> values,
                             TemporalType type = TemporalTypes::IntervalRate) {
        CurveRecord c;
        c.name = name;
        c.values = std::move(values);
        c.temporalType = type;
        return c;
    }

    // Slot m of HUB h holds value(h, m) at every frame; the cumulative slot one more value.
    static std::vector<CurveRecord> valuation(const std::function<double(int, int)>& value) {
        // The order of the list is part of the contract: four curves per HUB, slots 0 to 2 and
        // then the cumulative one, so slot m of HUB h is at 4 * h + m. With two frames a slot
        // holds two values and the cumulative curve three, one per interval boundary.
        std::vector<CurveRecord> curves;
        for (int h = 0; h < 3; ++h) {
            const std::string hub = "HUB" + std::to_string(h + 1) + " | ";
            for (int m = 0; m < 3; ++m) {
                curves.push_back(curve(hub + std::to_string(m), {value(h, m), value(h, m)}));
            }
            curves.push_back(curve(hub + "cumulative", {0.0, value(h, 3), 2 * value(h, 3)},
                                   TemporalTypes::CumulativeBoundary));
        }
        return curves;
    }

    static void useValuation(FlowViewDialog& flow, std::vector<CurveRecord> curves) {
        flow.context.valuation = HubValuationCurves(shareCurves(std::move(curves)), 3);
        // Replacing the curves does not redraw anything by itself, so the current frame is drawn
        // again here; without this the tests would read the items of the old valuation.
        drawFlowFrame(flow.context, flow.context.slider->value());
    }

    static std::vector<QGraphicsRectItem*> boxes(const FlowViewDialog& flow) {
        return itemsOf<QGraphicsRectItem>(flow.context.scene);
    }
};

TEST_F(EconomicFlowTest, HubsAreColouredFromLowestToHighest) {
    auto flow = open(true);
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->dialog->windowTitle(), "Dynamic Economic Flow");
    QStringList metrics;
    for (int i = 0; i < flow->context.metricBox->count(); ++i) {
        metrics << flow->context.metricBox->itemText(i);
    }
    EXPECT_EQ(metrics, QStringList({"Weighted average acquisition cost [EUR/kWh]",
                                    "Highest active supply tariff (not marginal cost) [EUR/kWh]",
                                    "Cumulative gross acquisition cost [EUR]"}));
    // Slot 0 gives 0.1, 0.2 and 0.3. Adding m moves the other slots up by whole units, so reading
    // slot 1 by mistake would show 1.1 for HUB 1.
    useValuation(*flow, valuation([](int h, int m) { return 0.1 * (h + 1) + m; }));
    const auto b = boxes(*flow);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->pen().color(), QColor::fromHsvF(0.33f, 0.7f, 0.8f));
    // The hue falls from 0.33 at the lowest value to 0 at the highest. HUB 2 lies at (0.2 - 0.1) /
    // (0.3 - 0.1) = 0.5, so its hue is 0.165.
    EXPECT_EQ(b[1]->pen().color(), QColor::fromHsvF(0.165f, 0.7f, 0.8f));
    EXPECT_EQ(b[2]->pen().color(), QColor::fromHsvF(0.0f, 0.7f, 0.8f));
    EXPECT_EQ(b[0]->pen().widthF(), 3.0);
    EXPECT_EQ(b[0]->rect(), QRectF(flow->context.positions[0] - QPointF(65, 30), QSizeF(130, 60)));
    EXPECT_EQ(b[0]->toolTip(), "Weighted average acquisition cost [EUR/kWh]");
    EXPECT_EQ(sceneTexts(flow->context.scene),
              QStringList({"HUB 1\n0.1 EUR/kWh", "HUB 2\n0.2 EUR/kWh", "HUB 3\n0.3 EUR/kWh"}));
    EXPECT_TRUE(status(*flow).endsWith("Frame 1 / 2 | Range: 0.1 to 0.3"));
    // Grey topology, the line to a missing HUB left out.
    const auto lines = itemsOf<QGraphicsLineItem>(flow->context.scene);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->pen().color().name(), "#8295a8");
    EXPECT_EQ(lines[0]->pen().widthF(), 2.0);
    for (int h = 0; h < 3; ++h) {
        const auto targets = itemsWithData(flow->context.scene, ItemDataKeys::FlowHub, h);
        ASSERT_EQ(targets.size(), 2u);
        // The box carries the metric's name as its tooltip, while the second item of the HUB has
        // none.
        EXPECT_TRUE(targets[1]->toolTip().isEmpty());
    }
}

TEST_F(EconomicFlowTest, CumulativeCostShowsTheEndOfTheInterval) {
    auto flow = open(true);
    useValuation(*flow, valuation([](int h, int) { return h + 1.0; }));
    // Entry 2 of the metric box reads the cumulative curve and not slot 2, whose values would stay
    // 1, 2 and 3 in the second frame.
    flow->context.metricBox->setCurrentIndex(2);
    EXPECT_EQ(sceneTexts(flow->context.scene),
              QStringList({"HUB 1\n1 EUR", "HUB 2\n2 EUR", "HUB 3\n3 EUR"}));
    flow->context.slider->setValue(1);
    // Frame f shows boundary f + 1, the end of its interval. For HUB 2 the curve is 0, 2, 4, so
    // frame 0 shows 2 and frame 1 shows 4.
    EXPECT_EQ(sceneTexts(flow->context.scene),
              QStringList({"HUB 1\n2 EUR", "HUB 2\n4 EUR", "HUB 3\n6 EUR"}));
    EXPECT_EQ(boxes(*flow)[0]->toolTip(), "Cumulative gross acquisition cost [EUR]");
}

// With equal values the span from lowest to highest is zero and a position within it cannot be
// computed; the middle of the hue range is used instead.
TEST_F(EconomicFlowTest, OneValueEverywhereIsTheMiddleHue) {
    auto flow = open(true);
    useValuation(*flow, valuation([](int, int) { return 0.25; }));
    for (const QGraphicsRectItem* box : boxes(*flow)) {
        EXPECT_EQ(box->pen().color(), QColor::fromHsvF(0.165f, 0.7f, 0.8f));
    }
    EXPECT_TRUE(status(*flow).endsWith(" | Range: 0.25 to 0.25"));
}

TEST_F(EconomicFlowTest, MissingValuesAreGreyAndNotAvailable) {
    auto flow = open(true);
    useValuation(*flow, valuation([](int, int) { return NAN; }));
    for (const QGraphicsRectItem* box : boxes(*flow)) {
        EXPECT_EQ(box->pen().color().name(), "#8295a8");
    }
    EXPECT_EQ(sceneTexts(flow->context.scene),
              QStringList({"HUB 1\nN/A EUR/kWh", "HUB 2\nN/A EUR/kWh", "HUB 3\nN/A EUR/kWh"}));
    // NaN values do not enter the range, so it keeps the starting values of a search for minimum
    // and maximum, and the status shows them as they are.
    EXPECT_TRUE(status(*flow).endsWith(" | Range: inf to -inf"));

    // Curves too short for the frame.
    useValuation(*flow, valuation([](int h, int) { return h + 1.0; }));
    std::vector<CurveRecord> shortCurves = valuation([](int h, int) { return h + 1.0; });
    // Index 4 is slot 0 of HUB 2. Emptying it must cost that HUB its value while HUB 3 keeps its
    // own.
    shortCurves[4].values = std::vector<double>{};
    useValuation(*flow, shortCurves);
    EXPECT_EQ(sceneTexts(flow->context.scene)[1], "HUB 2\nN/A EUR/kWh");
    EXPECT_EQ(sceneTexts(flow->context.scene)[2], "HUB 3\n3 EUR/kWh");
}

TEST_F(EconomicFlowTest, ADroppedCurveLeavesEveryHubWithoutAValue) {
    auto flow = open(true);
    std::vector<CurveRecord> curves = valuation([](int h, int) { return h + 1.0; });
    // Eleven curves no longer divide into four per HUB, and from the gap on each curve sits one
    // place too early. Showing N/A everywhere avoids presenting one HUB's curve as another's.
    curves.erase(curves.begin() + 1); // HUB 1's second curve is missing
    useValuation(*flow, curves);
    EXPECT_EQ(sceneTexts(flow->context.scene),
              QStringList({"HUB 1\nN/A EUR/kWh", "HUB 2\nN/A EUR/kWh", "HUB 3\nN/A EUR/kWh"}));
}

TEST_F(EconomicFlowTest, DrillDownShowsPricesInTheEconomicVariant) {
    g_hubs[0].sinkers = {resource("S1", 5)};
    g_hubs[0].sinkers[0].tariff = 0.02;
    // The run is recorded again because the one from SetUp was made before the sinker was added.
    recordQuietRun(2);
    auto flow = open(true);
    doubleClick(flow->context.view, flow->context.positions[0]);
    EXPECT_EQ(flow->context.selectedHub, 0);
    EXPECT_TRUE(sceneTexts(flow->context.scene)
                    .contains("Sinker absorbed (terminal): S1\n0 kW\nRemuneration: 0.02 EUR/kWh"));
}

TEST_F(FlowViewTest, ViewMenuOpensBothVariants) {
    installEmptyHubs(2);
    recordQuietRun(1);
    Window window;
    QStringList titles;
    for (const char* entry : {"Dynamic Power Flow...", "Dynamic Economic Flow..."}) {
        DialogScript script;
        // The step rejects the dialog after noting its title; without that the modal dialog would
        // keep trigger() from returning.
        script.then([&](QWidget* dialog) {
            titles << dialog->windowTitle();
            static_cast<QDialog*>(dialog)->reject();
        });
        script.run([&] { findActionByText(findMenuByTitle(&window, "View"), entry)->trigger(); });
        EXPECT_EQ(script.unexpectedDialogs(), 0);
    }
    EXPECT_EQ(titles, QStringList({"Dynamic network power flow", "Dynamic Economic Flow"}));
}

} // namespace
