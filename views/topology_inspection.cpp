/*
 * Shows the configured network for viewing, as one of two pictures in a shared scene: the HUBs on
 * a ring with their lines, or a single HUB with a card for each resource. createTopologyInspection
 * builds the dialog and connects the ways between them: a double-click on a HUB opens its cards,
 * the POP button or a double-click on empty background leads back. Both picture functions clear
 * the scene, read the engine afresh, draw and fit the view. The enabled state of the POP button
 * also records which picture is showing.
 */
#include "views/topology_inspection.h"

#include "engine/engine_interface.h"
#include "views/common/fit_to_items.h"
#include "views/common/item_data_keys.h"
#include "views/common/line_direction.h"
#include "views/common/network_view_setup.h"
#include "views/common/ring_positions.h"
#include "views/common/scene_text.h"
#include "views/common/stroke_path_item.h"
#include "views/common/top_view.h"
#include "widgets/number_text.h"

#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSceneMargin = 30.0;
constexpr double kDiscDiameter = 58.0;
constexpr int kNumberPrecision = 6;

// The resource categories of the subnetwork: the four kinds, then the External Provider.
struct Category {
    const char* name;
    QColor colour;
};
// Indexed by resource kind, so the first four entries must stay in the order of EntityKinds.
const std::array<Category, 5> kCategories = {{
    {"Provider", QColor(0x16, 0x84, 0x5B)},
    {"Consumer", QColor(0xC5, 0x8A, 0x20)},
    {"B_Storage", QColor(0x00, 0x7C, 0x9E)},
    {"Sinker", QColor(0xA0, 0x2F, 0x66)},
    {"External Provider", QColor(0x78, 0x45, 0xB2)},
}};
// Follows the four kinds; it selects the colour and name here and the special cases in cardToolTip
// and cardGlyph.
constexpr int kExternalCategory = 4;

QString number(double value) {
    return numberText(value, kNumberPrecision);
}

QString hubNumber(int hub) {
    return QString::number(hub + 1);
}

// Everything both builders do first and last.
void clearPicture(TopologyInspectionContext& context) {
    // A tip that is still open belongs to an item about to be deleted, so it is closed first.
    QToolTip::hideText();
    context.scene->clear();
}

void fitPicture(TopologyInspectionContext& context) {
    // The rectangle is kept in the view, where the "Fit network" button finds it again without
    // measuring the items.
    context.view->setSceneRect(itemsRectWithMargin(context.scene, kSceneMargin));
    fitViewToSceneRect(context.view);
}

QString lineToolTip(const LineRecord& line) {
    return QStringLiteral("HUB %1 - HUB %2 | A to B: %3 kW, efficiency %4 | B to A: %5 kW, "
                          "efficiency %6 | %7 km")
        .arg(hubNumber(line.hubA), hubNumber(line.hubB), number(line.capacityAB),
             number(line.efficiencyAB), number(line.capacityBA), number(line.efficiencyBA),
             number(line.length));
}

// A → (x, ya) → (x, yb) → B, the vertical leg between the two HUBs or, when they lie nearly
// above each other, beside them; lines of one pair of directions never share a leg.
QPainterPath linePath(const QPointF& a, const QPointF& b, bool aFirst) {
    // With HUBs at x = 0 and 200 the middle is 100, and the leg runs at 93 or 107 depending on
    // which end has the lower index. At x = 0 and 40 they are too close for a leg between them, so
    // it moves to 40 + 45 = 85 and runs at 78 or 92. Opposite lines of one pair thus stay 14
    // apart.
    const double mid =
        std::abs(a.x() - b.x()) >= 60.0 ? (a.x() + b.x()) / 2.0 : std::max(a.x(), b.x()) + 45.0;
    const double x = aFirst ? mid - 7.0 : mid + 7.0;
    QPainterPath path(a);
    path.lineTo(x, a.y());
    path.lineTo(x, b.y());
    path.lineTo(b);
    return path;
}

void drawOverviewLines(TopologyInspectionContext& context, const std::vector<QPointF>& positions) {
    const int n = static_cast<int>(positions.size());
    const QPen pen(QColor(context.colours.muted), 2.0, Qt::SolidLine);
    for (const LineRecord& line : ezuLines()) {
        // The indexes below are used unchecked, so lines that point outside the drawn HUBs are
        // left out here.
        if (!lineWithinHubs(line, n)) {
            continue;
        }
        QGraphicsPathItem* item = addStrokePath(
            context.scene,
            linePath(positions[static_cast<std::size_t>(line.hubA)],
                     positions[static_cast<std::size_t>(line.hubB)], line.hubA < line.hubB),
            pen);
        // Behind the discs, which keep the default value of 0, so the ends that run to the disc
        // centres are covered.
        item->setZValue(-2.0);
        item->setToolTip(lineToolTip(line));
    }
}

void drawOverviewHubs(TopologyInspectionContext& context, const std::vector<QPointF>& positions) {
    const QPen outline(QColor(context.colours.accent), 2.0);
    const QBrush fill{QColor(context.colours.panel)};
    const QColor text(context.colours.text);
    for (int h = 0; h < static_cast<int>(positions.size()); ++h) {
        const QPointF& p = positions[static_cast<std::size_t>(h)];
        const QString tip = hubOverviewToolTip(h);
        const double r = kDiscDiameter / 2.0;
        QGraphicsEllipseItem* disc = context.scene->addEllipse(p.x() - r, p.y() - r, kDiscDiameter,
                                                               kDiscDiameter, outline, fill);
        // TopScene finds the HUB of a double-click by this value. The label gets it too, because
        // it lies over the disc and would be met first.
        disc->setData(ItemDataKeys::TopologyHub, h);
        disc->setToolTip(tip);
        QGraphicsTextItem* label =
            addCentredText(context.scene, text, QStringLiteral("HUB %1").arg(h + 1), p);
        label->setData(ItemDataKeys::TopologyHub, h);
        label->setToolTip(tip);
    }
}

// The record a card is drawn from: a resource as the engine hands it out, or the External
// Provider written into the same fields.
ResourceView externalProviderCard(const ExternalProviderRecord& external) {
    // Fields that an External Provider does not fill, such as the link efficiency and the storage
    // values, keep their defaults; cardToolTip leaves them out for this category.
    ResourceView card;
    card.id = "External Provider";
    card.description = external.description;
    card.power = external.pmax;
    card.tariff = external.tariff;
    card.linkCapacity = external.lineCapacity;
    card.distance = external.lineLength;
    card.fixedAtPmax = external.fixedAtPmax;
    return card;
}

QString cardToolTip(int category, const ResourceView& r) {
    QString tip = QString::fromLatin1(kCategories[static_cast<std::size_t>(category)].name) +
                  QStringLiteral(": ") + QString::fromStdString(r.id) + QLatin1Char('\n') +
                  QString::fromStdString(r.description);
    // Identifier and description are joined on outside this template, so a "%1" typed into them is
    // not taken for a place marker.
    tip += QStringLiteral("\nPower limit: %1 kW\nTariff: %2 EUR/kWh\nLink capacity: %3 kW\n"
                          "Distance: %4 km")
               .arg(number(r.power), number(r.tariff), number(r.linkCapacity), number(r.distance));
    if (category != kExternalCategory) {
        tip += QStringLiteral("\nLink efficiency: ") + number(r.linkEfficiency);
    }
    // The fixed power line appears for Providers and the External Provider, the storage values
    // below for B_Storage.
    if (category == EntityKinds::Provider || category == kExternalCategory) {
        tip += QStringLiteral("\nFixed Power at Pmax: ") +
               (r.fixedAtPmax ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    if (category == EntityKinds::BStorage) {
        // The SOC limits are joined by an en dash, so 10 and 90 read "10–90%".
        tip += QStringLiteral("\nEnergy capacity: ") + number(r.capacity) +
               QStringLiteral(" kWh\nSOC: ") + number(r.minSoc) + QChar(0x2013) + number(r.maxSoc) +
               QStringLiteral("%; initial ") + number(r.initialSoc) + QStringLiteral("%; mode ") +
               QString::number(r.chargingMode) + QStringLiteral("\nCharge limit: ") +
               number(r.maxCharge) + QStringLiteral(" kW");
    }
    return tip;
}

// Each pair starts with moveTo, so the strokes stay separate instead of forming one connected
// line.
void addStrokes(QPainterPath& path, std::initializer_list<std::pair<QPointF, QPointF>> strokes) {
    for (const auto& [from, to] : strokes) {
        path.moveTo(from);
        path.lineTo(to);
    }
}

// The kind's small drawing on a card whose top is at `top`.
QPainterPath cardGlyph(int category, double top) {
    // The glyphs lie in a square 24 wide and high, from x = 116 to 140, centred in the card's
    // height of 48. For a card at 100, `u` is its top at 112, `v` its middle at 124 and `w` its
    // bottom at 136.
    const double u = top + 12.0;
    const double v = u + 12.0;
    const double w = u + 24.0;
    QPainterPath path;
    switch (category) {
    case EntityKinds::Provider:
        // A circle with a wave through its middle, drawn as one curve from x = 120 to 136.
        path.addEllipse(116.0, u, 24.0, 24.0);
        path.moveTo(120.0, v);
        path.cubicTo(124.0, u + 1.0, 132.0, u + 23.0, 136.0, v);
        break;
    case EntityKinds::Consumer:
        path.addPolygon(QPolygonF({{116.0, w},
                                   {116.0, u + 8.0},
                                   {124.0, u + 14.0},
                                   {124.0, u + 6.0},
                                   {132.0, v},
                                   {132.0, u},
                                   {140.0, u},
                                   {140.0, w}}));
        // addPolygon leaves the outline open; this adds the bottom side back to the first point.
        path.closeSubpath();
        break;
    case EntityKinds::BStorage:
        // A battery: the body, the stub at its right end, then a plus on the left and a minus on
        // the right.
        path.addRect(116.0, u + 5.0, 22.0, 14.0);
        path.addRect(138.0, u + 9.0, 3.0, 6.0);
        addStrokes(path, {{{120.0, v}, {126.0, v}},
                          {{123.0, u + 9.0}, {123.0, u + 15.0}},
                          {{130.0, v}, {135.0, v}}});
        break;
    case EntityKinds::Sinker:
        path.addPolygon(QPolygonF({{116.0, u + 3.0}, {140.0, u + 3.0}, {128.0, u + 23.0}}));
        path.closeSubpath();
        break;
    // The External Provider comes here, as its index is none of the four kinds: two legs from a
    // common top with two crossbars.
    default:
        addStrokes(path, {{{128.0, u}, {116.0, w}},
                          {{128.0, u}, {140.0, w}},
                          {{121.0, v}, {135.0, v}},
                          {{118.0, u + 19.0}, {138.0, u + 19.0}}});
        break;
    }
    return path;
}

struct CardPlacement {
    int k = 0;                 // running card number
    double previousMiddle = 0; // of card k − 1
};

// Draws card number k below the previous one and advances `placement`, so one placement has to be
// passed through all cards of a picture. Cards start at 100 and repeat every 65, which leaves 17
// between them: card 2 has its top at 230 and its middle at 254.
void drawCard(TopologyInspectionContext& context, CardPlacement& placement, int category,
              const ResourceView& record) {
    const Category& kind = kCategories[static_cast<std::size_t>(category)];
    const double top = 100.0 + 65.0 * placement.k;
    const double middle = top + 24.0;
    const QPen wire(QColor(context.colours.muted), 2.0);
    // The trunk at x = 0 is built piece by piece: the first piece starts at 30, the lower edge of
    // the HUB box, and later ones where the previous card branched off.
    context.scene->addLine(0.0, placement.k == 0 ? 30.0 : placement.previousMiddle, 0.0, middle,
                           wire);
    context.scene->addLine(0.0, middle, 100.0, middle, wire);
    const QString tip = cardToolTip(category, record);
    QGraphicsRectItem* card = context.scene->addRect(
        100.0, top, 320.0, 48.0, QPen(kind.colour, 2.0), QBrush(QColor(context.colours.panel)));
    card->setToolTip(tip);
    // This strip has no tool tip of its own; TopScene::helpEvent looks further down and finds the
    // card's.
    context.scene->addRect(100.0, top, 6.0, 48.0, Qt::NoPen, QBrush(kind.colour));
    QGraphicsPathItem* glyph =
        context.scene->addPath(cardGlyph(category, top), QPen(kind.colour, 1.8), Qt::NoBrush);
    glyph->setToolTip(tip);
    QGraphicsTextItem* label = addSceneText(context.scene, QColor(context.colours.text),
                                            QString::fromLatin1(kind.name) + QStringLiteral(" | ") +
                                                QString::fromStdString(record.id),
                                            150.0, top + 5.0);
    // Long identifiers wrap at this width: the text starts at 150 and ends at 415, short of the
    // card's right edge at 420.
    label->setTextWidth(265.0);
    label->setToolTip(tip);
    // Updated after drawing, because the wire above still needs the values of the previous card.
    placement.previousMiddle = middle;
    ++placement.k;
}

void drawHubBox(TopologyInspectionContext& context, int hub) {
    const QString tip = QStringLiteral("HUB %1 \u2014 use POP to return").arg(hub + 1);
    QGraphicsRectItem* box =
        context.scene->addRect(-70.0, -30.0, 140.0, 60.0, QPen(QColor(context.colours.accent), 2.0),
                               QBrush(QColor(context.colours.panel)));
    box->setToolTip(tip);
    QGraphicsTextItem* label = addSceneText(context.scene, QColor(context.colours.text),
                                            QStringLiteral("HUB %1").arg(hub + 1), -35.0, -15.0);
    label->setToolTip(tip);
}

QString externalProviderState(int hub) {
    return ezuExternalProvider(hub).enabled ? QStringLiteral("Enabled")
                                            : QStringLiteral("Disabled");
}

} // namespace

TopScene::TopScene() = default;

TopScene::~TopScene() = default;

void TopScene::helpEvent(QGraphicsSceneHelpEvent* event) {
    // items() returns the topmost item first, so the uppermost one with a tip wins and items
    // without a tip do not hide those beneath them.
    for (const QGraphicsItem* item : items(event->scenePos())) {
        if (!item->toolTip().isEmpty()) {
            QToolTip::showText(event->screenPos(), item->toolTip(), event->widget());
            event->accept();
            return;
        }
    }
    QToolTip::hideText();
    QGraphicsScene::helpEvent(event);
}

void TopScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    const QList<QGraphicsItem*> hit = items(event->scenePos());
    for (const QGraphicsItem* item : hit) {
        // The first item carrying a HUB number decides. Cards, wires and the HUB box of the
        // subnetwork carry none, so a double-click on them goes on to the default handling.
        if (const std::optional<int> hub = itemDataInt(item, ItemDataKeys::TopologyHub)) {
            if (hubDoubleClicked) {
                // The callback set by createTopologyInspection clears the scene and with it the
                // items in `hit`. The number has already been copied out, and the function returns
                // without touching them again.
                hubDoubleClicked(*hub);
            }
            return;
        }
    }
    // Background means that no item at all lies under the pointer; a double-click on a line or a
    // card does not count.
    if (hit.isEmpty() && backgroundDoubleClicked) {
        backgroundDoubleClicked();
        return;
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

QString hubOverviewToolTip(int hub) {
    QString tip = QStringLiteral("HUB %1").arg(hub + 1);
    const char* const kinds[] = {"Providers", "Consumers", "Batteries", "Sinkers"};
    // The loop value is both the resource kind and the index of its plural name, so the names must
    // follow the order of the kinds.
    for (int kind = 0; kind < 4; ++kind) {
        tip += QStringLiteral("\n%1: %2")
                   .arg(QString::fromLatin1(kinds[kind]))
                   .arg(ezuResources(hub, kind).size());
    }
    return tip + QStringLiteral("\nExternal Provider: ") + externalProviderState(hub);
}

void showInterHubOverview(TopologyInspectionContext& context) {
    clearPicture(context);
    const int n = ezuHubCount();
    const std::vector<QPointF> positions = hubRingPositions(n, hubRingRadius(n, 28.0, 120.0));
    drawOverviewLines(context, positions);
    drawOverviewHubs(context, positions);
    context.dialog->setWindowTitle(QStringLiteral("Inspect Network Topology - Inter-HUB overview"));
    // Disabled means that the overview is showing; the background double-click reads this to
    // decide whether there is anywhere to return to.
    context.popButton->setEnabled(false);
    fitPicture(context);
}

void showHubSubnetwork(TopologyInspectionContext& context, int hub) {
    clearPicture(context);
    drawHubBox(context, hub);
    // Shared by all kinds, so that the cards form one column without gaps, in the order of the
    // kinds and with an enabled External Provider at the end.
    CardPlacement placement;
    for (int kind = 0; kind < 4; ++kind) {
        for (const ResourceView& resource : ezuResources(hub, kind)) {
            drawCard(context, placement, kind, resource);
        }
    }
    const ExternalProviderRecord external = ezuExternalProvider(hub);
    if (external.enabled) {
        drawCard(context, placement, kExternalCategory, externalProviderCard(external));
    }
    context.dialog->setWindowTitle(
        QStringLiteral("Inspect Network Topology - HUB %1 Subnetwork").arg(hub + 1));
    context.popButton->setEnabled(true);
    fitPicture(context);
}

// Returns the dialog built and with the overview drawn, but not shown. Scene, dialog and context
// belong to the returned object, which must be kept for as long as the dialog is in use.
std::unique_ptr<TopologyInspection> createTopologyInspection(QWidget* parent, bool dark) {
    auto inspection = std::make_unique<TopologyInspection>();
    TopologyInspectionContext& context = inspection->context;
    // Set first, as the view setup and the drawing functions take their colours from the context.
    context.colours = themeColours(dark);
    inspection->dialog = std::make_unique<QDialog>(parent);
    QDialog* dialog = inspection->dialog.get();
    context.dialog = dialog;
    dialog->setWindowTitle(QStringLiteral("Inspect Network Topology - Inter-HUB overview"));
    dialog->resize(1100, 760);
    auto* layout = new QVBoxLayout(dialog);

    inspection->scene = std::make_unique<TopScene>();
    context.scene = inspection->scene.get();
    context.view = new TopView(context.scene, dialog);
    setUpNetworkView(context.view, QColor(context.colours.window));
    context.view->setMouseTracking(true);
    context.view->viewport()->setMouseTracking(true);

    auto* buttons = new QHBoxLayout;
    context.popButton = new QPushButton(QStringLiteral("POP \u2014 Network overview"), dialog);
    auto* fit = new QPushButton(QStringLiteral("Fit network"), dialog);
    buttons->addWidget(context.popButton);
    buttons->addWidget(fit);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("Double-click a HUB to inspect its resources "
                                                "\u2022 Ctrl + wheel to zoom \u2022 Drag to pan"),
                                 dialog));
    layout->addWidget(context.view, 1);

    TopView* view = context.view;
    QObject::connect(fit, &QPushButton::clicked, dialog, [view] { fitViewToSceneRect(view); });
    // Points into the heap object, so it stays valid when the unique_ptr is returned and moved.
    TopologyInspectionContext* shared = &context;
    context.scene->hubDoubleClicked = [shared](int hub) { showHubSubnetwork(*shared, hub); };
    context.scene->backgroundDoubleClicked = [shared] {
        if (shared->popButton->isEnabled()) {
            showInterHubOverview(*shared);
        }
    };
    QObject::connect(context.popButton, &QPushButton::clicked, dialog,
                     [shared] { showInterHubOverview(*shared); });
    // Needs the scene, view, dialog and POP button in the context, so it follows their creation.
    showInterHubOverview(context);
    // The first fit ran before the dialog had its size; fit again once it is shown.
    QTimer::singleShot(0, view, [view] { fitViewToSceneRect(view); });
    return inspection;
}
