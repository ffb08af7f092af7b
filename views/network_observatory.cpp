/*
 * Builds and runs the modal window that steps through the recorded intervals of a finished run.
 * createObservatory reads everything the window needs once into an ObservatoryContext, then builds
 * the widgets, connects them and draws the first sample, in that order, because each stage uses
 * what the one before has set. From then on a slider move, a layer change or a double-click ends
 * in renderObservatorySample, which works from the sample index and the inspection fields of the
 * context. The connections hold plain pointers to the ObservatoryDialog, so it has to stay at its
 * heap address until the dialog is gone.
 */
#include "views/network_observatory.h"

#include "engine/engine_interface.h"
#include "results/series_catalogue.h"
#include "results/stability_factors.h"
#include "views/common/fit_to_items.h"
#include "views/common/item_data_keys.h"
#include "views/common/network_view_setup.h"
#include "views/common/playback_controller.h"
#include "views/common/ring_positions.h"
#include "views/common/text_size_delegate.h"
#include "widgets/theme.h"
#include "widgets/work_progress.h"

#include <QComboBox>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Group masks: 7 sets the three lowest bits and 8 the next one, so the two selections in
// createObservatory share no group.
constexpr std::uint32_t kFactorGroups = 7; // SSF, TLSF and PSF
constexpr std::uint32_t kGridGroup = 8;    // GSF
constexpr int kSplitterUnit = 240;         // the view and the tables start at 2 : 3

namespace Tabs {
// These are positions in the tab widget and must follow the order in which buildTables adds the
// tabs. The stability tab comes fourth and has no constant because nothing here switches to it.
constexpr int Hubs = 0;
constexpr int Lines = 1;
constexpr int Resources = 2;
} // namespace Tabs

// The table starts with its header and no rows; the first rendered sample creates them. The tab
// widget owns the table, so callers keep only a plain pointer.
QTableWidget* addTable(QTabWidget* tabs, const QString& title, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), tabs);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every sample has the columns measured again, most of their texts unchanged.
    table->setItemDelegate(new TextSizeDelegate(table));
    table->verticalHeader()->setVisible(false);
    tabs->addTab(table, title);
    return table;
}

// The number and order of the headers must match the cells the rendering code adds per row: seven
// for HUBs, four for lines, five for resources and two for stability. Changing a column means
// changing both places.
void buildTables(ObservatoryDialog& observatory) {
    ObservatoryContext& context = observatory.context;
    QTabWidget* tabs = observatory.tabs;
    context.hubsTable = addTable(tabs, QStringLiteral("HUBs"),
                                 {QStringLiteral("HUB"), QStringLiteral("Generation [kW]"),
                                  QStringLiteral("Demand [kW]"), QStringLiteral("Unserved [kW]"),
                                  QStringLiteral("Coverage [%]"), QStringLiteral("Stored [kWh]"),
                                  QStringLiteral("Acquisition [EUR/kWh]")});
    context.linesTable =
        addTable(tabs, QStringLiteral("Lines"),
                 {QStringLiteral("Direction"), QStringLiteral("Sent [kW]"),
                  QStringLiteral("Capacity [kW]"), QStringLiteral("Utilization [%]")});
    context.resourcesTable =
        addTable(tabs, QStringLiteral("Resources"),
                 {QStringLiteral("HUB"), QStringLiteral("Type"), QStringLiteral("Name"),
                  QStringLiteral("Power [kW]"), QStringLiteral("SOC [%]")});
    context.stabilityTable = addTable(tabs, QStringLiteral("Stability"),
                                      {QStringLiteral("Indicator"), QStringLiteral("Value")});
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(false);
    return label;
}

// Fits to the scene's own rectangle, which createObservatory sets from the first drawn sample, and
// not to the items of the moment as rerender does.
void fitNetwork(ObservatoryContext& context) {
    context.view->setSceneRect(context.scene->sceneRect());
    fitViewToSceneRect(context.view);
}

// Used when an inspection starts or ends, as the picture may then change its extent. Rendering
// comes first because the fit measures the new items. Slider and layer changes skip the fit, so
// they leave the user's zoom alone.
void rerender(ObservatoryDialog& observatory) {
    renderObservatorySample(observatory.context, observatory.slider->value());
    fitViewToItems(observatory.context.view, kFlowSceneMargin);
}

// Needs observatory.playback to exist already, since the playback controls go into the row first.
// Close accepts the dialog, which ends the exec() in ezuObservatory.
void buildControls(ObservatoryDialog& observatory, QVBoxLayout* layout) {
    QDialog* dialog = observatory.dialog.get();
    auto* row = new QHBoxLayout;
    observatory.playback->addControls(row);
    auto* fit = new QPushButton(QStringLiteral("Fit network"), dialog);
    row->addWidget(fit);
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), dialog);
    row->addWidget(close);
    layout->addLayout(row);
    ObservatoryContext* context = &observatory.context;
    QObject::connect(fit, &QPushButton::clicked, dialog, [context] { fitNetwork(*context); });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
}

void buildDialog(ObservatoryDialog& observatory) {
    ObservatoryContext& context = observatory.context;
    QDialog* dialog = observatory.dialog.get();
    dialog->setWindowTitle(QStringLiteral("Dynamic Network Observatory"));
    dialog->resize(withinSmallestScreen({1250, 800}));
    // Both colours come from the dialog's palette, so the picture follows the active theme: text
    // for the labels, base for the HUB discs and the view.
    context.text = dialog->palette().color(QPalette::WindowText);
    context.base = dialog->palette().color(QPalette::Base);
    auto* layout = new QVBoxLayout(dialog);
    context.status = plainLabel(QString(), dialog);
    layout->addWidget(context.status);
    context.layerBox = new QComboBox(dialog);
    // The position of an entry is its layer number: renderObservatorySample casts the current
    // index straight to ObservatoryLayer. Filling the box before connectControls also means that
    // its first index change draws nothing.
    for (int layer = 0; layer < kObservatoryLayerCount; ++layer) {
        context.layerBox->addItem(observatoryLayerText(layer));
    }
    layout->addWidget(context.layerBox);
    observatory.hint = plainLabel(QString::fromUtf8(kObservatoryHint), dialog);
    layout->addWidget(observatory.hint);

    auto* splitter = new QSplitter(Qt::Horizontal, dialog);
    observatory.scene = std::make_unique<QGraphicsScene>();
    // Every sample rebuilds the scene: an index would only be rebuilt with it.
    observatory.scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The context only borrows the scene; observatory.scene stays the owner.
    context.scene = observatory.scene.get();
    auto* view = new EzuObservatoryView(context.scene, splitter);
    context.view = view;
    setUpNetworkView(view, context.base);
    // A sample replaces every item: working out the changed region item by item is wasted.
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    observatory.tabs = new QTabWidget(splitter);
    buildTables(observatory);
    splitter->addWidget(view);
    splitter->addWidget(observatory.tabs);
    // The stretch factors keep the 2 : 3 ratio when the window is resized, while setSizes asks for
    // the starting widths, 480 and 720. Both go by position, so the view has to be added before
    // the tabs.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({2 * kSplitterUnit, 3 * kSplitterUnit});
    layout->addWidget(splitter, 1);

    observatory.slider = new QSlider(Qt::Horizontal, dialog);
    // The slider value is the index into the snapshots: 24 samples give 0 to 23. createObservatory
    // has already turned away an empty run, so the upper end is at least 0.
    observatory.slider->setRange(0, static_cast<int>(context.snapshots.size()) - 1);
    layout->addWidget(observatory.slider);
    observatory.playback = new PlaybackController(observatory.slider, dialog);
    buildControls(observatory, layout);
    layout->addWidget(plainLabel(
        QStringLiteral("Recorded samples | Arrows: sent power [kW], or utilization [%] in "
                       "utilization layer | Green: <75%, amber: 75\u201390%, red: >=90% "
                       "utilization | Red HUB: unserved demand | Wheel: zoom, drag: pan"),
        dialog));
}

// Runs after buildDialog, because it needs the layer box, slider and view. The dialog is the
// context object of the signal connections, so they end with it.
void connectControls(ObservatoryDialog& observatory) {
    ObservatoryDialog* shared = &observatory;
    ObservatoryContext& context = observatory.context;
    QDialog* dialog = observatory.dialog.get();
    QObject::connect(context.layerBox, &QComboBox::currentIndexChanged, dialog, [shared] {
        renderObservatorySample(shared->context, shared->slider->value());
    });
    QObject::connect(observatory.slider, &QSlider::valueChanged, dialog,
                     [shared](int value) { renderObservatorySample(shared->context, value); });
    // The cast holds because buildDialog always puts an EzuObservatoryView into context.view,
    // which is declared with a more general type.
    auto* view = static_cast<EzuObservatoryView*>(context.view);
    view->inspectRequested = [shared](int kind, int index) {
        inspectObservatoryItem(*shared, kind, index);
    };
    view->popRequested = [shared] { returnToOverview(*shared); };
}

} // namespace

EzuObservatoryView::EzuObservatoryView(QGraphicsScene* scene, QWidget* parent)
    : EzuFlowGraphicsView(scene, parent) {}

EzuObservatoryView::~EzuObservatoryView() = default;

// A handled double-click returns without calling the base class; otherwise the base class could
// treat the same click as a request to return to the overview.
void EzuObservatoryView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && inspectRequested) {
        const QGraphicsItem* item = itemAt(event->position().toPoint());
        const std::optional<int> kind = itemDataInt(item, ItemDataKeys::InspectKind);
        if (kind) {
            // The request can render again, which clears the scene and deletes the item under the
            // cursor. Kind and index are therefore read before the call, and the item must not be
            // used after it.
            inspectRequested(*kind, item->data(ItemDataKeys::InspectIndex).toInt());
            event->accept();
            return;
        }
    }
    EzuFlowGraphicsView::mouseDoubleClickEvent(event);
}

// The null test covers the early exit of createObservatory, which drops the object before
// buildDialog has set a view.
ObservatoryDialog::~ObservatoryDialog() {
    // The view lets go of the scene before the scene goes.
    if (context.view != nullptr) {
        context.view->setScene(nullptr);
    }
}

// At most one of the two inspection fields is set at a time. While a line is inspected another
// line or a HUB can still be chosen directly, but an inspected HUB has to be left first. Indices
// count from 0 and texts from 1: HUB index 2 reads "Inspecting HUB 3".
void inspectObservatoryItem(ObservatoryDialog& observatory, int kind, int index) {
    ObservatoryContext& context = observatory.context;
    if (context.inspectedHub >= 0 || (kind != InspectKinds::Hub && kind != InspectKinds::Line)) {
        return;
    }
    const bool hub = kind == InspectKinds::Hub;
    context.inspectedHub = hub ? index : -1;
    context.inspectedLine = kind == InspectKinds::Line ? index : -1;
    observatory.hint->setText(
        hub ? QStringLiteral("Inspecting HUB %1 \u2014 resources").arg(index + 1)
            : QStringLiteral("Inspecting line %1 \u2014 both directions").arg(index + 1));
    observatory.tabs->setCurrentIndex(hub ? Tabs::Resources : Tabs::Lines);
    rerender(observatory);
}

// Without an inspection it leaves at once, so a double-click on empty background in the overview
// changes neither the current tab nor the zoom.
void returnToOverview(ObservatoryDialog& observatory) {
    ObservatoryContext& context = observatory.context;
    if (context.inspectedHub == -1 && context.inspectedLine == -1) {
        return;
    }
    context.inspectedHub = -1;
    context.inspectedLine = -1;
    observatory.tabs->setCurrentIndex(Tabs::Hubs);
    observatory.hint->setText(QString::fromUtf8(kObservatoryHint));
    rerender(observatory);
}

std::unique_ptr<ObservatoryDialog> createObservatory(QWidget* parent, int initialSample) {
    auto observatory = std::make_unique<ObservatoryDialog>();
    ObservatoryContext& context = observatory->context;
    // Declared outside the work below because the curves are filled in there but can be wrapped
    // only once the number of HUBs is known.
    CurveList valuation;
    // The first opening after a large run derives the traces, prices and factors of every
    // interval: beside the event loop, so the windows keep repainting meanwhile.
    runUnderProgress(parent, QStringLiteral("Network Observatory"),
                     QStringLiteral("Reading the intervals, traces and factors of the run"), [&] {
                         context.snapshots = getIntervalSnapshots();
                         // Leaves the remaining data unread; the same test after the progress
                         // display tells the user and returns null.
                         if (context.snapshots.empty()) {
                             return;
                         }
                         context.lines = ezuLines();
                         context.traces = getFlowTraces();
                         valuation = buildSeriesCatalogue(0, true);
                         context.factorSeries = selectStabilitySeries(kFactorGroups);
                         context.gsfSeries = selectStabilitySeries(kGridGroup);
                     });
    if (context.snapshots.empty()) {
        QMessageBox::information(parent, QStringLiteral("Network Observatory"),
                                 QStringLiteral("Run a completed simulation first."));
        return nullptr;
    }
    // The first snapshot fixes the number of HUBs for the whole window; tables, positions and
    // range checks all rely on it.
    context.n = static_cast<int>(context.snapshots.front().hubDemand.size());
    context.valuation = HubValuationCurves(std::move(valuation), context.n);
    context.positions = hubRingPositions(context.n, hubRingRadius(context.n, 45.0, 180.0));
    observatory->dialog = std::make_unique<QDialog>(parent);
    buildDialog(*observatory);
    connectControls(*observatory);

    const int last = static_cast<int>(context.snapshots.size()) - 1;
    {
        // One render below, not a second one from the slider's signal.
        const QSignalBlocker blocker(observatory->slider);
        // An initial sample outside the run moves to the nearest end: with 10 samples, 25 becomes
        // 9 and -1 becomes 0.
        observatory->slider->setValue(std::clamp(initialSample, 0, last));
    }
    // Has to come before the scene rectangle is set, which is measured from the items drawn here.
    renderObservatorySample(context, observatory->slider->value());
    context.scene->setSceneRect(itemsRectWithMargin(context.scene, kFlowSceneMargin));
    // The view has its size only once the dialog is shown. The first fit is made while the
    // unscaled scene still has its scroll bars, which go only once that fit has been laid out:
    // fitted again then, the picture fills the whole view, as "Fit network" fills it later.
    ObservatoryContext* shared = &context;
    // The view is the context object of both timers, so a pending fit is dropped if the view is
    // destroyed first.
    QTimer::singleShot(0, context.view, [shared] {
        fitNetwork(*shared);
        QTimer::singleShot(0, shared->view, [shared] { fitNetwork(*shared); });
    });
    return observatory;
}

// Blocks until the dialog closes. The local pointer keeps the shared state alive for that time,
// and a null one means the user has already been told why nothing opens.
void ezuObservatory(QWidget* parent, int initialSample) {
    const std::unique_ptr<ObservatoryDialog> observatory = createObservatory(parent, initialSample);
    if (observatory) {
        observatory->dialog->exec();
    }
}
