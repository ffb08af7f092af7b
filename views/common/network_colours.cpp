/*
 * Maps a utilisation or an unserved amount to a status colour by fixed limits.
 */
#include "views/common/network_colours.h"

#include "views/common/graph_style.h"

QColor utilisationColour(double utilisation) {
    // The higher limit is tested first; 0.9 itself counts as overloaded.
    if (utilisation >= 0.9) {
        return StatusColours::overloaded;
    }
    if (utilisation >= 0.75) {
        return StatusColours::loaded;
    }
    return StatusColours::flowing;
}

QColor hubOutlineColour(double unserved) {
    return unserved > 1e-9 ? StatusColours::overloaded : StatusColours::served;
}
