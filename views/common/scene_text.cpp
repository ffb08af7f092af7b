/*
 * Places text items in a scene and recycles them between frames. beginFrame moves the last frame's
 * items out of the scene into a spare list; take hands them out again, by equal text first and
 * then as any unused single-line item; the add functions colour and position what they get. An
 * item is owned by the scene while shown and by SceneTextReuse while spare.
 */
#include "views/common/scene_text.h"

#include "views/common/item_data_keys.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTextOption>

namespace {

bool singleLine(const QString& text) {
    return !text.contains(QLatin1Char('\n'));
}

} // namespace

SceneTextReuse::~SceneTextReuse() {
    // The shown items belong to their scene; the spare ones to nobody else.
    for (const Kept& kept : spare_) {
        if (!kept.taken) {
            delete kept.item;
        }
    }
}

void SceneTextReuse::beginFrame(QGraphicsScene* scene) {
    for (const Kept& kept : spare_) {
        // A taken entry went back to a scene, which may have deleted it since, so its raw pointer
        // is left alone.
        if (!kept.taken) {
            delete kept.item;
        }
    }
    spare_.clear();
    spareByText_.clear();
    nextSingleLine_ = 0;
    for (const QPointer<QGraphicsTextItem>& item : shown_) {
        // The pointer is null if the scene has deleted the item, so clearing the scene first would
        // leave nothing to reuse.
        if (item && item->scene() == scene) {
            scene->removeItem(item);
            const QString text = item->toPlainText();
            spareByText_.insert(text, spare_.size());
            spare_.push_back({item, text, false});
        }
    }
    shown_.clear();
}

void SceneTextReuse::reset(QGraphicsTextItem* item) const {
    if (!item->toolTip().isEmpty()) {
        item->setToolTip(QString());
    }
    // Any other data key a picture starts to set belongs in this list, or a reused item carries it
    // into the next frame.
    for (const int key :
         {ItemDataKeys::TopologyHub, ItemDataKeys::InspectIndex, ItemDataKeys::FlowHub}) {
        if (item->data(key).isValid()) {
            item->setData(key, QVariant());
        }
    }
}

QGraphicsTextItem* SceneTextReuse::take(QGraphicsScene* scene, const QString& text) {
    QGraphicsTextItem* item = nullptr;
    // With two spare items of the same text, the second call skips the taken one and gets the
    // other.
    for (auto it = spareByText_.find(text); it != spareByText_.end() && it.key() == text; ++it) {
        Kept& kept = spare_[*it];
        if (!kept.taken) {
            kept.taken = true;
            item = kept.item;
            break;
        }
    }
    if (item == nullptr && singleLine(text)) {
        // The cursor never moves back within a frame: what it passes is taken or multi-line and
        // stays so until beginFrame.
        while (nextSingleLine_ < spare_.size() &&
               (spare_[nextSingleLine_].taken || !singleLine(spare_[nextSingleLine_].text))) {
            ++nextSingleLine_;
        }
        if (nextSingleLine_ < spare_.size()) {
            Kept& kept = spare_[nextSingleLine_];
            kept.taken = true;
            item = kept.item;
            item->setPlainText(text);
        }
    }
    if (item == nullptr) {
        item = scene->addText(text);
    } else {
        reset(item);
        scene->addItem(item);
    }
    shown_.emplace_back(item);
    return item;
}

QGraphicsTextItem* addSceneText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                double x, double y, SceneTextReuse* reuse) {
    QGraphicsTextItem* item = reuse != nullptr ? reuse->take(scene, text) : scene->addText(text);
    item->setDefaultTextColor(colour);
    item->setPos(x, y);
    return item;
}

QGraphicsTextItem* addCentredText(QGraphicsScene* scene, const QColor& colour, const QString& text,
                                  const QPointF& centre, SceneTextReuse* reuse) {
    QGraphicsTextItem* item = addSceneText(scene, colour, text, 0.0, 0.0, reuse);
    QTextOption option = item->document()->defaultTextOption();
    // A reused item showing the same lines is centred already; setting it again would lay the
    // text out again.
    if (!singleLine(text) && option.alignment() != Qt::AlignHCenter) {
        // Lines of a label centred on a point are centred on each other too.
        option.setAlignment(Qt::AlignHCenter);
        item->document()->setDefaultTextOption(option);
        // The alignment takes effect only within a set width; the ideal width fits the widest
        // line.
        item->setTextWidth(item->document()->idealWidth());
    }
    const QRectF box = item->boundingRect();
    // A box 80 wide and 24 high centred on (100, 50) gets its corner at (60, 38).
    item->setPos(centre.x() - box.width() / 2.0, centre.y() - box.height() / 2.0);
    return item;
}

QGraphicsTextItem* addHorizontallyCentredText(QGraphicsScene* scene, const QColor& colour,
                                              const QString& text, double x, double top,
                                              SceneTextReuse* reuse) {
    QGraphicsTextItem* item = addSceneText(scene, colour, text, 0.0, top, reuse);
    item->setPos(x - item->boundingRect().width() / 2.0, top);
    return item;
}
