/*
 * Computes the splash logo from a few points and radii at compile time, so the running program
 * only reads finished pixels. Each pixel starts as background, then the ring, the links and the
 * hubs are blended over it in that order, weighted by how far its centre lies inside each border.
 * The bytes are stored bottom row first, and the pixmap function turns them upright.
 */
#include "app/splash_logo.h"

#include <QImage>

namespace {

struct Rgb {
    double r;
    double g;
    double b;
};

constexpr Rgb kBackground{0x14, 0x1C, 0x28};
constexpr Rgb kRing{0x00, 0xB8, 0xD9};
constexpr Rgb kNode{0xE6, 0xED, 0xF5};
constexpr Rgb kLink{0x35, 0xB4, 0x7D};

struct Point {
    double x;
    double y;
};

// Four HUBs inside a ring, joined to their neighbours and across; the side HUBs sit above
// the middle, so the picture shows which way up it is.
constexpr Point kHubs[] = {{56.0, 22.0}, {88.0, 46.0}, {56.0, 90.0}, {24.0, 46.0}};
// Index pairs into kHubs: the four sides, then the link across from top to bottom.
constexpr int kLinks[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}};

constexpr double squared(double v) {
    return v * v;
}

constexpr double distanceSquared(Point a, Point b) {
    return squared(a.x - b.x) + squared(a.y - b.y);
}

constexpr double minOf(double a, double b) {
    return a < b ? a : b;
}

constexpr double maxOf(double a, double b) {
    return a < b ? b : a;
}

constexpr bool nearSegmentBox(Point p, Point a, Point b, double margin) {
    return p.x >= minOf(a.x, b.x) - margin && p.x <= maxOf(a.x, b.x) + margin &&
           p.y >= minOf(a.y, b.y) - margin && p.y <= maxOf(a.y, b.y) + margin;
}

constexpr double segmentDistanceSquared(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Position of the nearest point along the line, 0 at a and 1 at b. Clamping it measures from
    // the end point beyond either end, which rounds the link's ends. The two points must differ,
    // or the divisor is zero.
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return distanceSquared(p, {a.x + t * dx, a.y + t * dy});
}

constexpr double clampUnit(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Newton's iteration; good to far below a pixel for the distances of this drawing.
constexpr double squareRoot(double v) {
    if (v <= 0.0) {
        return 0.0;
    }
    double root = v > 1.0 ? v / 2.0 : 1.0;
    for (int i = 0; i < 24; ++i) {
        root = 0.5 * (root + v / root);
    }
    return root;
}

constexpr Rgb blend(Rgb under, Rgb over, double coverage) {
    return {under.r + (over.r - under.r) * coverage, under.g + (over.g - under.g) * coverage,
            under.b + (over.b - under.b) * coverage};
}

// The pixel's colour; the edge coverage comes from the distance to each shape's border, and
// later shapes lie on top.
constexpr Rgb pixelColour(int x, int y) {
    const Point p{x + 0.5, y + 0.5};
    Rgb colour = kBackground;
    const double ring = squareRoot(distanceSquared(p, {56.0, 56.0}));
    // One ramp for the inner border and one for the outer: full colour from 48.5 to 52.5, none
    // below 47.5 or above 53.5. At distance 48 the factors are 0.5 and 1, so the pixel is half
    // ring.
    colour = blend(colour, kRing, clampUnit(ring - 47.5) * clampUnit(53.5 - ring));
    for (const auto& link : kLinks) {
        const Point a = kHubs[link[0]];
        const Point b = kHubs[link[1]];
        // Skips the square root for far pixels. The margin must stay at least 2.5, where the
        // link's coverage reaches zero, or its edges would be cut off.
        if (nearSegmentBox(p, a, b, 3.0)) {
            const double d = squareRoot(segmentDistanceSquared(p, a, b));
            colour = blend(colour, kLink, clampUnit(2.5 - d));
        }
    }
    for (const Point& hub : kHubs) {
        if (p.x < hub.x - 12.0 || p.x > hub.x + 12.0 || p.y < hub.y - 12.0 || p.y > hub.y + 12.0) {
            continue;
        }
        const double d = squareRoot(distanceSquared(p, hub));
        // The smaller node disc covers the middle of this one, leaving a rim in the ring's colour
        // between radius 7.5 and 11.5.
        colour = blend(colour, kRing, clampUnit(11.5 - d));
        colour = blend(colour, kNode, clampUnit(7.5 - d));
    }
    return colour;
}

constexpr unsigned char channel(double v) {
    // Adding a half makes the cast round to nearest; blended values stay between the palette's
    // own, so they fit a byte.
    return static_cast<unsigned char>(v + 0.5);
}

constexpr std::array<unsigned char, kSplashLogoBytes> drawSplashLogo() {
    std::array<unsigned char, kSplashLogoBytes> pixels{};
    for (int row = 0; row < kSplashLogoSize; ++row) {
        const int y = kSplashLogoSize - 1 - row; // bottom row first
        for (int x = 0; x < kSplashLogoSize; ++x) {
            const Rgb c = pixelColour(x, y);
            const std::size_t at = static_cast<std::size_t>(row) * kSplashLogoBytesPerLine +
                                   static_cast<std::size_t>(x) * 3;
            pixels[at] = channel(c.b);
            pixels[at + 1] = channel(c.g);
            pixels[at + 2] = channel(c.r);
        }
    }
    return pixels;
}

constexpr std::array<unsigned char, kSplashLogoBytes> kSplashLogo = drawSplashLogo();

} // namespace

const std::array<unsigned char, kSplashLogoBytes>& splashLogoPixels() {
    return kSplashLogo;
}

QPixmap splashLogoPixmap() {
    // The image only refers to the table's bytes; mirroring top to bottom makes the upright copy
    // for the pixmap.
    const QImage stored(kSplashLogo.data(), kSplashLogoSize, kSplashLogoSize,
                        kSplashLogoBytesPerLine, QImage::Format_BGR888);
    return QPixmap::fromImage(stored.mirrored(false, true));
}
