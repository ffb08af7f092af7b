/*
 * Combines overlapping live windows by multiplication: fractions 0.2 and 0.5 in force together
 * leave 0.4, not 0.3.
 */
#include "engine/derating.h"

#include "engine/configuration_state.h"

double deratingFactor(int hub, double t) {
    double factor = 1.0;
    for (const DeratingWindow& window : g_deratingWindows) {
        if (window.hub == hub && window.start <= t && t < window.end) {
            factor *= 1.0 - window.fraction;
        }
    }
    return factor;
}
