/*
 * Draws the detail scene of one HUB from handmade traces, lines and an interval snapshot, then
 * checks the items down to texts, colours and coordinates. A test fills `traces` and `lines`,
 * calls draw(), and reads the result through cards() or the scene's texts. The checks rely on
 * drawing order: the HUB box and its text come first, then each card's frame, text, connector and,
 * where power flows, an arrowhead.
 */
#include "views/hub_detail_scene.h"

#include "network_test_support.h"

#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// As the expected texts show, kind 0 is a Provider, 1 a Consumer, 2 a battery, 3 a Sinker and 4 an
// external purchase. `hub` counts from 0 while the texts count from 1. Prices come either per
// interval in `unitPrice` or as one fixed `tariff`.
FlowTrace trace(int hub, int kind, std::string name, std::vector<double> power,
                std::vector<double> soc = {}, std::vector<double> unitPrice = {},
                double fixedPrice = 0.0) {
    FlowTrace t;
    t.hub = hub;
    t.kind = kind;
    t.name = std::move(name);
    t.power = std::move(power);
    t.soc = std::move(soc);
    t.unitPrice = std::move(unitPrice);
    t.tariff = fixedPrice;
    return t;
}

LineRecord line(int a, int b, double capacityAB, double capacityBA, double etaAB, double etaBA) {
    LineRecord l;
    l.hubA = a;
    l.hubB = b;
    l.capacityAB = capacityAB;
    l.capacityBA = capacityBA;
    l.efficiencyAB = etaAB;
    l.efficiencyBA = etaBA;
    return l;
}

// All amounts start at zero and a test sets only what it needs. The line capacities stay empty, in
// which case the cards show those of the LineRecord.
IntervalSnapshot snapshot(int hubs, int lines) {
    IntervalSnapshot s;
    s.hubUnserved.assign(static_cast<std::size_t>(hubs), 0.0);
    s.lineSentForward.assign(static_cast<std::size_t>(lines), 0.0);
    s.lineSentReverse.assign(static_cast<std::size_t>(lines), 0.0);
    return s;
}

// One card as drawn: its frame, text, connector and arrowhead (null without one).
struct Card {
    // The scene owns the items, so a Card is good only until the next draw().
    QGraphicsRectItem* frame = nullptr;
    QGraphicsTextItem* text = nullptr;
    QGraphicsPathItem* connector = nullptr;
    QGraphicsPolygonItem* arrow = nullptr;
};

class HubDetailSceneTest : public GuiFixture {
protected:
    void draw(int hub, int row, const IntervalSnapshot& s, bool economic = false) {
        // Removes and deletes the items of an earlier draw, so that a test can draw twice and
        // still count from the HUB box.
        scene.clear();
        hubDetailScene(&scene, hub, row, s, traces, lines, Qt::black, Qt::white, economic);
    }

    // The cards in drawing order (the HUB box and its text left out).
    std::vector<Card> cards() const {
        std::vector<Card> found;
        // With equal stacking values, ascending order is the order in which the items were added,
        // which lets position in the list stand for drawing order.
        const QList<QGraphicsItem*> items = scene.items(Qt::AscendingOrder);
        // Starts behind the HUB box, which is a rectangle too and would otherwise pass for a card.
        // The steps over texts, connectors and arrowheads do nothing, as only a frame survives the
        // cast.
        for (int i = 2; i < items.size(); ++i) {
            if (auto* frame = dynamic_cast<QGraphicsRectItem*>(items[i])) {
                Card card;
                card.frame = frame;
                card.text = dynamic_cast<QGraphicsTextItem*>(items[i + 1]);
                card.connector = dynamic_cast<QGraphicsPathItem*>(items[i + 2]);
                // Without an arrowhead, the item at i + 3 is the next card's frame and the cast
                // gives null; for the last card it does not exist at all. Text and connector are
                // expected after every frame and need no such check.
                if (i + 3 < items.size()) {
                    card.arrow = dynamic_cast<QGraphicsPolygonItem*>(items[i + 3]);
                }
                found.push_back(card);
            }
        }
        return found;
    }

    QGraphicsScene scene;
    std::vector<FlowTrace> traces;
    std::vector<LineRecord> lines;
};

TEST_F(HubDetailSceneTest, HubWithoutResourcesOrLinesShowsOnlyItsBox) {
    IntervalSnapshot s = snapshot(2, 0);
    s.hubUnserved[1] = 3.25;
    // Belongs to HUB 0, so it must not appear when HUB 1 is drawn.
    traces = {trace(0, 0, "P-other", {5})};
    draw(1, 0, s);
    const QList<QGraphicsItem*> items = scene.items(Qt::AscendingOrder);
    ASSERT_EQ(items.size(), 2);
    auto* box = dynamic_cast<QGraphicsRectItem*>(items[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect(), QRectF(-80, -40, 160, 80));
    EXPECT_EQ(box->pen().color().name(), "#007c9e");
    EXPECT_EQ(box->pen().widthF(), 3.0);
    EXPECT_EQ(box->brush().color(), QColor(Qt::white));
    EXPECT_TRUE(box->toolTip().isEmpty());
    EXPECT_EQ(sceneTexts(&scene), QStringList({"HUB 2\nUnserved: 3.25 kW"}));
    // The text starts 5 to the right of the box's corner at (-80, -40) and 8 below it.
    EXPECT_EQ(items[1]->pos(), QPointF(-75, -32));
}

TEST_F(HubDetailSceneTest, CardsGoLeftWhenPowerFlowsInAndRightOtherwise) {
    // Five traces give four cards, since the last one is at another HUB. Cards keep the order of
    // the traces across both columns, so c[0] and c[2] stand on the left, c[1] and c[3] on the
    // right.
    traces = {trace(0, 0, "P1", {40.123456789}), trace(0, 1, "C1", {25}),
              trace(0, 4, "HUB1_External", {7}), trace(0, 3, "S1", {0}),
              trace(1, 0, "elsewhere", {9})};
    draw(0, 0, snapshot(2, 0));
    const std::vector<Card> c = cards();
    ASSERT_EQ(c.size(), 4u);
    // Left column: the Provider and the External Provider in trace order.
    EXPECT_EQ(c[0].frame->rect(), QRectF(-490, 64, 300, 86));
    // Numbers are shown with seven significant digits, so 40.123456789 becomes 40.12346.
    EXPECT_EQ(c[0].text->toPlainText(), "Provider offer (HUB side): P1\n40.12346 kW");
    EXPECT_EQ(c[0].text->pos(), QPointF(-485, 66));
    EXPECT_EQ(c[0].text->textWidth(), 290.0);
    EXPECT_EQ(c[0].frame->toolTip(), c[0].text->toPlainText());
    EXPECT_EQ(c[0].frame->pen().color().name(), "#35b47d");
    // Each column counts its own slots: a card is 86 high and the next one starts 105 lower, at 64
    // + 105 = 169.
    EXPECT_EQ(c[2].frame->rect(), QRectF(-490, 169, 300, 86));
    EXPECT_EQ(c[2].text->toPlainText(), "External purchase: HUB1_External\n7 kW");
    // Right column: the Consumer, then the idle Sinker.
    EXPECT_EQ(c[1].frame->rect(), QRectF(190, 64, 300, 86));
    EXPECT_EQ(c[1].frame->pen().color().name(), "#159dc5");
    EXPECT_EQ(c[1].text->toPlainText(), "Consumer requested (recorded): C1\n25 kW");
    EXPECT_EQ(c[3].frame->rect(), QRectF(190, 169, 300, 86));
    EXPECT_EQ(c[3].frame->pen().color().name(), "#8295a8");
    EXPECT_EQ(c[3].arrow, nullptr);

    // Connectors leave the box sideways, go down and in to the card.
    const QPainterPath left = c[0].connector->path();
    ASSERT_EQ(left.elementCount(), 4);
    EXPECT_EQ(QPointF(left.elementAt(0)), QPointF(-80, 0));
    // The bend lies halfway between the box edge at -80 and the card edge at -190. The line meets
    // the card at y = 100, which is 36 below its top.
    EXPECT_EQ(QPointF(left.elementAt(1)), QPointF(-135, 0));
    EXPECT_EQ(QPointF(left.elementAt(2)), QPointF(-135, 100));
    EXPECT_EQ(QPointF(left.elementAt(3)), QPointF(-190, 100));
    EXPECT_EQ(c[0].connector->pen().widthF(), 2.0);
    EXPECT_EQ(c[0].connector->brush().style(), Qt::NoBrush);
    // Incoming on the left points right, towards the box; outgoing on the right points right.
    EXPECT_EQ(c[0].arrow->polygon(), QPolygonF({{-154, 100}, {-167, 95}, {-167, 105}}));
    EXPECT_EQ(c[1].arrow->polygon(), QPolygonF({{170, 100}, {157, 95}, {157, 105}}));
    EXPECT_EQ(c[1].arrow->brush().color().name(), "#159dc5");
    EXPECT_EQ(c[1].arrow->pen().style(), Qt::NoPen);
}

TEST_F(HubDetailSceneTest, BatteriesStayOnTheRightWhateverTheirDirection) {
    // Positive power discharges and negative power charges. End SOC reads N/A both for a NaN and
    // for a trace without values.
    traces = {trace(0, 2, "rest", {0}, {50}), trace(0, 2, "out", {12}, {NAN}),
              trace(0, 2, "in", {-12.5}, {40}), trace(0, 2, "tiny", {1e-9}, {}),
              trace(0, 2, "unknown", {}, {})};
    draw(0, 0, snapshot(1, 0));
    const std::vector<Card> c = cards();
    ASSERT_EQ(c.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(c[static_cast<std::size_t>(k)].frame->rect().left(), 190.0) << k;
    }
    EXPECT_EQ(c[0].text->toPlainText(), "Battery (signed): rest\n0 kW | Idle | End SOC 50%");
    EXPECT_EQ(c[0].frame->pen().color().name(), "#8295a8");
    EXPECT_EQ(c[0].arrow, nullptr);
    // Discharging: incoming, green, pointing left towards the box.
    EXPECT_EQ(c[1].text->toPlainText(), "Battery (signed): out\n12 kW | Discharge | End SOC N/A%");
    EXPECT_EQ(c[1].frame->pen().color().name(), "#35b47d");
    // The second slot puts the tip at y = 100 + 105 = 205, and the third at 310.
    EXPECT_EQ(c[1].arrow->polygon()[0], QPointF(154, 205));
    // Charging: the magnitude, blue, pointing away from the box.
    EXPECT_EQ(c[2].text->toPlainText(), "Battery (signed): in\n12.5 kW | Charge | End SOC 40%");
    EXPECT_EQ(c[2].frame->pen().color().name(), "#159dc5");
    EXPECT_EQ(c[2].arrow->polygon()[0], QPointF(170, 310));
    // Exactly 1e-9 kW: coloured, but no arrowhead; idle by the state's dead band.
    EXPECT_EQ(c[3].text->toPlainText(), "Battery (signed): tiny\n1e-09 kW | Idle | End SOC N/A%");
    EXPECT_EQ(c[3].frame->pen().color().name(), "#35b47d");
    EXPECT_EQ(c[3].arrow, nullptr);
    // No value for the interval.
    EXPECT_EQ(c[4].text->toPlainText(), "Battery (signed): unknown\nN/A kW | Idle | End SOC N/A%");
    EXPECT_EQ(c[4].frame->pen().color().name(), "#8295a8");
}

TEST_F(HubDetailSceneTest, EconomicCardsShowEachKindsPrice) {
    // Row 1 is drawn, so the second entry of each list counts. C1 has a single price and therefore
    // shows N/A, while S1 and the external purchase use their fixed price for any row.
    traces = {trace(0, 0, "P1", {1, 2}, {}, {0.11, 0.12}), trace(0, 1, "C1", {1, 2}, {}, {0.3}),
              trace(0, 2, "B1", {1, 2}, {60, 61}, {0.2, 0.21}),
              trace(0, 3, "S1", {1, 2}, {}, {}, 0.02),
              trace(0, 4, "HUB1_External", {1, 2}, {}, {}, 0.3)};
    draw(0, 1, snapshot(1, 0), true);
    EXPECT_EQ(sceneTexts(&scene),
              QStringList({"HUB 1\nUnserved: 0 kW",
                           "Provider offer (HUB side): P1\n2 kW\nSettlement: 0.12 EUR/kWh",
                           "Consumer requested (recorded): C1\n2 kW\nBilled proxy: N/A EUR/kWh",
                           "Battery (signed): B1\n2 kW | Discharge | End SOC 61%\nSell price: "
                           "0.21 EUR/kWh",
                           "Sinker absorbed (terminal): S1\n2 kW\nRemuneration: 0.02 EUR/kWh",
                           "External purchase: HUB1_External\n2 kW\nTariff: 0.3 EUR/kWh"}));
    draw(0, 0, snapshot(1, 0), false);
    // Index 4 is the Sinker, as the HUB text takes index 0. Row 0 gives 1 kW, and the price line
    // is gone.
    EXPECT_EQ(sceneTexts(&scene)[4], "Sinker absorbed (terminal): S1\n1 kW");
}

TEST_F(HubDetailSceneTest, EveryLineAtTheHubGivesOneCardPerColumn) {
    lines = {line(0, 1, 60, 50, 0.9, 0.8), line(2, 0, 30, 20, 0.95, 0.85), line(0, 0, 1, 1, 1, 1),
             line(1, 2, 5, 5, 1, 1), line(0, 2, 7, 8, 1, 1)};
    traces = {trace(0, 1, "C1", {4})};
    IntervalSnapshot s = snapshot(3, 5);
    s.lineSentForward = {10, 0, 99, 99, 0};
    s.lineSentReverse = {5, 20, 99, 99}; // no entry for line 5
    s.lineCapacityForward = {55};
    s.lineCapacityReverse = {45};
    draw(0, 0, s);
    EXPECT_EQ(sceneTexts(&scene),
              QStringList({"HUB 1\nUnserved: 0 kW", "Consumer requested (recorded): C1\n4 kW",
                           "From HUB 2 (line 1)\nReceived: 4 kW | Sent: 5 kW",
                           "To HUB 2 (line 1)\nSent: 10 kW | Capacity: 55 kW",
                           "From HUB 3 (line 2)\nReceived: 0 kW | Sent: 0 kW",
                           "To HUB 3 (line 2)\nSent: 20 kW | Capacity: 20 kW"}));
    const std::vector<Card> c = cards();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[1].frame->rect().left(), -490.0);
    EXPECT_EQ(c[1].frame->rect().top(), 64.0);
    EXPECT_EQ(c[2].frame->rect().top(), 169.0); // right slot 1, after the Consumer
    // A line without power: two grey cards without arrowheads.
    EXPECT_EQ(c[3].frame->pen().color().name(), "#8295a8");
    EXPECT_EQ(c[3].arrow, nullptr);
    EXPECT_EQ(c[4].frame->pen().color().name(), "#159dc5");
}

} // namespace
