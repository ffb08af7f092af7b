#pragma once

// The layout file of the topology editor (*.ezulayout.json): the centre of every HUB's node,
// HUB 1 first, as {"positions": [[x, y], ...], "schema": 1}. It holds nothing of the
// configuration itself.

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <vector>

inline constexpr int kLayoutSchema = 1;
inline constexpr qint64 kLayoutFileSizeLimit = 100000; // bytes
inline constexpr double kLayoutCoordinateLimit = 1000000.0;

// Indented JSON, members sorted, four spaces per level, each coordinate in the shortest text
// that reads back to the same double, and a final line break.
QByteArray layoutFileText(const std::vector<QPointF>& positions);

struct LayoutReading {
    enum Outcome {
        Read,       // `positions` holds one point per HUB
        Unreadable, // not a regular file, cannot be opened, or larger than the limit
        Mismatch,   // schema not 1, or not one position per HUB (also a text that is no JSON)
        BadElement, // a position that is no pair of numbers within the coordinate limit
    };
    Outcome outcome = Unreadable;
    std::vector<QPointF> positions;
};

// Checks the content against the current HUB count; positions are handed out only when every
// element passes.
LayoutReading parseLayoutText(const QByteArray& text, int hubCount);

// Reads at most one byte beyond the size limit, so that a device or a growing file cannot
// make it read for ever, and opens nothing but regular files (a FIFO would block the open).
LayoutReading readLayoutFile(const QString& path, int hubCount);
