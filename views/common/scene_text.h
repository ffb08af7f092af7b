#pragma once

// Text items of the network pictures, in the default font and the picture's text colour:
// placed by their top-left corner, or centred on a point by their bounding rectangle.

#include <QColor>
#include <QMultiHash>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <vector>

class QGraphicsScene;
class QGraphicsTextItem;

// The text items of a picture drawn anew for every frame, kept from one frame to the next: a
// text shown again is neither made nor laid out again, and a single-line item takes another
// single-line text without a new document. Making and laying out its texts is most of what
// redrawing such a picture costs.
class SceneTextReuse {
public:
    SceneTextReuse() = default;
    SceneTextReuse(const SceneTextReuse&) = delete;
    SceneTextReuse& operator=(const SceneTextReuse&) = delete;
    ~SceneTextReuse();

    // Before `scene` is cleared for a new frame: takes the last frame's texts out of it so that
    // they outlive the clearing, and drops those the frame before did not use.
    void beginFrame(QGraphicsScene* scene);
    // An item showing `text`, added to `scene` as a new one would be, without tooltip or item
    // data; where it lies is the caller's.
    QGraphicsTextItem* take(QGraphicsScene* scene, const QString& text);

private:
    struct Kept {
        QGraphicsTextItem* item;
        QString text;
        bool taken;
    };

    void reset(QGraphicsTextItem* item) const;

    std::vector<QPointer<QGraphicsTextItem>> shown_;
    std::vector<Kept> spare_; // out of the scene until taken
    QMultiHash<QString, std::size_t> spareByText_;
    std::size_t nextSingleLine_ = 0;
};

// A text item with its top-left corner at (x, y); taken from `reuse` when given.
QGraphicsTextItem* addSceneText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                double x, double y, SceneTextReuse* reuse = nullptr);

// A text item whose bounding rectangle is centred on `centre`.
QGraphicsTextItem* addCentredText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                  const QPointF& centre, SceneTextReuse* reuse = nullptr);

// A text item horizontally centred on `x` with its top at `top`.
QGraphicsTextItem* addHorizontallyCentredText(QGraphicsScene* scene, const QColor& colour,
                                              const QString& text, double x, double top,
                                              SceneTextReuse* reuse = nullptr);
