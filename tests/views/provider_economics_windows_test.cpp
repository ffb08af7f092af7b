/*
 * Drives the Provider economics selector and the graph windows it opens: a two-hour run supplies
 * the series, rows are picked in the selector, and its show button turns the picks into a window
 * holding its own copy of them. The tests find both kinds of widget through the global lookups
 * providerEconomicsSelector() and resultsGraphWindows(). Widgets that were closed or replaced may
 * still await deferred deletion, so the tests flush it before checking what is left. A message box
 * blocks the click that raises it, so its answer is queued in a DialogScript beforehand.
 */
#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/simulation_run.h"
#include "gui_support/gui_test_support.h"
#include "results/provider_economics.h"
#include "results/series_registry.h"
#include "views/provider_economics_selector.h"
#include "views/results_graph_window.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The classic windows as showProviderEconomicsGraphs(false) opens them after the default
// network ran for 2 h: two Providers, eight series each.
class ProviderEconomicsWindowsTest : public GuiFixture {
protected:
    // The duration has to be set before the run starts. The working directory already points into
    // the temporary workspace by then, so anything written under a relative path lands there. The
    // main window is built last, over finished results.
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(workspace.isValid());
        QDir::setCurrent(workspace.path());
        g_duration = 2.0;
        ezuRun({});
        ASSERT_TRUE(ezuResultsAvailable());
        window = std::make_unique<Window>();
    }

    // The graph windows have no parent, so destroying the main window does not delete them through
    // Qt's ownership; they are closed explicitly. The flush completes pending deletions before the
    // base fixture takes down its own part.
    void TearDown() override {
        window.reset();
        closeResultsGraphWindows();
        deleteLaterObjects();
        GuiFixture::TearDown();
    }

    static void deleteLaterObjects() {
        // With a null receiver and this event type, Qt delivers the pending deleteLater() requests
        // of this thread and leaves other kinds of posted events in the queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the window branch opens.
    static ProviderEconomicsSelector* openSelector() {
        showProviderEconomicsGraphs(false);
        return providerEconomicsSelector();
    }

    QTemporaryDir workspace;
    std::unique_ptr<Window> window;
};

TEST_F(ProviderEconomicsWindowsTest, SelectorListsEverySeriesWithItsControls) {
    ProviderEconomicsSelector* selector = openSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->windowTitle(),
              "Orvalendrix Velquoran - Providers / Economics / Graph Selection");
    EXPECT_EQ(selector->size(), QSize(810, 550));
    EXPECT_EQ(selector->parentWidget(), window.get());
    QListWidget* list = selector->seriesList();
    // 2 Providers x 8 series = 16 rows. Rows 0 and 15 pin both ends of the order: HUB1's Provider
    // comes first, HUB2's last.
    ASSERT_EQ(list->count(), 16);
    EXPECT_EQ(list->item(0)->text(), "HUB1_Prov1 | Offered tariff [EUR/kWh]");
    EXPECT_EQ(list->item(15)->text(), "HUB2_Prov1 | Cumulative receipts (excl. activation) [EUR]");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->geometry(), QRect(18, 45, 750, 400));
    EXPECT_EQ(selector->selectAllButton()->text(), "Select all");
    EXPECT_EQ(selector->showButton()->text(), "Show selected graphs");
    EXPECT_TRUE(selector->showButton()->isDefault());
    EXPECT_EQ(selector->cancelButton()->text(), "Cancel");
    EXPECT_EQ(selector->cancelButton()->geometry(), QRect(350, 460, 110, 30));

    // A new request replaces the open selector.
    ProviderEconomicsSelector* second = openSelector();
    // The replaced selector can remain a child of the window until its deferred deletion is
    // delivered, so the count of one holds only after the flush.
    deleteLaterObjects();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(window->findChildren<ProviderEconomicsSelector*>().size(), 1);
}

TEST_F(ProviderEconomicsWindowsTest, NothingSelectedKeepsTheSelectorAndSaysSo) {
    ProviderEconomicsSelector* selector = openSelector();
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    // The click does not return until the message box is closed, hence the scripted press of OK
    // around it.
    script.run([&] { selector->showButton()->click(); });
    EXPECT_EQ(script.titles(), QStringList{"Selection"});
    EXPECT_EQ(script.texts(), QStringList{"Select at least one graph."});
    deleteLaterObjects();
    // Comparing pointers after the flush shows that the same selector survived, not that a new one
    // took its place.
    EXPECT_EQ(providerEconomicsSelector(), selector);
    EXPECT_TRUE(resultsGraphWindows().isEmpty());
}

TEST_F(ProviderEconomicsWindowsTest, SelectAllOpensOneWindowOverEverySeries) {
    ProviderEconomicsSelector* selector = openSelector();
    selector->selectAllButton()->click();
    selector->showButton()->click();
    deleteLaterObjects();
    EXPECT_EQ(providerEconomicsSelector(), nullptr);
    ASSERT_EQ(resultsGraphWindows().size(), 1);
    ResultsGraphWindow* graphs = resultsGraphWindows().first();
    EXPECT_EQ(graphs->windowTitle(), "Orvalendrix Velquoran - Provider Economics");
    EXPECT_EQ(graphs->size(), QSize(1120, 760));
    EXPECT_EQ(graphs->parentWidget(), nullptr);
    EXPECT_EQ(graphs->state().series.size(), 16u);
    EXPECT_TRUE(graphs->state().hubEconomicsFamily);
    EXPECT_FALSE(graphs->state().stabilityFamily);
    // Content 85 + 16 x 290 pixels over the viewport's page.
    const QScrollBar* bar = graphs->verticalScrollBar();
    EXPECT_EQ(bar->pageStep(), graphs->viewport()->height());
    // The maximum is the content height less one page. The content is 85 + 16 x 290 = 4725 pixels,
    // so a viewport of 600 would give 4125.
    EXPECT_EQ(bar->maximum(), 85 + 16 * 290 - graphs->viewport()->height());
    EXPECT_EQ(bar->singleStep(), 32);
}

TEST_F(ProviderEconomicsWindowsTest, ChosenSeriesAreCopiedInListOrder) {
    ProviderEconomicsSelector* selector = openSelector();
    QListWidget* list = selector->seriesList();
    // Selected out of order on purpose: the window must list the series as 1, 9, 12, not in the
    // order of selection.
    for (const int row : {12, 1, 9}) {
        list->item(row)->setSelected(true);
    }
    selector->showButton()->click();
    ASSERT_EQ(resultsGraphWindows().size(), 1);
    const GraphWindowState& state = resultsGraphWindows().first()->state();
    ASSERT_EQ(state.series.size(), 3u);
    EXPECT_EQ(state.series[0].name, g_providerEconomicsSeries[1].name);
    EXPECT_EQ(state.series[1].name, g_providerEconomicsSeries[9].name);
    EXPECT_EQ(state.series[2].name, g_providerEconomicsSeries[12].name);
    // These are indices into the window's own three series, not rows of the catalogue, which would
    // be 1, 9 and 12.
    EXPECT_EQ(state.selected, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(state.timeSpan, 2.0);
    // Interval starts leave out the end of the run: 2 h in steps of 0.5 h gives four starts, and
    // 2.0 appears as the time span alone.
    EXPECT_EQ(state.intervalStarts, (std::vector<double>{0.0, 0.5, 1.0, 1.5}));
}

TEST_F(ProviderEconomicsWindowsTest, ScrollingClampsTheOffsetToTheContent) {
    ProviderEconomicsSelector* selector = openSelector();
    for (const int row : {0, 1, 2}) {
        selector->seriesList()->item(row)->setSelected(true);
    }
    selector->showButton()->click();
    ResultsGraphWindow* graphs = resultsGraphWindows().first();
    // Adds the height the window needs around its viewport, so that the viewport itself becomes
    // exactly 600 pixels and the offsets below can be worked out by hand.
    graphs->resize(graphs->width(), 600 + graphs->height() - graphs->viewport()->height());
    ASSERT_EQ(graphs->viewport()->height(), 600);
    // Three series need 85 + 3 x 290 = 955 pixels, which leaves 955 - 600 = 355 to scroll.
    EXPECT_EQ(graphs->verticalScrollBar()->maximum(), 355);

    graphs->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(graphs->state().scrollOffset, 32);
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(100, 100), graphs->mapToGlobal(QPoint(100, 100)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(graphs->viewport(), &event);
    };
    // Three notches of 120 move the content by 225 pixels, 75 a notch, on top of the single step
    // of 32: 257 in all.
    wheel(-120 * 3);
    EXPECT_EQ(graphs->state().scrollOffset, 32 + 225);
    // Another 225 would reach 482, past the end, so the offset stops at 355 and the scroll bar
    // agrees with the stored state.
    wheel(-120 * 3);
    EXPECT_EQ(graphs->state().scrollOffset, 355);
    EXPECT_EQ(graphs->verticalScrollBar()->value(), 355);
    // Ten notches back are 750 pixels, far more than the 355 available, so the offset stops at 0
    // and does not turn negative.
    wheel(120 * 10);
    EXPECT_EQ(graphs->state().scrollOffset, 0);

    // A taller window cuts a stored offset back to what is left below the page.
    wheel(-120 * 5);
    // Five notches would be 375 and stop at 355. With a viewport of 900 only 55 pixels remain
    // below the page, so the resize itself has to lower the offset.
    graphs->resize(graphs->width(), 900 + graphs->height() - graphs->viewport()->height());
    EXPECT_EQ(graphs->state().scrollOffset, 955 - 900);
    // Grabbing renders the window, which runs its painting code at the reduced offset.
    EXPECT_FALSE(graphs->grab().isNull());
}

TEST_F(ProviderEconomicsWindowsTest, CancelClearsTheHandleAndAChangedCatalogueOpensNothing) {
    ProviderEconomicsSelector* selector = openSelector();
    selector->cancelButton()->click();
    deleteLaterObjects();
    EXPECT_EQ(providerEconomicsSelector(), nullptr);

    selector = openSelector();
    selector->selectAllButton()->click();
    // The open selector still lists 16 rows while the catalogue now has 15, so the selection no
    // longer matches what it was made from. The request is refused as a whole and the selector
    // stays open.
    g_providerEconomicsSeries.pop_back();
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([&] { selector->showButton()->click(); });
    EXPECT_EQ(script.titles(), QStringList{"Error"});
    EXPECT_EQ(script.texts(), QStringList{"Unable to open graphs."});
    EXPECT_EQ(providerEconomicsSelector(), selector);
    EXPECT_TRUE(resultsGraphWindows().isEmpty());
}

TEST_F(ProviderEconomicsWindowsTest, ClosingTheMainWindowClosesTheGraphWindows) {
    window->show();
    for (int i = 0; i < 2; ++i) {
        ProviderEconomicsSelector* selector = openSelector();
        // Each pass opens a fresh selector and picks another row, so the second request adds a
        // window beside the first.
        selector->seriesList()->item(i)->setSelected(true);
        selector->showButton()->click();
    }
    ASSERT_EQ(resultsGraphWindows().size(), 2);
    // close() returns true when the window accepted the close event. The parentless graph windows
    // have to follow from there, as ownership alone would leave them open.
    EXPECT_TRUE(window->close());
    deleteLaterObjects();
    EXPECT_TRUE(resultsGraphWindows().isEmpty());
    // Nothing is left on screen to keep the event loop running.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible()) << widget->windowTitle().toStdString();
    }
}

} // namespace
