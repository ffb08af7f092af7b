#pragma once

// The text of the Sinker power performance report: the Sinkers' absorption of residual surplus
// beside the network's service of demand, one block per Sinker with its activation episodes,
// and a time-aligned table flagging absorption during unserved demand.

#include <string>

// CR LF lines.
std::string sinkerPerformanceReport();
