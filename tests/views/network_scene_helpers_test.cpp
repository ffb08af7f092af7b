/*
 * Pins down exact results of the helpers that the network views draw and move with: ring and arrow
 * geometry, colour bands, curve lookup, text reuse, zoom steps and frame playback. The geometry,
 * colour and curve tests need no widgets and compare plain values. The rest run on fixtures
 * derived from GuiFixture and drive real views, sliders and buttons, with wheel turns and timer
 * ticks reaching them as events. Each test gets a fresh fixture object, so no zoom, frame or scene
 * item carries over to the next.
 */
#include "network_test_support.h"
#include "views/common/arrowhead.h"
#include "views/common/curve_samples.h"
#include "views/common/directed_segment.h"
#include "views/common/ezu_flow_graphics_view.h"
#include "views/common/hub_valuation_curves.h"
#include "views/common/item_data_keys.h"
#include "views/common/network_colours.h"
#include "views/common/playback_controller.h"
#include "views/common/ring_positions.h"
#include "views/common/scene_text.h"
#include "views/common/top_view.h"
#include "views/common/zoom_limits.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(HubRingTest, RadiusRulesAndTheLiteralTurn) {
    // The radius is the count times the spacing, but not below the minimum: 1 × 28 gives way to
    // 120, while 32 × 28 = 896 stands.
    EXPECT_EQ(hubRingRadius(1, 28.0, 120.0), 120.0);
    EXPECT_EQ(hubRingRadius(32, 28.0, 120.0), 896.0);
    EXPECT_EQ(hubRingRadius(1, 42.0, 180.0), 180.0);
    EXPECT_EQ(hubRingRadius(10, 42.0, 180.0), 420.0);
    EXPECT_EQ(hubRingRadius(32, 45.0, 180.0), 1440.0);

    const std::vector<QPointF> one = hubRingPositions(1, 180.0);
    ASSERT_EQ(one.size(), 1u);
    // A single HUB sits at angle zero on the ring, not in its centre.
    EXPECT_EQ(one[0], QPointF(180.0, 0.0));

    // The turn is 6.283185307, not 2π: HUB 3 of 4 sits a hair off the negative x axis.
    const std::vector<QPointF> four = hubRingPositions(4, 100.0);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_DOUBLE_EQ(four[2].x(), 100.0 * std::cos(2 * 6.283185307 / 4));
    EXPECT_DOUBLE_EQ(four[2].y(), 100.0 * std::sin(2 * 6.283185307 / 4));
    // Half the literal turn is 3.1415926535, about 9e-11 short of π, so y is near 9e-9 where the
    // library constant gives about 1e-14. Swapping in that constant would move the point and fail
    // here.
    EXPECT_NE(four[2].y(), 100.0 * std::sin(std::numbers::pi));
    // Clockwise on screen: scene y grows downward, so HUB 2 lies below the x axis.
    EXPECT_GT(four[1].y(), 99.0);
    // Zero HUBs yields an empty list rather than one point at angle zero.
    EXPECT_TRUE(hubRingPositions(0, 100.0).empty());
}

TEST(DirectedSegmentTest, StopsShortOfBothEndsOnOneSide) {
    const auto segment = directedSegment({0, 0}, {200, 0}, 42.0, 8.0);
    ASSERT_TRUE(segment);
    // The centres are 200 apart and 42 comes off each end, leaving x from 42 to 158. The offset of
    // 8 then shifts the line along side, which is (0, 1) here.
    EXPECT_EQ(segment->line, QLineF(42, 8, 158, 8));
    EXPECT_EQ(segment->along, QPointF(1, 0));
    EXPECT_EQ(segment->side, QPointF(0, 1));
    EXPECT_EQ(segment->middle(), QPointF(100, 8));
    // The opposite direction lies on the other side of the centre line.
    EXPECT_EQ(directedSegment({200, 0}, {0, 0}, 42.0, 8.0)->line, QLineF(158, -8, 42, -8));
    // The distance between the centres decides: about 0.71 gives no segment, exactly 1 gives one.
    // Callers have to test the optional before they use it.
    EXPECT_FALSE(directedSegment({0, 0}, {0.5, 0.5}, 42.0, 8.0));
    EXPECT_TRUE(directedSegment({0, 0}, {1, 0}, 42.0, 8.0));
}

TEST(ArrowheadTest, TipAheadAndBaseBehind) {
    // The three sizes are the reach ahead, the reach behind and the half width: the tip is at 100
    // + 8 = 108, the base at 100 - 6 = 94, its corners at 8 ± 5.
    const QPolygonF flow = arrowheadPolygon({100, 8}, {1, 0}, {0, 1}, {8.0, 6.0, 5.0});
    EXPECT_EQ(flow, QPolygonF({{108, 8}, {94, 13}, {94, 3}}));
    // Pointing left flips the signs: tip at 162 - 8 = 154, base at 162 + 5 = 167. The polygons are
    // compared point by point in order, so the corner on the side vector has to come first.
    const QPolygonF card = arrowheadPolygon({162, 100}, {-1, 0}, {0, -1}, {8.0, 5.0, 5.0});
    EXPECT_EQ(card, QPolygonF({{154, 100}, {167, 95}, {167, 105}}));
}

TEST(NetworkColoursTest, UtilisationBandsAndUnservedDemand) {
    EXPECT_EQ(utilisationColour(0.0).name(), "#35b47d");
    // Each band includes its lower bound, so 0.75 and 0.9 already take the next colour. The last
    // band is open upward, and overload such as 3.0 stays in it.
    EXPECT_EQ(utilisationColour(0.7499).name(), "#35b47d");
    EXPECT_EQ(utilisationColour(0.75).name(), "#d99b29");
    EXPECT_EQ(utilisationColour(0.8999).name(), "#d99b29");
    EXPECT_EQ(utilisationColour(0.9).name(), "#dc5555");
    EXPECT_EQ(utilisationColour(3.0).name(), "#dc5555");
    // Unserved demand must exceed 1e-9 to change the outline, so rounding residue does not raise
    // it. NaN compares false with every number and keeps the ordinary colour.
    EXPECT_EQ(hubOutlineColour(1e-9).name(), "#007c9e");
    EXPECT_EQ(hubOutlineColour(2e-9).name(), "#dc5555");
    EXPECT_EQ(hubOutlineColour(NAN).name(), "#007c9e");
}

CurveRecord namedCurve(const std::string& name, double value) {
    CurveRecord curve;
    curve.name = name;
    curve.values = std::vector<double>{value};
    return curve;
}

// The value encodes the place, counting HUBs from 0 while the name counts from 1: "HUB3 | slot 3"
// holds 10 × 2 + 3 = 23. A lookup that lands on the wrong curve therefore shows in the number.
std::vector<CurveRecord> valuationCurves(int hubs) {
    std::vector<CurveRecord> curves;
    for (int h = 0; h < hubs; ++h) {
        for (int m = 0; m < 4; ++m) {
            curves.push_back(namedCurve(
                "HUB" + std::to_string(h + 1) + " | slot " + std::to_string(m), 10 * h + m));
        }
    }
    return curves;
}

TEST(HubValuationCurvesTest, TakesOnlyFourCurvesPerHubInHubOrder) {
    const HubValuationCurves full(shareCurves(valuationCurves(3)), 3);
    ASSERT_TRUE(full.usable());
    EXPECT_EQ(full.curve(2, 3)->values[0], 23.0);
    EXPECT_EQ(full.curve(0, 0)->values[0], 0.0);
    // An index outside the HUBs or the four slots gives null, not a neighbouring HUB's curve.
    EXPECT_EQ(full.curve(3, 0), nullptr);
    EXPECT_EQ(full.curve(0, 4), nullptr);
    EXPECT_EQ(full.curve(-1, 0), nullptr);

    // One curve dropped: HUB 2 would read HUB 3's values, so nothing is taken.
    std::vector<CurveRecord> dropped = valuationCurves(3);
    // Index 5 is slot 1 of HUB2. Without it 11 curves remain where three HUBs need 12, and even
    // HUB1's intact curves are withheld.
    dropped.erase(dropped.begin() + 5);
    EXPECT_FALSE(HubValuationCurves(shareCurves(dropped), 3).usable());
    EXPECT_EQ(HubValuationCurves(shareCurves(dropped), 3).curve(0, 0), nullptr);
    // The right count but out of HUB order.
    std::vector<CurveRecord> swapped = valuationCurves(3);
    // These are slot 3 of HUB1 and of HUB2. The count stays 12, so only the names can give the
    // swap away.
    std::swap(swapped[3], swapped[4 + 3]);
    EXPECT_FALSE(HubValuationCurves(shareCurves(swapped), 3).usable());
    // "HUB1 | " must not match "HUB10 | ".
    std::vector<CurveRecord> prefix = valuationCurves(1);
    prefix[1].name = "HUB10 | slot 1";
    EXPECT_FALSE(HubValuationCurves(shareCurves(prefix), 1).usable());
    EXPECT_FALSE(HubValuationCurves(shareCurves({}), 2).usable());
    EXPECT_FALSE(HubValuationCurves().usable());
}

class SceneTextReuseTest : public GuiFixture {};

// A frame of texts taken from the reuse looks like one of new items, whatever the items showed,
// lay where and carried the frame before.
TEST_F(SceneTextReuseTest, ReusedTextsMatchNewOnes) {
    const QColor colour(10, 20, 30);
    const QPointF centre(50.0, -20.0);
    QGraphicsScene scene;
    SceneTextReuse reuse;
    const QStringList first = {"HUB 1", "12.5", "HUB 2\n3 EUR", "7"};
    // Two texts return from the first frame, one of them at another place in the order. The list
    // is also one longer, so four old items cannot cover it.
    const QStringList second = {"HUB 1", "HUB 2\n4 EUR", "9.75", "HUB 2\n3 EUR", "123456"};
    for (const QString& text : first) {
        // Colour, position, tip and data all differ from what the second frame wants, so anything
        // a reused item fails to shed shows up below.
        QGraphicsTextItem* item = addCentredText(&scene, Qt::red, text, {0.0, 0.0}, &reuse);
        item->setToolTip("tip");
        item->setData(ItemDataKeys::FlowHub, 1);
        setInspectionTarget(item, InspectKinds::Line, 2);
    }
    // This has to come before clear(), which deletes every item the scene still holds, including
    // texts meant for reuse.
    reuse.beginFrame(&scene);
    scene.clear();
    for (const QString& text : second) {
        addCentredText(&scene, colour, text, centre, &reuse);
    }
    QGraphicsScene fresh;
    for (const QString& text : second) {
        addCentredText(&fresh, colour, text, centre);
    }
    // Top-level items of equal z come back in the order they were added, so index i means the same
    // text in both scenes.
    const QList<QGraphicsItem*> reused = scene.items(Qt::AscendingOrder);
    const QList<QGraphicsItem*> made = fresh.items(Qt::AscendingOrder);
    ASSERT_EQ(reused.size(), made.size());
    for (qsizetype i = 0; i < made.size(); ++i) {
        const auto* a = qgraphicsitem_cast<const QGraphicsTextItem*>(reused[i]);
        const auto* b = qgraphicsitem_cast<const QGraphicsTextItem*>(made[i]);
        // This must end the test on failure, since the checks below dereference the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->toPlainText(), b->toPlainText());
        EXPECT_EQ(a->sceneBoundingRect(), b->sceneBoundingRect());
        EXPECT_EQ(a->defaultTextColor(), colour);
        EXPECT_EQ(a->document()->defaultTextOption().alignment(),
                  b->document()->defaultTextOption().alignment());
        EXPECT_EQ(a->textWidth(), b->textWidth());
        // A tip or data value left over would tie the text to a HUB or line it no longer stands
        // for.
        EXPECT_TRUE(a->toolTip().isEmpty());
        EXPECT_FALSE(a->data(ItemDataKeys::FlowHub).isValid());
        EXPECT_FALSE(a->data(ItemDataKeys::InspectKind).isValid());
        EXPECT_FALSE(a->data(ItemDataKeys::InspectIndex).isValid());
    }
    // Items the scene deleted on its own are no longer the reuse's.
    reuse.beginFrame(&scene);
    addCentredText(&scene, colour, "HUB 1", centre, &reuse);
    // Here clear() runs without beginFrame() before it and deletes a text the reuse has handed
    // out. The next beginFrame() must neither touch that item nor put it back.
    scene.clear();
    reuse.beginFrame(&scene);
    EXPECT_TRUE(scene.items().isEmpty());
}

class ZoomTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // At scale 1 this is ten times the width of the 400 pixel views, which gives the scroll
        // bars room to move.
        scene.addRect(-2000, -2000, 4000, 4000);
    }
    // The views are locals of the tests, so they are destroyed before this scene.
    QGraphicsScene scene;
};

TEST_F(ZoomTest, TopViewZoomsWithControlOnlyAndRefusesStepsBeyondItsRange) {
    TopView view(&scene);
    view.resize(400, 300);
    showAndSettle(&view);
    turnWheel(&view, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.15);
    turnWheel(&view, -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.0);

    view.setTransform(QTransform::fromScale(7.5, 7.5));
    // Read after setTransform(), which can itself move the scroll bars.
    const int scroll = view.verticalScrollBar()->value();
    turnWheel(&view, 120, Qt::ControlModifier); // 7.5 × 1.15 > 8
    EXPECT_EQ(view.transform().m11(), 7.5);
    EXPECT_EQ(view.verticalScrollBar()->value(), scroll);
    // 0.031 / 1.15 is about 0.027, which is refused: the scale stays as it was and does not snap
    // to the limit.
    view.setTransform(QTransform::fromScale(0.031, 0.031));
    turnWheel(&view, -120, Qt::ControlModifier);
    EXPECT_EQ(view.transform().m11(), 0.031);
    view.setTransform(QTransform::fromScale(8.0 / 1.15, 8.0 / 1.15));
    turnWheel(&view, 120, Qt::ControlModifier); // lands on 8, the end included
    EXPECT_NEAR(view.transform().m11(), 8.0, 1e-12);

    // Without Control the wheel scrolls and never zooms.
    view.setTransform(QTransform::fromScale(1.0, 1.0));
    const int before = view.verticalScrollBar()->value();
    turnWheel(&view, -120, Qt::NoModifier);
    EXPECT_EQ(view.transform().m11(), 1.0);
    EXPECT_GT(view.verticalScrollBar()->value(), before);
    // Only a positive delta zooms in; zero counts as a step out.
    EXPECT_DOUBLE_EQ(topViewZoomFactor(-1), 1.0 / 1.15);
    EXPECT_DOUBLE_EQ(topViewZoomFactor(0), 1.0 / 1.15);
}

TEST_F(ZoomTest, FlowViewZoomStopsAtItsEndsAndWheelNeverScrolls) {
    EzuFlowGraphicsView view(&scene);
    view.resize(400, 300);
    showAndSettle(&view);
    zoomFlowView(&view, 1.2);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.2);
    view.setTransform(QTransform::fromScale(12.0, 12.0));
    zoomFlowView(&view, 1.2);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 12.0);
    view.setTransform(QTransform::fromScale(0.021, 0.021));
    zoomFlowView(&view, 1.0 / 1.2);
    // 0.021 / 1.2 = 0.0175 is cut to 0.02, whereas TopView would have kept the old scale. Both
    // axes are checked because they must stay equal.
    EXPECT_DOUBLE_EQ(view.transform().m11(), 0.02);
    EXPECT_DOUBLE_EQ(view.transform().m22(), 0.02);

    view.resetTransform();
    const int scroll = view.verticalScrollBar()->value();
    turnWheel(&view, 240, Qt::NoModifier); // two notches: 1.2²
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.44);
    turnWheel(&view, -120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 1.2);
    EXPECT_EQ(view.verticalScrollBar()->value(), scroll);
}

class PlaybackTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        slider.setRange(0, 4);
        // The signal fires only when the value changes, so drawn lists the frames actually moved
        // to, in order.
        QObject::connect(&slider, &QSlider::valueChanged, [this](int v) { drawn.push_back(v); });
    }

    QWidget parent;
    // Declared after parent, so it is destroyed first and has left the parent's children by the
    // time the parent deletes those.
    QSlider slider{Qt::Horizontal, &parent};
    std::vector<int> drawn;
};

TEST_F(PlaybackTest, SpeedsAndControls) {
    PlaybackController playback(&slider, &parent);
    EXPECT_EQ(PlaybackController::frameInterval(0), 1000);
    EXPECT_EQ(PlaybackController::frameInterval(1), 500);
    EXPECT_EQ(PlaybackController::frameInterval(2), 250);
    EXPECT_EQ(PlaybackController::frameInterval(3), 125);
    EXPECT_EQ(playback.playButton()->text(), "Play");
    EXPECT_EQ(playback.pauseButton()->text(), "Pause");
    QStringList speeds;
    for (int i = 0; i < playback.speedBox()->count(); ++i) {
        speeds << playback.speedBox()->itemText(i);
    }
    EXPECT_EQ(speeds, QStringList({"0.5x", "1x", "2x", "4x"}));
    EXPECT_EQ(playback.speedBox()->currentText(), "1x");
    EXPECT_FALSE(playback.timer()->isActive());

    // A speed change while stopped waits for the next Play.
    playback.speedBox()->setCurrentIndex(3);
    EXPECT_FALSE(playback.timer()->isActive());
    playback.playButton()->click();
    EXPECT_TRUE(playback.timer()->isActive());
    EXPECT_EQ(playback.timer()->interval(), 125);
    playback.speedBox()->setCurrentIndex(0);
    // While the timer runs, a new speed applies at once, without another Play.
    EXPECT_EQ(playback.timer()->interval(), 1000);
    playback.pauseButton()->click();
    EXPECT_FALSE(playback.timer()->isActive());
    // Nothing here processes events, so no tick can arrive, and Play on the first frame moves
    // nothing by itself.
    EXPECT_TRUE(drawn.empty());
}

TEST_F(PlaybackTest, TimerPlaysToTheEndAndPlayRewindsFromThere) {
    PlaybackController playback(&slider, &parent);
    playback.speedBox()->setCurrentIndex(3);
    slider.setValue(2);
    // Drops the entry that setValue(2) has just caused.
    drawn.clear();
    playback.play();
    // play() returns at once; the ticks arrive while waitUntil() processes events.
    waitUntil([&] { return !playback.timer()->isActive(); });
    EXPECT_EQ(drawn, std::vector<int>({3, 4}));
    EXPECT_FALSE(playback.timer()->isActive());

    drawn.clear();
    playback.play(); // at the last frame: back to the first, then on
    // The rewind happens inside play(), before any tick.
    EXPECT_EQ(drawn, std::vector<int>({0}));
    waitUntil([&] { return slider.value() == 2; });
    playback.pause();
    EXPECT_EQ(drawn, std::vector<int>({0, 1, 2}));
}

TEST_F(PlaybackTest, SingleFrameStopsAtTheFirstTimeout) {
    slider.setRange(0, 0);
    PlaybackController playback(&slider, &parent);
    playback.speedBox()->setCurrentIndex(3);
    // First and last frame coincide, so a rewind changes no value and emits no signal.
    playback.play();
    EXPECT_TRUE(playback.timer()->isActive());
    waitUntil([&] { return !playback.timer()->isActive(); });
    EXPECT_FALSE(playback.timer()->isActive());
    EXPECT_TRUE(drawn.empty());
}

} // namespace
