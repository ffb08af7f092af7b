#pragma once

// The colour rules of the network pictures, over the shared status colours: a flowing line
// direction by how much of its capacity it uses, a HUB by whether demand went unserved.

#include <QColor>

// "#DC5555" from 90 % of capacity, "#D99B29" from 75 %, else "#35B47D"; `utilisation` is the
// fraction sent / capacity.
QColor utilisationColour(double utilisation);

// "#DC5555" when more than 1e-9 kW went unserved, else "#007C9E".
QColor hubOutlineColour(double unserved);
