#pragma once

// The HUB drill-down scene: what happened at one HUB during one recorded interval. The HUB is
// a box in the middle; every resource of the HUB and every line ending there becomes a card
// with its power, on the left when the power flows into the HUB, on the right otherwise
// (batteries always on the right), joined to the box by a connector whose arrowhead shows the
// direction. With the economic flag every resource card also shows its unit price. The flow
// view draws it after a PUSH, the observatory while a HUB is inspected.

#include "engine/configuration.h"
#include "results/result_access.h"

#include <QColor>
#include <QString>

#include <vector>

class QGraphicsScene;
class QGraphicsTextItem;

// The cards placed so far in one call of hubDetailScene.
struct HubCardContext {
    int leftCards = 0;
    int rightCards = 0;
    QGraphicsScene* scene = nullptr;
    QColor base;
    QColor text;
};

// Adds the detail of the 0-based `hub` in interval `row` to a scene the caller has cleared;
// the caller sets the scene rectangle and the view afterwards.
void hubDetailScene(QGraphicsScene* scene, int hub, int row, const IntervalSnapshot& snapshot,
                    const std::vector<FlowTrace>& traces, const std::vector<LineRecord>& lines,
                    const QColor& text, const QColor& base, bool economic);

// One card with its connector and, for a power above 1e-9 kW, its arrowhead, in the next slot
// of its column.
void paintHubFlowCard(HubCardContext& context, const QString& text, double power, bool incoming,
                      bool battery);
