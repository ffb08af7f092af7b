/*
 * Checks the path that EzuCurveItem builds from samples and the picture it paints. The path tests
 * flatten the item's QPainterPath into Element lists and compare them with literal coordinates
 * under kMapping. The painting tests show an item in a QGraphicsView, render the same scene again
 * straight into an image, and limit the share of pixels that differ.
 */
#include "graph_test_support.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 1 h is 10 scene units, value v lies at y = 100 − 10 v.
const PlotMapping kMapping{QRectF(0, 0, 240, 100), 24.0, 0.0, 10.0};

// A path element reduced to what the tests compare. The defaulted operator== compares coordinates
// exactly, and vectors of elements need it for EXPECT_EQ.
struct Element {
    QPainterPath::ElementType type;
    double x;
    double y;
    bool operator==(const Element&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it must
// stay in the same namespace as Element. Anything but a move prints as L.
void PrintTo(const Element& e, std::ostream* out) {
    *out << (e.type == QPainterPath::MoveToElement ? "M" : "L") << "(" << e.x << "," << e.y << ")";
}

std::vector<Element> elements(const QPainterPath& path) {
    std::vector<Element> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        out.push_back({e.type, e.x, e.y});
    }
    return out;
}

constexpr auto M = QPainterPath::MoveToElement;
constexpr auto L = QPainterPath::LineToElement;

std::vector<Element> pathOf(const CurveSamples& samples, CurveDrawing drawing) {
    return elements(EzuCurveItem(samples, kMapping, drawing).path());
}

TEST(CurveItemTest, StepLineJoinsAtTheBoundariesAndBreaksAtUndefinedValues) {
    // Value 1 lies at y = 100 − 10 = 90 and value 2 at 80; 12 h is x = 120. The two points at x =
    // 120 form the riser between the steps.
    EXPECT_EQ(pathOf(intervalCurve("a", {0, 12, 24}, {1, 2}), CurveDrawing::Steps),
              (std::vector<Element>{{M, 0, 90}, {L, 120, 90}, {L, 120, 80}, {L, 240, 80}}));
    // The undefined middle interval, 8 to 16 h, ends the line at x = 80, and a new subpath starts
    // at x = 160 without a riser.
    EXPECT_EQ(pathOf(intervalCurve("a", {0, 8, 16, 24}, {1, NAN, 3}), CurveDrawing::Steps),
              (std::vector<Element>{{M, 0, 90}, {L, 80, 90}, {M, 160, 70}, {L, 240, 70}}));
    // The stability drawing: every segment a subpath of its own.
    EXPECT_EQ(
        pathOf(intervalCurve("a", {0, 12, 24}, {1, 2}), CurveDrawing::StepSegments),
        (std::vector<Element>{
            {M, 0, 90}, {L, 120, 90}, {M, 120, 90}, {L, 120, 80}, {M, 120, 80}, {L, 240, 80}}));
}

TEST(CurveItemTest, BarsRiseFromZero) {
    // Value 2 rises from the zero line at y = 100 to 80, value 4 to 60. Touching bars share the
    // point (120,100) and stay in one subpath, so only the first begins with a move.
    CurveSamples totals = samplesOf(TemporalTypes::IntervalTotal, {0, 12}, {2, 4}, {0, 12, 24});
    EXPECT_EQ(pathOf(totals, drawingForTemporalType(TemporalTypes::IntervalTotal)),
              (std::vector<Element>{{M, 0, 100},
                                    {L, 0, 80},
                                    {L, 120, 80},
                                    {L, 120, 100},
                                    {L, 120, 60},
                                    {L, 240, 60},
                                    {L, 240, 100}}));
}

TEST(CurveItemTest, PolylineBreaksAtUndefinedSamples) {
    // The NaN at 6 h leaves the sample at 0 h without a neighbour, so the path starts at 12 h, x =
    // 120.
    CurveSamples samples = samplesOf(TemporalTypes::CumulativeBoundary, {0, 6, 12, 18},
                                     {1, NAN, 2, 3}, {0, 6, 12, 18});
    EXPECT_EQ(pathOf(samples, drawingForTemporalType(TemporalTypes::CumulativeBoundary)),
              (std::vector<Element>{{M, 120, 80}, {L, 180, 70}})); // a lone point draws nothing
}

TEST(CurveItemTest, InconsistentIntervalsDrawNothing) {
    // Two values need three boundaries but get two; the last interval has zero width; a single
    // boundary has no value at all.
    for (const CurveSamples& samples :
         {samplesOf(TemporalTypes::IntervalRate, {0, 12}, {1, 2}, {0, 12}),
          samplesOf(TemporalTypes::IntervalRate, {0, 12}, {1, 2}, {0, 12, 12}),
          samplesOf(TemporalTypes::DiscreteInterval, {}, {}, {0})}) {
        EzuCurveItem item(samples, kMapping, CurveDrawing::Steps);
        EXPECT_TRUE(item.path().isEmpty());
        EXPECT_TRUE(item.boundingRect().isNull());
    }
}

TEST(CurveItemTest, BoundsIncludeThePenAndNoShapeIsHit) {
    EzuCurveItem item(intervalCurve("a", {0, 12, 24}, {1, 2}), kMapping, CurveDrawing::Steps);
    item.setPen(QPen(Qt::black, 4.0));
    // The path covers x 0 to 240 and y 80 to 90; half the pen width, 2, is added on each side.
    EXPECT_EQ(item.boundingRect(), QRectF(QPointF(-2, 78), QPointF(242, 92)));
    EXPECT_TRUE(item.shape().isEmpty());
    // This point lies on the first step at y = 90, so only the empty shape keeps it from being
    // hit.
    EXPECT_FALSE(item.contains(QPointF(60, 90)));
}

// A long curve painted on screen (by columns) and exported (the full path) gives the same
// picture, apart from antialiased edges.
class CurveItemPaintingTest : public GuiFixture {
protected:
    // The fraction of pixels whose grey differs by more than 96 between the view's picture
    // and the scene rendered without a widget, at the view's zoom.
    double differingPixels(const CurveSamples& samples, CurveDrawing drawing, double zoom) {
        QGraphicsScene scene;
        const PlotMapping mapping{QRectF(10, 10, 760, 300), 1000.0, -2.0, 2.0};
        // The scene takes ownership in addItem and deletes the item when it goes out of scope.
        auto* item = new EzuCurveItem(samples, mapping, drawing);
        item->setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        scene.addItem(item);
        scene.setSceneRect(0, 0, 780, 320);
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setRenderHint(QPainter::Antialiasing);
        // Scroll bars would take pixels from the viewport once the zoomed scene is larger than the
        // view, as at zoom 3.
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(780, 320);
        view.setTransform(QTransform::fromScale(zoom, zoom));
        view.show();
        // Lets the shown view handle its pending layout and paint events before it is grabbed.
        QApplication::processEvents();
        const QImage screen =
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage exported(screen.size(), QImage::Format_RGB32);
        exported.fill(Qt::white);
        {
            QPainter painter(&exported);
            painter.setRenderHint(QPainter::Antialiasing);
            // The scene area seen in the viewport is mapped onto the whole image, so both pictures
            // have the same scale and offset and can be compared pixel by pixel.
            const QRectF visible = view.mapToScene(view.viewport()->rect()).boundingRect();
            scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(exported.size())), visible,
                         Qt::IgnoreAspectRatio);
        }
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                const int a = qGray(screen.pixel(x, y));
                const int b = qGray(exported.pixel(x, y));
                // The smaller grey is the darker one, so a pixel counts as inked when it is dark
                // in either picture.
                inked += std::min(a, b) < 128 ? 1 : 0;
                differing += std::abs(a - b) > 96 ? 1 : 0;
            }
        }
        // Two blank pictures would agree perfectly; this makes sure a curve was drawn. EXPECT does
        // not stop the function, hence the divisor of at least 1 below.
        EXPECT_GT(inked, 500);
        return static_cast<double>(differing) / std::max(inked, 1);
    }
};

// Builds n equal intervals over 1000 h, with n + 1 boundaries. The first 40 of every 5000 values
// are NaN, so 600 intervals have one gap at the start and 100000 have twenty.
CurveSamples noisySteps(std::size_t n) {
    std::vector<double> boundaries(n + 1);
    std::vector<double> values(n);
    for (std::size_t i = 0; i <= n; ++i) {
        boundaries[i] = 1000.0 * static_cast<double>(i) / static_cast<double>(n);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double t = boundaries[i];
        values[i] = std::sin(t / 40.0) + 0.3 * std::sin(static_cast<double>(i) * 1.7);
        if (i % 5000 < 40) {
            values[i] = NAN; // gaps
        }
    }
    return intervalCurve("long", boundaries, values);
}

TEST_F(CurveItemPaintingTest, ColumnsShowTheSamePictureAsTheFullPath) {
    // 100000 intervals on a plot 760 units wide give about 131 per unit at zoom 1 and about 44 at
    // zoom 3.
    const CurveSamples steps = noisySteps(100000);
    EXPECT_LT(differingPixels(steps, CurveDrawing::Steps, 1.0), 0.06);
    EXPECT_LT(differingPixels(steps, CurveDrawing::Steps, 3.0), 0.06);
    // Each interval's start becomes a sample time. The last boundary is left out so that times,
    // values and boundaries have the same count.
    CurveSamples points = samplesOf(TemporalTypes::StateBoundary,
                                    {steps.boundaries.begin(), steps.boundaries.end() - 1},
                                    {steps.values.begin(), steps.values.end()},
                                    {steps.boundaries.begin(), steps.boundaries.end() - 1});
    EXPECT_LT(differingPixels(points, CurveDrawing::Polyline, 1.0), 0.06);
    EXPECT_LT(differingPixels(steps, CurveDrawing::Bars, 1.0), 0.06);
}

TEST_F(CurveItemPaintingTest, ZoomedInSamplesArePaintedExactly) {
    // 600 intervals over up to 6080 device pixels: fewer than two per column.
    EXPECT_LT(differingPixels(noisySteps(600), CurveDrawing::Steps, 8.0), 0.02);
    // At zoom 1 the 600 intervals still have 760 units to lie on, so the tighter limit applies
    // here too.
    EXPECT_LT(differingPixels(noisySteps(600), CurveDrawing::Steps, 1.0), 0.02);
}

} // namespace
