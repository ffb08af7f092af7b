/*
 * Reads and writes the integers stored on picture items; a missing item or key gives nothing,
 * which stays distinct from index 0.
 */
#include "views/common/item_data_keys.h"

#include <QGraphicsItem>
#include <QVariant>

std::optional<int> itemDataInt(const QGraphicsItem* item, int key) {
    if (item == nullptr) {
        return std::nullopt;
    }
    const QVariant data = item->data(key);
    if (!data.isValid()) {
        return std::nullopt;
    }
    return data.toInt();
}

void setInspectionTarget(QGraphicsItem* item, int kind, int index) {
    item->setData(ItemDataKeys::InspectKind, kind);
    item->setData(ItemDataKeys::InspectIndex, index);
}
