#pragma once

// The colours and line styles every result picture shares: the graph palettes of the
// "appearance/graphPalette" setting, the dash pattern of the k-th curve of a plot, the grid,
// the stability band limits and the status colours of the network pictures.

#include <QColor>
#include <QPalette>
#include <QString>

inline constexpr int kGraphPaletteSize = 6;

// The stored palette: 1 or 2, any other value and a missing key 0.
int storedGraphPalette();

// True when the palette's Base colour is dark (lightness below 128), which picks the palette
// column meant for dark backgrounds.
bool hasDarkBase(const QPalette& palette);

// Colour k mod 6 of a palette (0, 1, 2) in its light or dark column.
QColor graphPaletteColour(int palette, bool darkBackground, int k);

// The colour of the k-th curve of a plot: the stored palette, read anew, in the column the
// palette's Base colour calls for.
QColor graphCurveColour(const QPalette& palette, int k);

// Solid, dashed, dotted for k mod 3 = 0, 1, 2.
Qt::PenStyle graphCurveLineStyle(int k);

// The palette's Text colour with alpha 55.
QColor graphGridColour(const QPalette& palette);

// Stability band limits drawn on factor plots and the heatmap's bin colours.
namespace BandColours {
inline const QColor warningLimit{0xd9, 0xa4, 0x41};  // "#d9a441", at 0.75
inline const QColor criticalLimit{0xdf, 0x62, 0x62}; // "#df6262", at 2/3
inline const QColor noSample{0x89, 0x93, 0x9d};      // "#89939d"
inline const QColor critical{0xc6, 0x4d, 0x50};      // "#c64d50"
inline const QColor warning{0xd9, 0xa4, 0x41};       // "#d9a441"
inline const QColor stable{0x27, 0x8c, 0x69};        // "#278c69"
} // namespace BandColours

// The colour code of the network pictures.
namespace StatusColours {
inline const QColor idle{0x82, 0x95, 0xA8};       // "#8295A8": idle or unavailable
inline const QColor flowing{0x35, 0xB4, 0x7D};    // "#35B47D": below 75 % of capacity
inline const QColor loaded{0xD9, 0x9B, 0x29};     // "#D99B29": 75 % to below 90 %
inline const QColor overloaded{0xDC, 0x55, 0x55}; // "#DC5555": 90 % and above, or unserved demand
inline const QColor served{0x00, 0x7C, 0x9E};     // "#007C9E": a HUB without unserved demand
inline const QColor outgoing{0x15, 0x9D, 0xC5};   // "#159DC5": outgoing power
} // namespace StatusColours
