#pragma once

// The layout of a classic results graph window that follows from its state alone: the panels
// of each plotted series, the content height and scroll range, the heading and the value
// titles. The window layer draws what these say.

#include "engine/recorded_results.h"
#include "results/graph_window_state.h"

#include <string>
#include <vector>

inline constexpr int kGraphWindowHeaderHeight = 85;
inline constexpr int kGraphWindowPanelHeight = 290;
inline constexpr int kGraphWindowLineStep = 32;  // pixels per scroll line
inline constexpr int kGraphWindowWheelStep = 75; // pixels per wheel notch

// The vertical scroll bar of a graph window, as a range 0 ... maximum with a page.
struct GraphWindowScroll {
    int page = 1;    // the client height, at least 1
    int content = 0; // header and every panel
    int maximum = 0; // max(content, page) - 1
    int offset = 0;  // the window's offset, cut to 0 ... max(content - page, 0)
};

// The metric channels drawn for the series at `selected` position `position`, one panel each:
// the External Provider sales channels, the dashboard's two or three quantities, or the
// window's quantity.
std::vector<int> graphWindowPanelChannels(const GraphWindowState& state, std::size_t position);

// The number of panels of all selected series.
long long graphWindowPanelCount(const GraphWindowState& state);

// The scroll range of a client `clientHeight` pixels high over the window's content.
GraphWindowScroll layoutGraphWindowScroll(const GraphWindowState& state, int clientHeight);

// The heading the highest set family flag chooses; without one, the quantity and the style.
std::string graphWindowHeading(const GraphWindowState& state);

// The value axis title of one panel: in a family window the series' own title (the label's
// part after its last " | "), "[dimensionless]" for stability factors; otherwise the title of
// channels 0 to 4, empty for the others.
std::string graphWindowValueTitle(const GraphWindowState& state, const EntityTrace& series,
                                  int channel);

// The heading of one panel: the series label, without its last " | " part when the value
// title repeats it.
std::string graphWindowPanelHeading(const GraphWindowState& state, const EntityTrace& series,
                                    int channel);
