/*
 * Draws one HUB as a box at the scene origin, with a column of cards on either side for its
 * resources and lines. hubDetailScene paints the box, then the resource cards, then hands over to
 * paintLineCards; both kinds of card go through paintHubFlowCard. The slot counters in the shared
 * HubCardContext carry on from one kind to the other, so line cards stand below the resource cards
 * of their column.
 */
#include "views/hub_detail_scene.h"

#include "views/common/arrowhead.h"
#include "views/common/graph_style.h"
#include "views/common/line_direction.h"
#include "views/common/scene_text.h"
#include "views/common/stroke_path_item.h"
#include "widgets/number_text.h"

#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kPrecision = 7;
// Stands for a value that was not recorded. Comparisons with NaN are false, so such a power gets
// the idle colour and no arrowhead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct KindRow {
    const char* cardLabel;
    const char* priceLabel;
};
// Indexed by trace.kind, so the rows must keep the numeric order of EntityKinds from Provider to
// ExternalProvider.
const std::array<KindRow, 5> kKinds = {{
    {"Provider offer (HUB side)", "Settlement"},
    {"Consumer requested (recorded)", "Billed proxy"},
    {"Battery (signed)", "Sell price"},
    {"Sinker absorbed (terminal)", "Remuneration"},
    {"External purchase", "Tariff"},
}};

QString number(double value) {
    return numberText(value, kPrecision);
}

// A row outside the series, negative ones included, gives NaN instead of reading out of bounds.
// The sign is tested before the cast, which would turn -1 into a huge index.
double valueAt(const SeriesValues& series, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < series.size()
               ? series[static_cast<std::size_t>(row)]
               : kNaN;
}

double valueAt(const std::vector<double>& list, std::size_t i) {
    return i < list.size() ? list[i] : kNaN;
}

// Only a battery's direction depends on the sign of its power; for the other kinds the kind alone
// decides.
bool incomingPower(int kind, double power) {
    switch (kind) {
    case EntityKinds::Provider:
    case EntityKinds::ExternalProvider:
        return true;
    case EntityKinds::BStorage:
        return power > 0.0; // discharging into the HUB
    default:
        return false;
    }
}

// Within 1e-9 of zero counts as idle, and so does NaN, which fails both comparisons.
QString batteryState(double power) {
    if (power > 1e-9) {
        return QStringLiteral("Discharge");
    }
    if (power < -1e-9) {
        return QStringLiteral("Charge");
    }
    return QStringLiteral("Idle");
}

// The power is shown as a magnitude because a battery's sign is already told by its Charge or
// Discharge word. The kind must lie within kKinds, which hubDetailScene checks before calling.
QString resourceCardText(const FlowTrace& trace, int row, bool economic) {
    const KindRow& kind = kKinds[static_cast<std::size_t>(trace.kind)];
    const double power = valueAt(trace.power, row);
    QString text = QString::fromLatin1(kind.cardLabel) + QStringLiteral(": ") +
                   QString::fromStdString(trace.name) + QLatin1Char('\n') +
                   number(std::fabs(power)) + QStringLiteral(" kW");
    if (trace.kind == EntityKinds::BStorage) {
        text += QStringLiteral(" | ") + batteryState(power) + QStringLiteral(" | End SOC ") +
                number(valueAt(trace.endSoc(), row)) + QLatin1Char('%');
    }
    if (economic) {
        // These two kinds carry one price for the whole trace; the others take the price of the
        // shown interval.
        const bool fixed =
            trace.kind == EntityKinds::Sinker || trace.kind == EntityKinds::ExternalProvider;
        const double price = fixed ? trace.fixedPrice() : valueAt(trace.unitPrice, row);
        text += QLatin1Char('\n') + QString::fromLatin1(kind.priceLabel) + QStringLiteral(": ") +
                number(price) + QStringLiteral(" EUR/kWh");
    }
    return text;
}

// Each line ending at this HUB gives two cards, one per direction, even when nothing flows. The
// index i is both the line number and the position in the snapshot's sent lists, so the order of
// lines must match the recording.
void paintLineCards(HubCardContext& context, int hub, const IntervalSnapshot& snapshot,
                    const std::vector<LineRecord>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineRecord& line = lines[i];
        const bool atA = line.hubA == hub;
        // Leaves out lines from a HUB to itself, lines that do not touch this HUB, and lines
        // without recorded flows.
        if (line.hubA == line.hubB || (!atA && line.hubB != hub) ||
            i >= snapshot.lineSentForward.size() || i >= snapshot.lineSentReverse.size()) {
            continue;
        }
        const int other = atA ? line.hubB : line.hubA;
        const LineDirection outgoing = lineDirection(line, i, snapshot, atA);
        const double out = outgoing.sent;
        const double in = lineDirection(line, i, snapshot, !atA).sent;
        // Efficiency of the incoming direction: seen from end A, power arrives from B. With 10 kW
        // sent at 0.95 the card reads 9.5 received and 10 sent.
        const double eta = atA ? line.efficiencyBA : line.efficiencyAB;
        const double capacity = outgoing.capacity;
        const QString lineNumbers = QString::number(other + 1) + QStringLiteral(" (line ") +
                                    QString::number(i + 1) + QStringLiteral(")\n");
        paintHubFlowCard(context,
                         QStringLiteral("From HUB ") + lineNumbers + QStringLiteral("Received: ") +
                             number(in * eta) + QStringLiteral(" kW | Sent: ") + number(in) +
                             QStringLiteral(" kW"),
                         in, true, false);
        paintHubFlowCard(context,
                         QStringLiteral("To HUB ") + lineNumbers + QStringLiteral("Sent: ") +
                             number(out) + QStringLiteral(" kW | Capacity: ") + number(capacity) +
                             QStringLiteral(" kW"),
                         out, false, false);
    }
}

QColor cardColour(double power, bool incoming) {
    if (!std::isfinite(power) || std::fabs(power) < 1e-9) {
        return StatusColours::idle;
    }
    return incoming ? StatusColours::flowing : StatusColours::outgoing;
}

} // namespace

void hubDetailScene(QGraphicsScene* scene, int hub, int row, const IntervalSnapshot& snapshot,
                    const std::vector<FlowTrace>& traces, const std::vector<LineRecord>& lines,
                    const QColor& text, const QColor& base, bool economic) {
    // 160 by 80 around the origin, so its sides lie at x = -80 and 80, where the connectors start.
    scene->addRect(-80.0, -40.0, 160.0, 80.0, QPen(StatusColours::served, 3.0), QBrush(base));
    addSceneText(scene, text,
                 QStringLiteral("HUB %1\nUnserved: %2 kW")
                     .arg(hub + 1)
                     .arg(number(valueAt(snapshot.hubUnserved, static_cast<std::size_t>(hub)))),
                 -75.0, -32.0);
    HubCardContext context;
    context.scene = scene;
    context.base = base;
    context.text = text;
    for (const FlowTrace& trace : traces) {
        // The range check also keeps resourceCardText within kKinds.
        if (trace.hub != hub || trace.kind < EntityKinds::Provider ||
            trace.kind > EntityKinds::ExternalProvider) {
            continue;
        }
        const double power = valueAt(trace.power, row);
        paintHubFlowCard(context, resourceCardText(trace, row, economic), power,
                         incomingPower(trace.kind, power), trace.kind == EntityKinds::BStorage);
    }
    paintLineCards(context, hub, snapshot, lines);
}

void paintHubFlowCard(HubCardContext& context, const QString& text, double power, bool incoming,
                      bool battery) {
    // Batteries stay in the right column even while discharging, so they do not change sides
    // between intervals; only their arrowhead turns.
    const bool left = incoming && !battery;
    const double s = left ? -1.0 : 1.0;
    // Takes the next free slot of the column and advances its counter. Slots are 105 apart: the
    // first card has y = 100 and spans 64 to 150, the second has y = 205 and starts at 169, which
    // leaves a gap of 19.
    const int k = left ? context.leftCards++ : context.rightCards++;
    const double y = 100.0 + 105.0 * k;
    const double x = left ? -490.0 : 190.0;
    const QColor colour = cardColour(power, incoming);
    QGraphicsRectItem* card =
        context.scene->addRect(x, y - 36.0, 300.0, 86.0, QPen(colour, 2.0), QBrush(context.base));
    card->setToolTip(text);
    addSceneText(context.scene, context.text, text, x + 5.0, y - 34.0)->setTextWidth(290.0);
    // Runs out from the box side, down a trunk at 135 that all cards of the column share, and
    // across to the card edge at 190. The factor s mirrors it for the left column.
    QPainterPath connector(QPointF(80.0 * s, 0.0));
    connector.lineTo(135.0 * s, 0.0);
    connector.lineTo(135.0 * s, y);
    connector.lineTo(190.0 * s, y);
    addStrokePath(context.scene, connector, QPen(colour, 2.0));
    if (std::isfinite(power) && std::fabs(power) > 1e-9) {
        // A left card has s = -1 and points along +1, a discharging battery has s = 1 and points
        // along -1; both lead to the box.
        const double o = incoming ? -s : s; // towards the HUB box for incoming power
        addArrowhead(context.scene,
                     arrowheadPolygon(QPointF(162.0 * s, y), QPointF(o, 0.0), QPointF(0.0, -1.0),
                                      ArrowheadShape{8.0, 5.0, 5.0}),
                     colour);
    }
}
