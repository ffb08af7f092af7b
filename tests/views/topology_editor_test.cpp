/*
 * Checks what the topology editor draws and how its buttons and the mouse change the scene and the
 * configuration. The geometry builds up in stages: the default layout places the nodes, positions
 * already arranged survive rebuilds, and the edges are routed from wherever the nodes stand, which
 * is why many expected values are worked out from node positions. Mouse helpers take scene
 * coordinates but act on viewport pixels, so dragged positions are compared with a tolerance.
 * Editing a line by double-click is deferred until the event has been handled, and that test has
 * to run the pending events before it checks the result.
 */
#include "views/topology_editor.h"

#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "gui_support/dialog_test_helpers.h"
#include "support/network_builder.h"
#include "topology_editor_test_support.h"
#include "views/common/top_view.h"
#include "views/ezu_edit_chip.h"
#include "views/ezu_edit_edge.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class TopologyEditorTest : public TopologyEditorFixture {};

// The texts come in the order of the dialog's object tree, so the expected list depends on how the
// buttons were created and parented, not on where they appear on screen.
QStringList buttonTexts(QWidget* dialog) {
    QStringList texts;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        texts << button->text();
    }
    return texts;
}

// Circle positions pass through sine and cosine, so they are compared within 1e-9 instead of
// exactly.
void expectNear(const QPointF& actual, const QPointF& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

std::vector<QPointF> nodePositions(const TopologyEditorState& state) {
    std::vector<QPointF> positions;
    for (const EzuEditNode* node : state.nodes) {
        positions.push_back(node->pos());
    }
    return positions;
}

TEST_F(TopologyEditorTest, DialogHoldsItsButtonsKindsHintAndView) {
    TopologyEditorState& editor = openEditor();
    EXPECT_EQ(editor.dialog->windowTitle(), "Interactive Topology Editor");
    EXPECT_EQ(editor.dialog->size(), QSize(1100, 760));
    EXPECT_EQ(buttonTexts(editor.dialog),
              QStringList({"Add HUB", "Remove last HUB", "Connect selected HUBs", "Edit lines",
                           "Auto arrange", "Fit", "Close", "Add resource to selected HUB",
                           "Save layout", "Load layout", "Validate network"}));
    QStringList kinds;
    for (int i = 0; i < editor.kindCombo->count(); ++i) {
        kinds << editor.kindCombo->itemText(i);
    }
    EXPECT_EQ(kinds,
              QStringList({"Provider", "Consumer", "B_Storage", "Sinker", "External Provider"}));
    EXPECT_EQ(editor.kindCombo->currentIndex(), 0);
    EXPECT_EQ(editor.hint->text(),
              "Drag HUBs to arrange; Ctrl-click two HUBs to connect; Ctrl+wheel to zoom. "
              "Double-click a HUB to manage its resources. Changes apply to the current "
              "scenario.");
    EXPECT_TRUE(editor.hint->wordWrap());
    EXPECT_EQ(editor.view->dragMode(), QGraphicsView::RubberBandDrag);
    EXPECT_EQ(editor.view->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
    EXPECT_EQ(editor.view->scene(), editor.scene);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* button : editor.dialog->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    }
    clickButton(editor.dialog, "Close");
    EXPECT_FALSE(editor.dialog->isVisible());
    // Close ends the dialog as accepted: edits are applied as they are made, so there is nothing
    // left to confirm or discard.
    EXPECT_EQ(editor.dialog->result(), QDialog::Accepted);
}

TEST_F(TopologyEditorTest, DefaultLayoutIsACircleOnlyWithAsManyLinesAsHubs) {
    // Two HUBs, one line: grid, spacing 380 while no HUB has more than 4 chips.
    EXPECT_EQ(defaultEditorLayout({3, 4}, 1), (std::vector<QPointF>{{0, 0}, {380, 0}}));
    // The first argument gives the chips of each HUB, the second the number of lines. Two lines
    // for three HUBs are one too few for a circle, so the grid stays.
    EXPECT_EQ(defaultEditorLayout({0, 0, 0}, 2),
              (std::vector<QPointF>{{0, 0}, {380, 0}, {760, 0}}));
    // 13 chips: 7 rows, 310 -> 380 still; 19 chips: 10 rows, 400.
    EXPECT_EQ(defaultEditorLayout({13, 0}, 0)[1], QPointF(380, 0));
    // With two chips to a row, both figures fit 100 plus 30 per row, with 380 as the minimum. The
    // fullest HUB sets the spacing for all, even when it is not the first.
    EXPECT_EQ(defaultEditorLayout({0, 19}, 0)[1], QPointF(400, 0));
    // Five per row.
    const std::vector<QPointF> grid = defaultEditorLayout(std::vector<int>(7, 0), 0);
    // Index 4 ends the first row at 4 × 380 = 1520; index 5 wraps to x = 0 in a second row, one
    // spacing further down.
    EXPECT_EQ(grid[4], QPointF(1520, 0));
    EXPECT_EQ(grid[5], QPointF(0, 380));
    EXPECT_EQ(grid[6], QPointF(380, 380));
    // A single HUB with one line has as many lines as HUBs but stays at the origin. The circle's
    // radius would need a division by sin(π), which is practically zero.
    EXPECT_EQ(defaultEditorLayout({5}, 1), (std::vector<QPointF>{{0, 0}}));

    // Three HUBs, three lines: HUB 1 on top, clockwise, neighbours 380 apart.
    const double pi = std::numbers::pi;
    // Neighbours among n points on a circle of radius r are 2r·sin(π/n) apart. Solved for r with n
    // = 3 and a distance of 380, this gives about 219.4.
    const double radius = 380.0 / (2.0 * std::sin(pi / 3.0));
    const std::vector<QPointF> circle = defaultEditorLayout({0, 0, 0}, 3);
    ASSERT_EQ(circle.size(), 3u);
    expectNear(circle[0], {0.0, -radius}, "HUB 1");
    // HUB 2 is 120 degrees clockwise from the top. Scene y grows downwards, so this is 30 degrees
    // below the x axis and both coordinates are positive, about (190, 109.7).
    expectNear(circle[1], {radius * std::cos(pi / 6.0), radius * std::sin(pi / 6.0)}, "HUB 2");
    expectNear(circle[2], {-radius * std::cos(pi / 6.0), radius * std::sin(pi / 6.0)}, "HUB 3");
    EXPECT_NEAR(std::hypot(circle[1].x() - circle[0].x(), circle[1].y() - circle[0].y()), 380.0,
                1e-9);
    // There are more lines than HUBs here, and 19 chips each mean ten rows: the first two HUBs are
    // 400 apart, not 380.
    const std::vector<QPointF> large = defaultEditorLayout(std::vector<int>(32, 19), 40);
    EXPECT_NEAR(std::hypot(large[1].x() - large[0].x(), large[1].y() - large[0].y()), 400.0, 1e-9);
}

TEST_F(TopologyEditorTest, NodesCarryTheirChipsAndEdgesTheirLines) {
    installEmptyHubs(3);
    g_hubs[0].providers = {resource("P1", 5), resource("P2", 5)};
    g_hubs[0].consumers = {resource("A_consumer_with_a_very_long_identifier", 5)};
    g_hubs[0].sinkers = {resource("S1", 5)};
    g_hubs[2].providers = {resource(std::string(30, 'W'), 5)};
    g_hubs[0].bStorage = {resource("B1", 5)};
    g_externalProviders[0].enabled = true;
    g_externalProviders[1].enabled = false;
    addLine(0, 1, 50, 0.98, 10);
    g_lines.push_back({0, 7, 1, 1, 0, 1, 1, true}); // beyond the HUBs: not drawn
    addLine(1, 2, 40, 0.5, 2, false);
    TopologyEditorState& editor = openEditor();

    ASSERT_EQ(editor.nodes.size(), 3u);
    const EzuEditNode* node = editor.nodes[0];
    EXPECT_EQ(node->rect(), QRectF(-55, -24, 110, 48));
    EXPECT_EQ(node->pen().color(), QColor("#159DC5"));
    EXPECT_EQ(node->pen().widthF(), 2.0);
    EXPECT_EQ(node->zValue(), 1.0);
    EXPECT_TRUE(node->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(node->flags() & QGraphicsItem::ItemIsSelectable);
    // Chips follow the order of the kinds, not the order of assignment above, so B1 precedes S1
    // and the external provider comes last. Labels are cut to 20 characters; the tooltip checked
    // below keeps the full ID.
    EXPECT_EQ(chipTexts(node),
              QStringList({"P1", "P2", "A_consumer_with_a_ve", "B1", "S1", "External Provider"}));
    // A disabled external provider gets no chip.
    EXPECT_TRUE(chipTexts(editor.nodes[1]).isEmpty());
    // Twenty wide glyphs do not fit: shortened, never running out of the chip.
    const QGraphicsItem* wideChip = editor.nodes[2]->childItems().back();
    const auto* wide = static_cast<const EzuEditChipText*>(wideChip->childItems().front());
    EXPECT_TRUE(wide->text().endsWith(QChar(0x2026))) << wide->text().toStdString();
    // A chip's rect starts at -70 and is 140 wide, so 70 is its right edge. The text item's box
    // and the font's advance width are both held against it.
    EXPECT_LE(wide->mapRectToParent(wide->boundingRect()).right(), 70.0);
    EXPECT_LE(wide->mapToParent(QFontMetricsF(wide->font()).horizontalAdvance(wide->text()), 0).x(),
              70.0);

    std::vector<const QGraphicsRectItem*> chips;
    const QGraphicsTextItem* label = nullptr;
    for (const QGraphicsItem* child : node->childItems()) {
        // A node's direct children are its chips, which are plain rect items, and its label.
        // Whatever is not a rect is cast to the label's type, so a further kind of child would
        // need its own branch here.
        if (child->type() == QGraphicsRectItem::Type) {
            chips.push_back(static_cast<const QGraphicsRectItem*>(child));
        } else {
            label = static_cast<const QGraphicsTextItem*>(child);
        }
    }
    ASSERT_EQ(chips.size(), 6u);
    // Chips fill two columns at x = ±85, left first, in rows 30 apart starting at y = 45. The
    // sixth is on the right of the third row: 45 + 2 × 30 = 105.
    EXPECT_EQ(chips[0]->pos(), QPointF(-85, 45));
    EXPECT_EQ(chips[1]->pos(), QPointF(85, 45));
    EXPECT_EQ(chips[2]->pos(), QPointF(-85, 75));
    EXPECT_EQ(chips[5]->pos(), QPointF(85, 105));
    EXPECT_EQ(chips[0]->rect(), QRectF(-70, -12, 140, 24));
    EXPECT_EQ(chips[0]->pen().color(), QColor("#8295A8"));
    EXPECT_EQ(chips[2]->toolTip(), "A_consumer_with_a_very_long_identifier");
    EXPECT_EQ(chips[5]->toolTip(), "External Provider");
    // The text on a chip accepts no mouse buttons, so a press on it goes on to the items beneath.
    EXPECT_EQ(chips[0]->childItems().front()->acceptedMouseButtons(), Qt::NoButton);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->toPlainText(), "HUB 1");
    EXPECT_EQ(label->mapRectToParent(label->boundingRect()).center(), QPointF(0, 0));

    // Three lines are configured, but the one to index 7 has no node to end at. It is skipped in
    // edges and edgeLines alike, so these two share an index that can differ from the one in
    // g_lines: edgeLines[1] is g_lines[2].
    ASSERT_EQ(editor.edges.size(), 2u);
    ASSERT_EQ(editor.edgeLines.size(), 2u);
    EXPECT_EQ(editor.edgeLines[1], g_lines[2]);
    EXPECT_EQ(editor.edges[1]->toolTip(),
              "HUB 2 → 3: 40 kW / η 0.5 | HUB 3 → 2: 40 kW / η 0.5 | 2 km | "
              "Legacy compatibility");
    EXPECT_EQ(editor.edges[0]->pen().color(), QColor("#8295A8"));
    // Edges lie at -1 under the nodes at 1, and without flags they can be neither dragged nor
    // selected.
    EXPECT_EQ(editor.edges[0]->zValue(), -1.0);
    EXPECT_EQ(editor.edges[0]->flags(), QGraphicsItem::GraphicsItemFlags());
    // A build leaves a margin of 70 around the items; the Fit button uses 30.
    EXPECT_EQ(editor.scene->sceneRect(),
              editor.scene->itemsBoundingRect().adjusted(-70, -70, 70, 70));
}

// Drawn before and after the dialog is polished, in the theme's panel and text colours.
TEST_F(TopologyEditorTest, NodesAndChipsTakeTheThemeColours) {
    for (bool dark : {true, false}) {
        applyTheme(dark);
        const ThemeColours colours = themeColours(dark);
        TopologyEditorState& editor = openEditor();
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            // Fetched anew in each pass, because rebuild() replaces the nodes.
            const EzuEditNode* node = editor.nodes[0];
            EXPECT_EQ(node->brush().color(), QColor(colours.panel)) << dark;
            for (const QGraphicsItem* child : node->childItems()) {
                if (child->type() == QGraphicsRectItem::Type) {
                    const auto* chip = static_cast<const QGraphicsRectItem*>(child);
                    const auto* text =
                        static_cast<const EzuEditChipText*>(chip->childItems().front());
                    EXPECT_EQ(chip->brush().color(), QColor(colours.panel)) << dark;
                    EXPECT_EQ(text->brush().color(), QColor(colours.text)) << dark;
                } else {
                    EXPECT_EQ(static_cast<const QGraphicsTextItem*>(child)->defaultTextColor(),
                              QColor(colours.text))
                        << dark;
                }
            }
            editor.rebuild();
        }
    }
}

TEST_F(TopologyEditorTest, LineSummaryNamesBothDirections) {
    // Indices are stored from zero and shown from one, so 11 reads as HUB 12. Numbers keep six
    // significant digits: 0.123456789 becomes 0.123457, and 1500000 below becomes 1.5e+06. The
    // final flag chooses between "Legacy compatibility" for false and "Single direction" for true.
    EXPECT_EQ(lineSummaryText({0, 11, 50, 0.98, 10.5, 40, 0.123456789, false}),
              "HUB 1 → 12: 50 kW / η 0.98 | HUB 12 → 1: 40 kW / η 0.123457 | 10.5 km | "
              "Legacy compatibility");
    EXPECT_EQ(lineSummaryText({2, 0, 1500000, 1, 0, 0, 1, true}),
              "HUB 3 → 1: 1.5e+06 kW / η 1 | HUB 1 → 3: 0 kW / η 1 | 0 km | Single direction");
}

TEST_F(TopologyEditorTest, EdgesHaveTheirOwnLaneAboveTheHighestNode) {
    installEmptyHubs(3);
    addLine(0, 1, 1, 1, 0);
    addLine(2, 1, 1, 1, 0);
    TopologyEditorState& editor = openEditor();
    // Grid: nodes at y = 0 reach up to -25 (half the outline), so the first lane is at -50.
    const double dx0 = -40.0 + 80.0 / 3.0;
    // Attachment points spread over 80 units around a node's centre, one per edge. With two edges,
    // edge k sits at -40 + 80(k + 1)/3, about -13.3 and 13.3, so their vertical parts never
    // coincide at a shared HUB.
    const double dx1 = -40.0 + 160.0 / 3.0;
    EXPECT_EQ(pathPoints(editor.edges[0]),
              (std::vector<QPointF>{{dx0, -24}, {dx0, -50}, {380 + dx0, -50}, {380 + dx0, -24}}));
    // The second lane runs 18 above the first, at -68. The path starts at the line's A end, which
    // is HUB 3 at x = 760, and leaves each node at its top edge, 24 above the centre.
    EXPECT_EQ(pathPoints(editor.edges[1]),
              (std::vector<QPointF>{
                  {760 + dx1, -24}, {760 + dx1, -68}, {380 + dx1, -68}, {380 + dx1, -24}}));

    // A node moved up lifts every lane; the edges follow at once.
    editor.nodes[2]->setPos(700, -200);
    // The raised node reaches up to -225 and the first lane lies 25 above that, at -250. This edge
    // does not touch the moved node, yet its lane rises too.
    EXPECT_EQ(pathPoints(editor.edges[0]),
              (std::vector<QPointF>{{dx0, -24}, {dx0, -250}, {380 + dx0, -250}, {380 + dx0, -24}}));
    EXPECT_EQ(pathPoints(editor.edges[1]),
              (std::vector<QPointF>{
                  {700 + dx1, -224}, {700 + dx1, -268}, {380 + dx1, -268}, {380 + dx1, -24}}));
    // Clicks within 6 of a line hit it.
    EXPECT_TRUE(editor.edges[0]->contains(QPointF(190, -250 + 5.5)));
    EXPECT_FALSE(editor.edges[0]->contains(QPointF(190, -250 + 6.5)));
    // Qt looks for hits within the bounding rect, so it has to enclose the whole click band and is
    // 6 wider than the path on each side.
    EXPECT_EQ(editor.edges[0]->boundingRect(),
              editor.edges[0]->shape().controlPointRect().adjusted(-6, -6, 6, 6));
}

TEST_F(TopologyEditorTest, DraggingSelectedNodesMovesThemAllAndRoutesOncePerMove) {
    installEmptyHubs(3);
    addLine(0, 1, 1, 1, 0);
    addLine(1, 2, 1, 1, 0);
    TopologyEditorState& editor = openEditor();
    int passes = 0;
    for (EzuEditNode* node : editor.nodes) {
        // This assignment replaces the callback the node had, so it has to route the edges itself
        // besides counting; otherwise the path checked below would be out of date.
        node->positionChanged = [&] {
            ++passes;
            routeEditorEdges(editor);
        };
    }
    editor.nodes[0]->setSelected(true);
    editor.nodes[1]->setSelected(true);
    pressAt({0, 0});
    moveTo({10, -30});
    moveTo({20, -60});
    releaseAt({20, -60});
    // Viewport pixels: within one scene unit of the target at this zoom.
    const QPointF moved = editor.nodes[0]->pos();
    EXPECT_NEAR(moved.x(), 20, 1);
    EXPECT_NEAR(moved.y(), -60, 1);
    EXPECT_EQ(editor.nodes[1]->pos(), moved + QPointF(380, 0));
    EXPECT_EQ(editor.nodes[2]->pos(), QPointF(760, 0));
    // Two nodes moved in two steps, which would be four passes if each node reported its own move.
    // Two passes mean one per mouse move.
    EXPECT_EQ(passes, 2);
    const double dx0 = -40.0 + 80.0 / 3.0;
    // The two dragged nodes are now the highest, so the lane lies 50 above them and no longer
    // depends on the third node at y = 0.
    const double lane = moved.y() - 50;
    EXPECT_EQ(pathPoints(editor.edges[0]),
              (std::vector<QPointF>{{moved.x() + dx0, moved.y() - 24},
                                    {moved.x() + dx0, lane},
                                    {moved.x() + 380 + dx0, lane},
                                    {moved.x() + 380 + dx0, moved.y() - 24}}));

    // A chip is no target of its own: dragging it drags its node alone.
    editor.nodes[0]->setSelected(false);
    editor.nodes[1]->setSelected(false);
    g_hubs[2].providers = {resource("P1", 5)};
    // The rebuild takes its positions from what was captured. Without this call the dragged
    // arrangement would not carry over, and the later comparison with `moved` relies on it.
    captureNodePositions(editor);
    editor.rebuild();
    // The first chip's centre, in the left column of the first row. It lies outside the node's own
    // outline, so only the chip can be hit there.
    const QPointF chip = editor.nodes[2]->pos() + QPointF(-85, 45);
    pressAt(chip);
    moveTo(chip + QPointF(0, 100));
    releaseAt(chip + QPointF(0, 100));
    EXPECT_EQ(editor.nodes[0]->pos(), moved);
    EXPECT_NEAR(editor.nodes[2]->pos().x(), 760, 1);
    EXPECT_NEAR(editor.nodes[2]->pos().y(), 100, 1);
    EXPECT_TRUE(editor.nodes[2]->isSelected());
}

TEST_F(TopologyEditorTest, RebuildsKeepTheArrangementAndPlaceANewHubOnTheGrid) {
    TopologyEditorState& editor = openEditor();
    editor.nodes[0]->setPos(-30, 45.25);
    DialogScript script;
    script.run([&] { clickButton(editor.dialog, "Add HUB"); });
    // The HUB count setter reports nothing, so no box follows.
    EXPECT_TRUE(script.titles().isEmpty());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(ezuHubCount(), 3);
    // The existing HUBs keep their places. The new one goes on a separate grid with columns 340
    // apart, so index 2 lands at x = 680, not at the 760 of the default layout.
    EXPECT_EQ(nodePositions(editor), (std::vector<QPointF>{{-30, 45.25}, {380, 0}, {680, 0}}));

    // Arranged again by hand, then back to the default layout.
    editor.nodes[2]->setPos(5, 5);
    clickButton(editor.dialog, "Auto arrange");
    EXPECT_EQ(nodePositions(editor), (std::vector<QPointF>{{0, 0}, {380, 0}, {760, 0}}));

    clickButton(editor.dialog, "Fit");
    EXPECT_EQ(editor.scene->sceneRect(),
              editor.scene->itemsBoundingRect().adjusted(-30, -30, 30, 30));

    // The sixth HUB starts the second row of the grid of new HUBs.
    installEmptyHubs(5);
    // Installing five HUBs changes only the configuration. Auto arrange brings the scene up to
    // date in default positions, which Add HUB then keeps.
    clickButton(editor.dialog, "Auto arrange");
    clickButton(editor.dialog, "Add HUB");
    ASSERT_EQ(editor.nodes.size(), 6u);
    EXPECT_EQ(editor.nodes[4]->pos(), QPointF(1520, 0));
    // Index 5 is column 0 of row 1 in the grid for new HUBs, whose rows are 320 apart, while HUB 5
    // still stands at 4 × 380 from the default layout.
    EXPECT_EQ(editor.nodes[5]->pos(), QPointF(0, 320));
}

TEST_F(TopologyEditorTest, HubCountButtonsStopAtTheirEnds) {
    installEmptyHubs(32);
    TopologyEditorState& editor = openEditor();
    DialogScript full;
    full.run([&] { clickButton(editor.dialog, "Add HUB"); });
    EXPECT_EQ(ezuHubCount(), 32);
    // 32 is the upper end: the button leaves the count alone and shows no message.
    EXPECT_TRUE(full.titles().isEmpty());

    installEmptyHubs(1);
    editor.rebuild();
    DialogScript single;
    single.run([&] { clickButton(editor.dialog, "Remove last HUB"); });
    // The last remaining HUB cannot be removed, and the confirmation question is not even asked.
    EXPECT_TRUE(single.titles().isEmpty());
    EXPECT_EQ(ezuHubCount(), 1);
}

TEST_F(TopologyEditorTest, RemovingTheLastHubAsksFirst) {
    installEmptyHubs(3);
    addLine(1, 2, 1, 1, 0);
    TopologyEditorState& editor = openEditor();
    editor.nodes[0]->setPos(11, 12);
    DialogScript declined;
    declined.then(pressButton(QMessageBox::No));
    declined.run([&] { clickButton(editor.dialog, "Remove last HUB"); });
    EXPECT_EQ(declined.titles(), QStringList({"Remove HUB"}));
    EXPECT_EQ(declined.texts(),
              QStringList({"Remove the last HUB and its resources, links and events?"}));
    EXPECT_EQ(ezuHubCount(), 3);

    DialogScript accepted;
    accepted.then(pressButton(QMessageBox::Yes));
    accepted.run([&] { clickButton(editor.dialog, "Remove last HUB"); });
    EXPECT_EQ(ezuHubCount(), 2);
    // The only line ended at the removed HUB, so it goes with it, from the configuration and from
    // the scene.
    EXPECT_TRUE(ezuLines().empty());
    EXPECT_TRUE(editor.edges.empty());
    EXPECT_EQ(nodePositions(editor), (std::vector<QPointF>{{11, 12}, {380, 0}}));
}

TEST_F(TopologyEditorTest, ValidateShowsTheRuleCheckVerdict) {
    TopologyEditorState& editor = openEditor();
    DialogScript passed;
    passed.then(pressButton(QMessageBox::Ok));
    passed.run([&] { clickButton(editor.dialog, "Validate network"); });
    EXPECT_EQ(passed.titles(), QStringList({"Network validation"}));
    EXPECT_EQ(passed.texts(), QStringList({"Validation passed."}));

    // The fixture's network already has one line, so this one, with a zero A → B efficiency, is
    // reported as link #2.
    g_lines.push_back({0, 1, 1, 0, 0, 1, 1, true});
    DialogScript failed;
    failed.then(pressButton(QMessageBox::Ok));
    failed.run([&] { clickButton(editor.dialog, "Validate network"); });
    EXPECT_EQ(failed.texts(), QStringList({"Invalid inter-HUB link #2"}));
}

TEST_F(TopologyEditorTest, ClickingAnEdgeShowsItsLineWithTheTariff) {
    // The setter takes the whole record, so the current one is read first and only the tariff is
    // changed.
    MarketSettlement market = ezuMarketSettlement();
    market.transmissionTariff = 0.0123456789;
    ASSERT_TRUE(ezuSetMarketSettlement(market));
    TopologyEditorState& editor = openEditor();
    ASSERT_EQ(editor.edges.size(), 1u);
    // Path point 1 is the corner where the edge reaches its lane. A hundred units to its right is
    // on the horizontal stretch, well above the nodes.
    const QPointF lane = pathPoints(editor.edges[0])[1] + QPointF(100, 0);
    clickAt(lane);
    EXPECT_EQ(editor.hint->text(),
              lineSummaryText(ezuLines()[0]) + " | Tariff: 0.0123457 EUR/(kWh·km)");
    // A chip does nothing of its own: the node under it is selected, the hint stays.
    clickAt(editor.nodes[1]->pos() + QPointF(85, 45));
    EXPECT_TRUE(editor.nodes[1]->isSelected());
    EXPECT_EQ(editor.hint->text(),
              lineSummaryText(ezuLines()[0]) + " | Tariff: 0.0123457 EUR/(kWh·km)");
}

// The line editor opens once the double-click has been handled, and the rebuild that deletes
// the edge follows the commit.
TEST_F(TopologyEditorTest, DoubleClickingAnEdgeEditsItsLineAfterwards) {
    TopologyEditorState& editor = openEditor();
    const QPointF lane = pathPoints(editor.edges[0])[1] + QPointF(100, 0);
    // Marked, not compared by address: the edge that replaces it may take its freed memory.
    editor.edges[0]->setData(0, QStringLiteral("before the edit"));
    // Starts as true so that the check below fails if the lambda never reaches the assignment.
    bool openedInside = true;
    DialogScript script;
    script.then([](QWidget* dialog) {
        setFieldText(dialog, "A → B capacity [kW]", "75");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    script.run([&] {
        doubleClickAt(lane);
        openedInside = !script.titles().isEmpty();
        runPendingEvents();
    });
    EXPECT_FALSE(openedInside);
    EXPECT_EQ(script.titles(), QStringList({"Inter-HUB connection"}));
    EXPECT_EQ(ezuLines()[0].capacityAB, 75.0);
    ASSERT_EQ(editor.edges.size(), 1u);
    // The old edge carried a value under key 0. An invalid one here means a different edge object
    // has taken its place.
    EXPECT_FALSE(editor.edges[0]->data(0).isValid());
    EXPECT_EQ(editor.edgeLines[0].capacityAB, 75.0);

    // Cancelled: nothing committed, no rebuild.
    const EzuEditEdge* kept = editor.edges[0];
    DialogScript cancelled;
    cancelled.then(rejectDialog());
    cancelled.run([&] {
        // The earlier point still hits the edge, because the edit changed a capacity and not the
        // route.
        doubleClickAt(lane);
        runPendingEvents();
    });
    EXPECT_EQ(cancelled.titles(), QStringList({"Inter-HUB connection"}));
    EXPECT_EQ(editor.edges[0], kept);
}

} // namespace
