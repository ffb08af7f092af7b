#include "views/common/scene_text.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTextOption>

QGraphicsTextItem* addSceneText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                double x, double y) {
    QGraphicsTextItem* item = scene->addText(text);
    item->setDefaultTextColor(colour);
    item->setPos(x, y);
    return item;
}

QGraphicsTextItem* addCentredText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                  const QPointF& centre) {
    QGraphicsTextItem* item = addSceneText(scene, colour, text, 0.0, 0.0);
    if (text.contains(QLatin1Char('\n'))) {
        // Lines of a label centred on a point are centred on each other too.
        QTextOption option = item->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        item->document()->setDefaultTextOption(option);
        item->setTextWidth(item->document()->idealWidth());
    }
    const QRectF box = item->boundingRect();
    item->setPos(centre.x() - box.width() / 2.0, centre.y() - box.height() / 2.0);
    return item;
}

QGraphicsTextItem* addHorizontallyCentredText(QGraphicsScene* scene, const QColor& colour,
                                              const QString& text, double x, double top) {
    QGraphicsTextItem* item = addSceneText(scene, colour, text, 0.0, top);
    item->setPos(x - item->boundingRect().width() / 2.0, top);
    return item;
}
