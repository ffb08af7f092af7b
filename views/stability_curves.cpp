/*
 * Picks the series of a stability group through a one-bit mask, and collects the distinct
 * direction keys found in the Transmission group's series names.
 */
#include "views/stability_curves.h"

#include "results/stability_factors.h"
#include "views/tlsf_line_selection_dialog.h"

SharedCurveList stabilityGroupCurves(int group) {
    // Group 2, for example, becomes mask 4.
    return selectStabilitySeries(1u << group);
}

QStringList tlsfDirections() {
    QStringList directions;
    const SharedCurveList curves = stabilityGroupCurves(StabilityGroups::Transmission);
    for (const CurveRecord& curve : curves) {
        const QString key = tlsfDirectionKey(QString::fromStdString(curve.name));
        if (!key.isEmpty() && !directions.contains(key)) {
            directions << key;
        }
    }
    return directions;
}
