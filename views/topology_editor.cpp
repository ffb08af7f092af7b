/*
 * Draws the configured network as a scene and turns clicks on it into edits. One
 * TopologyEditorState ties the dialog, its view and the drawn items together: buttons and
 * double-clicks call actions on it, the actions change the engine's configuration, and
 * state.rebuild then deletes the items and draws the network again from the engine. A rebuild
 * places the HUBs by state.nodePositions, so dragged positions have to be captured there first or
 * they are lost. Dragging a HUB changes no configuration and leads to new edge routes without a
 * rebuild.
 */
#include "views/topology_editor.h"

#include "engine/engine_interface.h"
#include "views/common/fit_to_items.h"
#include "views/common/top_view.h"
#include "views/ezu_edit_chip.h"
#include "views/ezu_edit_edge.h"
#include "views/graphical_layout.h"
#include "views/topology_editor_actions.h"
#include "widgets/number_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int kNumberPrecision = 6;
// Room around the items after a rebuild; Fit uses the tighter margin below.
constexpr double kSceneMargin = 70.0;
constexpr double kFitMargin = 30.0;

// Nodes and chips, centred on their own origin.
const QRectF kNodeRect(-55.0, -24.0, 110.0, 48.0);
const QRectF kChipRect(-70.0, -12.0, 140.0, 24.0);
// A chip 140 wide centred at 85 reaches from 15 to 155, so the two columns leave 30 free between
// them and a HUB with chips in both is 310 wide.
constexpr double kChipColumn = 85.0;   // chip centres left and right of the node centre
constexpr double kFirstChipRow = 45.0; // below the node centre
// Chips are 24 high, so rows 30 apart leave 6 between them.
constexpr double kChipRowSpacing = 30.0;
constexpr int kChipTextLength = 20;
constexpr double kChipTextLeft = -65.0;
constexpr double kChipTextWidth = 70.0 - 2.0 - kChipTextLeft; // to the chip's right edge

// A HUB beyond the positions kept gets its place on a grid of five per row.
constexpr double kNewHubColumnSpacing = 340.0;
constexpr double kNewHubRowSpacing = 320.0;
constexpr int kHubsPerGridRow = 5;

// Edge routing.
constexpr double kEdgeSpread = 80.0; // edges leave their nodes within ±40 of the centre
constexpr double kFirstLaneGap = 25.0;
constexpr double kLaneSpacing = 18.0;

// The outlines keep these colours under whatever palette; fills and text follow the view's
// palette.
const QColor kNodeOutline(0x15, 0x9D, 0xC5);
const QColor kChipOutline(0x82, 0x95, 0xA8); // chips and edges

const QString kHintText = QStringLiteral(
    "Drag HUBs to arrange; Ctrl-click two HUBs to connect; Ctrl+wheel to zoom. Double-click a "
    "HUB to manage its resources. Changes apply to the current scenario.");

QString number(double value) {
    return numberText(value, kNumberPrecision);
}

// The identifiers of a HUB's chips: its resources of the four kinds in list order, then its
// External Provider when that is enabled.
std::vector<QString> chipIdentifiers(int hub) {
    // A chip's place in this list decides where it is drawn. The loop needs the kinds from
    // Provider to Sinker to be consecutive integers.
    std::vector<QString> ids;
    for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
        for (const ResourceView& record : ezuResources(hub, kind)) {
            ids.push_back(QString::fromStdString(record.id));
        }
    }
    if (ezuExternalProvider(hub).enabled) {
        ids.push_back(QStringLiteral("External Provider"));
    }
    return ids;
}

// The first characters of an identifier, never half of a surrogate pair.
QString chipText(const QString& id) {
    QString text = id.left(kChipTextLength);
    // QString counts UTF-16 units, so the cut can fall inside a pair: 19 letters and an emoji
    // leave a lone high surrogate as unit 20, which is dropped to give 19. A shorter text was not
    // cut, and the length test also keeps back() off an empty string.
    if (text.size() == kChipTextLength && text.back().isHighSurrogate()) {
        text.chop(1);
    }
    return text;
}

// Twenty characters of the default font overrun a chip; a smaller one keeps them inside.
QFont chipFont() {
    QFont font;
    font.setPointSizeF(font.pointSizeF() * 0.75);
    return font;
}

// Even `u` go to the left column and odd ones to the right, two per row: u = 3 lands at x = 85, y
// = 45 + 30 = 75. The chip is a child of the node, so it moves and is deleted with it. The tool
// tip holds the whole identifier because the drawn text may be cut.
void addChip(EzuEditNode* node, int u, const QString& id, const QPalette& palette,
             const QFont& font) {
    auto* chip = new EzuEditChip(kChipRect, node);
    chip->setPos(u % 2 == 0 ? -kChipColumn : kChipColumn,
                 kFirstChipRow + kChipRowSpacing * static_cast<double>(u / 2));
    chip->setBrush(palette.base());
    chip->setPen(QPen(kChipOutline, 1.0));
    chip->setToolTip(id);
    // From the chip's text margin to its right edge, in its full height.
    auto* text = new EzuEditChipText(
        chipText(id), font, QRectF(0.0, kChipRect.top(), kChipTextWidth, kChipRect.height()), chip);
    text->setBrush(palette.text());
    text->setPos(kChipTextLeft, 0.0);
}

QPointF nodePosition(const TopologyEditorState& state, int hub) {
    // The list can be shorter than the HUB count, as after adding a HUB: index 7 without a kept
    // position gets column 2, row 1, which is (680, 320). Surplus positions are ignored.
    if (static_cast<std::size_t>(hub) < state.nodePositions.size()) {
        return state.nodePositions[static_cast<std::size_t>(hub)];
    }
    return {static_cast<double>(hub % kHubsPerGridRow) * kNewHubColumnSpacing,
            static_cast<double>(hub / kHubsPerGridRow) * kNewHubRowSpacing};
}

EzuEditNode* makeNode(TopologyEditorState& state, int hub, const std::vector<QString>& chips) {
    // The view's palette is the application's, the theme's panel and text colours. The dialog's
    // own changes once the style sheet has polished it, which would recolour the nodes between
    // the first rebuild and the next.
    const QPalette palette = state.view->palette();
    auto* node = new EzuEditNode(hub);
    node->setRect(kNodeRect);
    node->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable |
                   QGraphicsItem::ItemSendsGeometryChanges);
    node->setZValue(1.0);
    node->setBrush(palette.base());
    node->setPen(QPen(kNodeOutline, 2.0));
    auto* label = new QGraphicsTextItem(QStringLiteral("HUB %1").arg(hub + 1), node);
    label->setDefaultTextColor(palette.color(QPalette::Text));
    // Puts the centre of the text on the node's origin, which is also the centre of its rectangle.
    label->setPos(-label->boundingRect().center());
    // Presses on the label fall through to the node, so it can be dragged and double-clicked there
    // too.
    label->setAcceptedMouseButtons(Qt::NoButton);
    const QFont font = chipFont();
    for (std::size_t u = 0; u < chips.size(); ++u) {
        addChip(node, static_cast<int>(u), chips[u], palette, font);
    }
    node->setPos(nodePosition(state, hub));
    node->cacheExtent();
    node->setMoveBatch(&state.moveBatch);
    // The callback holds a reference to the state, which therefore has to outlive the nodes.
    // positionChanged is left unset here; rebuildEditorScene sets it when nodes and edges are
    // complete.
    node->doubleClicked = [&state](int index) { hubResourcesMenuDialog(state, index); };
    return node;
}

// Needs state.nodes filled, since its size is the range check. The tariff is read once per rebuild
// and shown in the hint, not in the tool tip.
void addEdges(TopologyEditorState& state, const std::vector<LineRecord>& lines) {
    const int n = static_cast<int>(state.nodes.size());
    const QString tariff = QStringLiteral(" | Tariff: %1 EUR/(kWh·km)")
                               .arg(number(ezuMarketSettlement().transmissionTariff));
    for (const LineRecord& line : lines) {
        // routeEditorEdges indexes state.nodes with both HUBs unchecked, so a line to a HUB that
        // does not exist must not get an edge.
        if (line.hubA < 0 || line.hubA >= n || line.hubB < 0 || line.hubB >= n) {
            continue;
        }
        const QString summary = lineSummaryText(line);
        auto* edge = new EzuEditEdge;
        edge->setPen(QPen(kChipOutline, 2.0));
        edge->setZValue(-1.0);
        edge->setToolTip(summary);
        edge->clicked = [&state, text = summary + tariff] { state.hint->setText(text); };
        // The edit rebuilds the scene, which deletes this edge: it runs once the double-click
        // has been handled.
        edge->doubleClicked = [&state, line] {
            // The line is captured by value because the edge that owns the outer lambda will be
            // gone. With the dialog as context, a call still queued when the dialog is destroyed
            // is dropped.
            QTimer::singleShot(0, state.dialog,
                               [&state, line] { editLineFromEditor(line, state); });
        };
        state.scene->addItem(edge);
        // Both lists grow together, also when lines were skipped, so one index serves an edge and
        // its line.
        state.edges.push_back(edge);
        state.edgeLines.push_back(line);
    }
}

void clearScene(TopologyEditorState& state) {
    // Silenced first, so that no position change during the removal routes edges that are already
    // deleted.
    for (EzuEditNode* node : state.nodes) {
        node->positionChanged = nullptr;
    }
    // Items the scene has not polished yet are looked up in its list of them one by one as they
    // are deleted, which is quadratic at 50000 items; the posted polish empties that list.
    QCoreApplication::sendPostedEvents(state.scene, QEvent::MetaCall);
    // Deletes the nodes with their chips and the edges; the lists below hold plain pointers to
    // them and must be emptied along with it. nodePositions is kept for the next drawing.
    state.scene->clear();
    state.nodes.clear();
    state.edges.clear();
    state.edgeLines.clear();
}

// The view's scene rectangle fitted into it, aspect ratio kept.
void fitView(TopologyEditorState& state) {
    fitViewToSceneRect(state.view);
}

void addHub(TopologyEditorState& state) {
    // Has to come before the rebuild, which deletes the nodes. The new HUB has no captured
    // position and takes its grid place: with five HUBs kept, the sixth goes to (0, 320).
    captureNodePositions(state);
    const int count = ezuHubCount();
    if (count < kMaxHubs && ezuSetHubCount(count + 1)) {
        state.rebuild();
    }
}

void removeLastHub(TopologyEditorState& state) {
    const int count = ezuHubCount();
    // One HUB is left in place at least.
    if (count <= 1) {
        return;
    }
    if (QMessageBox::question(state.dialog, QStringLiteral("Remove HUB"),
                              QStringLiteral("Remove the last HUB and its resources, links and "
                                             "events?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::NoButton) != QMessageBox::Yes) {
        return;
    }
    // The captured list still includes the removed HUB; the rebuild does not use that last entry,
    // and the next capture leaves it out.
    captureNodePositions(state);
    ezuSetHubCount(count - 1);
    state.rebuild();
}

void autoArrange(TopologyEditorState& state) {
    // An empty list is what makes the rebuild compute the default layout. The view is fitted
    // afterwards, because the rebuild also sets a new scene rectangle.
    state.nodePositions.clear();
    state.rebuild();
    fitView(state);
}

void validateNetwork(TopologyEditorState& state) {
    std::string message;
    const bool passed = ezuValidate(message);
    QMessageBox::information(state.dialog, QStringLiteral("Network validation"),
                             passed ? QStringLiteral("Validation passed.")
                                    : QString::fromStdString(message));
}

QPushButton* addButton(QHBoxLayout* row, const QString& text, const std::function<void()>& action) {
    // Created without a parent; the dialog adopts it when the row is added to the dialog's layout.
    auto* button = new QPushButton(text);
    // Enter in the editor must not add a HUB or start another action.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, action);
    row->addWidget(button);
    return button;
}

// Expects state.dialog and state.scene to be set, and fills in kindCombo, hint and view. It must
// run before the first rebuild, which takes its colours from the view and repaints its viewport.
void buildDialog(TopologyEditorState& state) {
    QDialog* dialog = state.dialog;
    dialog->setWindowTitle(QStringLiteral("Interactive Topology Editor"));
    dialog->resize(1100, 760);
    auto* layout = new QVBoxLayout(dialog);

    auto* firstRow = new QHBoxLayout;
    addButton(firstRow, QStringLiteral("Add HUB"), [&state] { addHub(state); });
    addButton(firstRow, QStringLiteral("Remove last HUB"), [&state] { removeLastHub(state); });
    addButton(firstRow, QStringLiteral("Connect selected HUBs"), [&state] { connectHubs(state); });
    addButton(firstRow, QStringLiteral("Edit lines"), [&state] { editEditorLines(state); });
    addButton(firstRow, QStringLiteral("Auto arrange"), [&state] { autoArrange(state); });
    addButton(firstRow, QStringLiteral("Fit"), [&state] { fitEditorScene(state); });
    addButton(firstRow, QStringLiteral("Close"), [dialog] { dialog->accept(); });
    layout->addLayout(firstRow);

    auto* secondRow = new QHBoxLayout;
    state.kindCombo = new QComboBox;
    // The order is the numbering of EntityKinds: addResourceToHub uses the index of the chosen
    // entry as the kind.
    state.kindCombo->addItems({QStringLiteral("Provider"), QStringLiteral("Consumer"),
                               QStringLiteral("B_Storage"), QStringLiteral("Sinker"),
                               QStringLiteral("External Provider")});
    secondRow->addWidget(state.kindCombo);
    addButton(secondRow, QStringLiteral("Add resource to selected HUB"),
              [&state] { addResourceToHub(state); });
    addButton(secondRow, QStringLiteral("Save layout"), [&state] { saveGraphicalLayout(state); });
    addButton(secondRow, QStringLiteral("Load layout"), [&state] { loadGraphicalLayout(state); });
    addButton(secondRow, QStringLiteral("Validate network"), [&state] { validateNetwork(state); });
    layout->addLayout(secondRow);

    state.hint = new QLabel(kHintText);
    state.hint->setWordWrap(true);
    layout->addWidget(state.hint);

    state.view = new TopView(state.scene);
    state.view->setDragMode(QGraphicsView::RubberBandDrag);
    state.view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    state.view->setRenderHint(QPainter::Antialiasing, true);
    // A dragged HUB can change edges that span the whole picture, so the entire viewport is
    // repainted instead of many small areas.
    state.view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The stretch factor gives the view the height that the rows above it do not need.
    layout->addWidget(state.view, 1);
}

} // namespace

QString lineSummaryText(const LineRecord& line) {
    // The HUB numbers appear twice, the second time swapped for the way back. All eight values go
    // into one arg call, which fills the places in a single pass, so inserted text is not searched
    // for place markers.
    return QStringLiteral("HUB %1 → %2: %3 kW / η %4 | HUB %2 → %1: %5 kW / η %6 | %7 km | %8")
        .arg(QString::number(line.hubA + 1), QString::number(line.hubB + 1),
             number(line.capacityAB), number(line.efficiencyAB), number(line.capacityBA),
             number(line.efficiencyBA), number(line.length),
             line.singleDirection ? QStringLiteral("Single direction")
                                  : QStringLiteral("Legacy compatibility"));
}

std::vector<QPointF> defaultEditorLayout(const std::vector<int>& chipCounts,
                                         std::size_t lineCount) {
    const int n = static_cast<int>(chipCounts.size());
    int rows = 1;
    for (int chips : chipCounts) {
        // Two chips share a row, so 7 chips need 4 rows; the HUB with the most rows sets the
        // spacing for the whole layout.
        rows = std::max(rows, (chips + 1) / 2);
    }
    // The spacing stays at 380 up to 9 rows (30 * 9 + 100 = 370) and grows from 10 rows on, where
    // it is 400.
    const double s = std::max(30.0 * rows + 100.0, 380.0);
    std::vector<QPointF> positions;
    positions.reserve(chipCounts.size());
    const bool circle = n >= 3 && lineCount >= static_cast<std::size_t>(n);
    const double pi = std::numbers::pi;
    // Neighbours on a circle are 2 r sin(pi / n) apart, so this radius puts them `s` apart: with 6
    // HUBs the divisor is 1 and the radius equals `s`. The lower bound of 0.1 takes effect from 63
    // HUBs and holds the radius at 10 `s`. The grid does not use the value.
    const double radius = s / std::max(2.0 * std::sin(pi / n), 0.1);
    for (int i = 0; i < n; ++i) {
        if (circle) {
            // Scene y grows downwards, so the first HUB stands at the top and the others follow
            // clockwise.
            const double angle = i * 2.0 * pi / n - pi / 2.0;
            positions.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        } else {
            positions.emplace_back(static_cast<double>(i % kHubsPerGridRow) * s,
                                   static_cast<double>(i / kHubsPerGridRow) * s);
        }
    }
    return positions;
}

void rebuildEditorScene(TopologyEditorState& state) {
    // Everything drawn goes first; the configuration is then read afresh, so the scene shows what
    // the engine holds, not what an action meant to commit.
    clearScene(state);
    const int n = ezuHubCount();
    const std::vector<LineRecord> lines = ezuLines();
    std::vector<std::vector<QString>> chips;
    chips.reserve(static_cast<std::size_t>(n));
    for (int hub = 0; hub < n; ++hub) {
        chips.push_back(chipIdentifiers(hub));
    }
    if (state.nodePositions.empty()) {
        std::vector<int> counts;
        for (const auto& ids : chips) {
            counts.push_back(static_cast<int>(ids.size()));
        }
        // Stored, not just used, so that later rebuilds keep this layout instead of computing a
        // new one from changed chip counts.
        state.nodePositions = defaultEditorLayout(counts, lines.size());
    }
    for (int hub = 0; hub < n; ++hub) {
        EzuEditNode* node = makeNode(state, hub, chips[static_cast<std::size_t>(hub)]);
        state.scene->addItem(node);
        // Appended in HUB order, because the position in this list is the HUB index for edges and
        // captured positions.
        state.nodes.push_back(node);
    }
    addEdges(state, lines);
    // Connected last, when nodes and edges are all there; a move reported during the construction
    // would route a half-built scene.
    for (EzuEditNode* node : state.nodes) {
        node->positionChanged = [&state] { routeEditorEdges(state); };
    }
    // The routes come before the scene rectangle, since the lanes above the HUBs belong to the
    // area it has to cover.
    routeEditorEdges(state);
    state.scene->setSceneRect(itemsRectWithMargin(state.scene, kSceneMargin));
}

void routeEditorEdges(TopologyEditorState& state) {
    // Without nodes `top` would stay infinite.
    if (state.nodes.empty()) {
        return;
    }
    double top = std::numeric_limits<double>::infinity();
    for (const EzuEditNode* node : state.nodes) {
        // Smaller y is higher up, so this finds the upper end of the highest node, and the lanes
        // run above it.
        top = std::min(top, node->sceneExtent().top());
    }
    const double edgeCount = static_cast<double>(state.edges.size());
    for (std::size_t i = 0; i < state.edges.size(); ++i) {
        const LineRecord& line = state.edgeLines[i];
        const double index = static_cast<double>(i);
        // Spreads the edges evenly inside the 80 around a node's centre: three edges get -20, 0
        // and 20, a single one gets 0. An edge uses the same offset at both ends.
        const double dx = -kEdgeSpread / 2.0 + (index + 1.0) * kEdgeSpread / (edgeCount + 1.0);
        // One lane per edge, so horizontal parts do not overlap: the first runs 25 above the
        // highest node, the second 43, the third 61.
        const double lane = top - kFirstLaneGap - kLaneSpacing * index;
        const QPointF a = state.nodes[static_cast<std::size_t>(line.hubA)]->pos();
        const QPointF b = state.nodes[static_cast<std::size_t>(line.hubB)]->pos();
        const double topSide = -kNodeRect.height() / 2.0;
        QPainterPath path(QPointF(a.x() + dx, a.y() + topSide));
        path.lineTo(a.x() + dx, lane);
        path.lineTo(b.x() + dx, lane);
        path.lineTo(b.x() + dx, b.y() + topSide);
        EzuEditEdge* edge = state.edges[i];
        // While `top` stays the same, dragging a HUB changes the paths of its own edges; the
        // others compare equal and are left untouched.
        if (edge->path() != path) {
            edge->setPath(path);
        }
    }
    state.view->viewport()->update();
}

void fitEditorScene(TopologyEditorState& state) {
    // The rectangle has to be set first, as fitView shows whatever rectangle is current.
    state.scene->setSceneRect(itemsRectWithMargin(state.scene, kFitMargin));
    fitView(state);
}

TopologyEditor::TopologyEditor(QWidget* parent)
    : dialog(std::make_unique<QDialog>(parent)), scene(std::make_unique<QGraphicsScene>()) {
    editorState.dialog = dialog.get();
    // Every drag moves nodes with their chips and re-routes every edge; a spatial index would
    // be rebuilt on each move.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    editorState.scene = scene.get();
    buildDialog(editorState);
    // Set after buildDialog because a rebuild needs the view. The lambda keeps `this`, which stays
    // valid because the class cannot be copied.
    editorState.rebuild = [this] { rebuildEditorScene(editorState); };
    editorState.rebuild();
}

TopologyEditor::~TopologyEditor() {
    // No routing while the items go.
    for (EzuEditNode* node : editorState.nodes) {
        node->positionChanged = nullptr;
    }
    editorState.nodes.clear();
    editorState.edges.clear();
    // Done here and in this order: members are destroyed in reverse, so editorState, whose
    // moveBatch the nodes point to, would otherwise go before the scene.
    scene.reset();
    dialog.reset();
}

void TopologyEditor::run() {
    // The view has its size once the dialog is shown.
    QTimer::singleShot(0, dialog.get(), [this] { fitView(editorState); });
    // Blocks until the dialog closes; its event loop is what delivers the timer above.
    dialog->exec();
}

void ezuTopologyEditor(QWidget* parent) {
    TopologyEditor editor(parent);
    editor.run();
}
