/*
 * Checks that EzuEditChipText paints exactly what an ordinary simple text item would after being
 * shortened and centred. simpleTextChip() and chipTextChip() build the two variants on equal
 * rectangles, renderChip() draws each at a given scale, and differingPixels() counts the pixels
 * that do not match. At a very small scale the text must vanish and leave the bare chip.
 */
#include "views/ezu_edit_chip.h"

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QRectF kChip(-70.0, -12.0, 140.0, 24.0);
// The text area starts 5 units inside the chip's left edge at -70 and ends at 68, 2 units before
// the right edge.
constexpr double kTextLeft = -65.0;
constexpr double kTextWidth = 133.0;

// Built on each call: a QFont at namespace scope would be made before the application object
// exists.
QFont smallFont() {
    QFont font;
    font.setPointSizeF(font.pointSizeF() * 0.75);
    return font;
}

// The chip and its text, rendered at `scale`.
QImage renderChip(QGraphicsItem* chip, double scale) {
    QGraphicsScene scene;
    scene.addItem(chip);
    // Sizes are cut to whole pixels, so a height of 24 × 1.7 = 40.8 becomes 40. Both variants are
    // cut alike and stay comparable.
    QImage image(
        QSize(static_cast<int>(kChip.width() * scale), static_cast<int>(kChip.height() * scale)),
        QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    scene.render(&painter, QRectF(QPointF(0, 0), image.size()), kChip);
    painter.end();
    // Hands the chip back to the caller. The scene deletes the items it still holds when it is
    // destroyed, and the chip belongs to a unique_ptr.
    scene.removeItem(chip);
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    // Different sizes give -1, which fails both the check for 0 and the check for more than 0.
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

// A simple text item in the small font, shortened and centred by hand.
std::unique_ptr<QGraphicsRectItem> simpleTextChip(const QString& text, const QBrush& brush) {
    auto chip = std::make_unique<QGraphicsRectItem>(kChip);
    chip->setPen(Qt::NoPen);
    auto* item = new QGraphicsSimpleTextItem(chip.get());
    item->setFont(smallFont());
    item->setText(text);
    if (item->boundingRect().width() > kTextWidth) {
        item->setText(QFontMetricsF(smallFont()).elidedText(text, Qt::ElideRight, kTextWidth));
    }
    item->setBrush(brush);
    // Runs after the shortening, since the height comes from the text finally set.
    item->setPos(kTextLeft, -item->boundingRect().height() / 2.0);
    return chip;
}

std::unique_ptr<QGraphicsRectItem> chipTextChip(const QString& text, const QBrush& brush) {
    auto chip = std::make_unique<QGraphicsRectItem>(kChip);
    chip->setPen(Qt::NoPen);
    // The rectangle is in the item's own coordinates and already spans -12 to 12, so setPos moves
    // the item only sideways. The chip, as parent, owns the item.
    auto* item =
        new EzuEditChipText(text, smallFont(), QRectF(0.0, -12.0, kTextWidth, 24.0), chip.get());
    item->setBrush(brush);
    item->setPos(kTextLeft, 0.0);
    return chip;
}

// Laid out only when drawn, the text looks as a simple text item shortened and centred in the
// chip does, in any text and at any readable scale.
TEST(EzuEditChipTextTest, DrawsAsAShortenedCentredSimpleTextItem) {
    // Besides plain names: a text likely to be too wide, a line break, a trailing space, non-Latin
    // characters and an empty text.
    const QStringList texts = {QStringLiteral("P1"),
                               QStringLiteral("HUB10_K0_Resource_12"),
                               QString(20, QLatin1Char('W')),
                               QStringLiteral("External Provider"),
                               QStringLiteral("two\nlines"),
                               QStringLiteral("ends in a space "),
                               QString::fromUtf8("資源資源資源資源資源資源資源資源資源資源"),
                               QString()};
    for (const QBrush& brush :
         {QBrush(QColor(0x20, 0x30, 0x40)), QBrush(QColor(0x20, 0x30, 0x40), Qt::Dense4Pattern)}) {
        for (const QString& text : texts) {
            const auto expected = simpleTextChip(text, brush);
            const auto actual = chipTextChip(text, brush);
            for (double scale : {1.0, 1.7, 4.0}) {
                EXPECT_EQ(differingPixels(renderChip(actual.get(), scale),
                                          renderChip(expected.get(), scale)),
                          0)
                    << text.toStdString() << " at " << scale << ", brush " << brush.style();
            }
            // Asked for after it was first drawn.
            const auto* shown = static_cast<const EzuEditChipText*>(actual->childItems().front());
            // The expected item holds the text after shortening, so text() has to return the
            // shortened form and not the one passed in.
            EXPECT_EQ(shown->text(),
                      static_cast<const QGraphicsSimpleTextItem*>(expected->childItems().front())
                          ->text());
        }
    }
}

// Too small to read: the chip is drawn without its text.
TEST(EzuEditChipTextTest, IsLeftOutBelowAReadableScale) {
    const auto chip = chipTextChip(QStringLiteral("HUB1_K0_Resource_1"), QBrush(Qt::black));
    const auto bare = std::make_unique<QGraphicsRectItem>(kChip);
    bare->setPen(Qt::NoPen);
    EXPECT_EQ(differingPixels(renderChip(chip.get(), 0.3), renderChip(bare.get(), 0.3)), 0);
    // Shows that the text does appear at full scale; without this, an item that never drew would
    // pass the check above.
    EXPECT_GT(differingPixels(renderChip(chip.get(), 1.0), renderChip(bare.get(), 1.0)), 0);
}

} // namespace
