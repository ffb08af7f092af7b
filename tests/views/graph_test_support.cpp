/*
 * Builds curves from plain numbers, shows them in a real view and sends that view mouse and wheel
 * events. SetUp makes the scene and then the view on it; addCurve puts a curve and its legend text
 * into the scene and registers both with the view. The mouse helpers turn scene points into
 * viewport pixels, and events are sent synchronously, so a test can check the outcome right after
 * the call.
 */
#include "graph_test_support.h"

#include <QApplication>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

CurveRecord curveRecord(TemporalType type, std::vector<double> times, std::vector<double> values,
                        std::vector<double> boundaries, std::string name) {
    CurveRecord record;
    record.name = std::move(name);
    record.temporalType = type;
    record.times = std::move(times);
    record.values = std::move(values);
    record.boundaries = std::move(boundaries);
    return record;
}

CurveSamples samplesOf(TemporalType type, std::vector<double> times, std::vector<double> values,
                       std::vector<double> boundaries, std::string name) {
    return curveSamples(curveRecord(type, std::move(times), std::move(values),
                                    std::move(boundaries), std::move(name)));
}

QStringList sceneTextsAt(const QGraphicsScene* scene, double x) {
    std::vector<std::pair<double, QString>> found;
    for (QGraphicsItem* item : scene->items()) {
        // The comparison is exact, so x has to match the item's position to the last bit; legends
        // in the default area stand at 90 + 40 = 130.
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->pos().x() == x) {
            found.push_back({text->pos().y(), text->toPlainText()});
        }
    }
    // Sorts by y first and by text where y is equal, so the result does not depend on the scene's
    // item order.
    std::sort(found.begin(), found.end());
    QStringList texts;
    for (const auto& [y, t] : found) {
        texts << t;
    }
    return texts;
}

CurveSamples intervalCurve(std::string name, std::vector<double> boundaries,
                           std::vector<double> values) {
    // Each value's time is the start of its interval: boundaries {0, 1, 3} with values {5, 7} give
    // times {0, 1}. There must be at least as many boundaries as values, and both vectors are read
    // here before they are moved from.
    std::vector<double> times(boundaries.begin(),
                              boundaries.begin() + static_cast<std::ptrdiff_t>(values.size()));
    return samplesOf(TemporalTypes::IntervalRate, std::move(times), std::move(values),
                     std::move(boundaries), std::move(name));
}

void GraphViewFixture::SetUp() {
    GuiFixture::SetUp();
    scene = std::make_unique<QGraphicsScene>();
    scene->setSceneRect(0, 0, 940, 450);
    view = std::make_unique<EzuGraphView>(scene.get());
    view->resize(1000, 600);
    view->show();
    // Lets the pending show and resize events arrive, so that input is mapped with the viewport's
    // final size.
    QApplication::processEvents();
}

void GraphViewFixture::TearDown() {
    // The view holds a plain pointer to the scene, so it goes first.
    view.reset();
    scene.reset();
    GuiFixture::TearDown();
}

const CurveRegistration& GraphViewFixture::addCurve(const CurveSamples& samples, const QRectF& area,
                                                    double timeSpan) {
    // Counted before this curve is registered, so the first legend gets row 0: in the default area
    // its y is 340 + 57 = 397, and the second one's is 421.
    const auto k = static_cast<double>(view->registrations().size());
    auto* item = new EzuCurveItem(samples, {area, timeSpan, -1.0, 100.0},
                                  drawingForTemporalType(samples.temporalType));
    item->setPen(QPen(Qt::blue, 2.5));
    scene->addItem(item);
    QGraphicsTextItem* legend = scene->addText(curveNameText(samples));
    legend->setPos(area.left() + 40, area.bottom() + 57 + 24 * k);
    CurveRegistration registration;
    registration.plotArea = area;
    registration.timeSpan = timeSpan;
    registration.name = curveNameText(samples);
    registration.samples = samples;
    registration.curveItem = item;
    registration.legendItem = legend;
    view->addRegistration(registration);
    return view->registrations().back();
}

QPoint GraphViewFixture::viewportPoint(const QPointF& scenePoint) const {
    return view->mapFromScene(scenePoint);
}

void GraphViewFixture::moveMouse(const QPointF& scenePoint, Qt::MouseButtons buttons) {
    const QPoint local = viewportPoint(scenePoint);
    QMouseEvent event(QEvent::MouseMove, QPointF(local),
                      QPointF(view->viewport()->mapToGlobal(local)), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
}

void GraphViewFixture::pressAt(const QPointF& scenePoint, Qt::MouseButton button) {
    const QPoint local = viewportPoint(scenePoint);
    const QPointF global(view->viewport()->mapToGlobal(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    // On release the button is named as the cause but no longer counts as held, hence the empty
    // button state.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
}

void GraphViewFixture::wheel(int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF local(view->viewport()->rect().center());
    // The pixel delta stays null, so the angle delta alone carries the movement; 120 is one notch
    // of a common wheel.
    QWheelEvent event(local, view->viewport()->mapToGlobal(local), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
}
