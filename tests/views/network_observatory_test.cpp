/*
 * Drives the Network Observatory dialog over recorded runs and checks its tables, its drawing and
 * its inspection states. A run is recorded into global state first, createObservatory builds the
 * dialog from it, and the slider picks the sample that renderObservatorySample puts into the
 * tables and the scene. Changes through the slider or the layer box render by themselves, whereas
 * a test that replaces data in the context has to ask for a render. Double-clicks move between the
 * overview, a single line and a single HUB. Many checks rely on the order of scene texts, layers
 * and buttons, so a change to that order shows up in several tests at once.
 */
#include "views/network_observatory.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "network_test_support.h"
#include "support/network_builder.h"
#include "views/common/curve_samples.h"
#include "views/common/item_data_keys.h"
#include "views/common/playback_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ObservatoryValueTest, SevenDigitsZeroBelowATenthOfANanoAndNotAvailable) {
    // Tiny values and negative zero must all read "0", never "-0". Seven significant digits turn
    // 1234567.89 into 1234568, and the exponent form begins at 1e7 and below 1e-4. Whatever is not
    // finite reads "N/A".
    const std::pair<double, const char*> cases[] = {
        {3e-11, "0"},
        {-3e-11, "0"},
        {0.0, "0"},
        {-0.0, "0"},
        {1234567.89, "1234568"},
        {12.3456789, "12.34568"},
        {9999999.0, "9999999"},
        {1e7, "1e+07"},
        {12345678.9, "1.234568e+07"},
        {1e-4, "0.0001"},
        {9.9e-5, "9.9e-05"},
        {-42.5, "-42.5"},
        {NAN, "N/A"},
        {INFINITY, "N/A"},
        {-INFINITY, "N/A"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatObservatoryValue(value), text) << value;
    }
}

TEST(ObservatoryValueTest, CurveValuesNeedATimeMatch) {
    CurveRecord curve;
    // One more time than there are values, to try an index that is valid for the one list only.
    curve.times = std::vector<double>{0.0, 0.5, 1.0};
    curve.values = std::vector<double>{1.0, 2.0};
    // The times may differ by up to 1e-8: 0.9e-8 still gives the value, 1.1e-8 gives NaN.
    EXPECT_EQ(curveValueAtSample(curve, 1, 0.5 + 0.9e-8), 2.0);
    EXPECT_TRUE(std::isnan(curveValueAtSample(curve, 1, 0.5 + 1.1e-8)));
    EXPECT_TRUE(std::isnan(curveValueAtSample(curve, 2, 1.0))); // no value 2
    EXPECT_TRUE(std::isnan(curveValueAtSample(curve, -1, 0.0)));
}

// Expects an item in each cell, so it can be used only on tables that are completely filled.
QStringList tableRows(const QTableWidget* table) {
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            cells << table->item(r, c)->text();
        }
        rows << cells.join(" | ");
    }
    return rows;
}

QStringList headers(const QTableWidget* table) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) {
        texts << table->horizontalHeaderItem(c)->text();
    }
    return texts;
}

class ObservatoryTest : public GuiFixture {
protected:
    // Returns null when no observatory could be created. Otherwise the caller owns it, and the
    // dialog is already shown, so view geometry can be measured.
    std::unique_ptr<ObservatoryDialog> open(int initialSample = 0) {
        auto observatory = createObservatory(nullptr, initialSample);
        if (observatory) {
            showAndSettle(observatory->dialog.get());
        }
        return observatory;
    }

    // Needed after a test has swapped data in the context directly, because no signal tells the
    // dialog about that.
    static void render(ObservatoryDialog& observatory) {
        renderObservatorySample(observatory.context, observatory.slider->value());
    }
    static QGraphicsScene* sceneOf(const ObservatoryDialog& o) { return o.context.scene; }
    static QString status(const ObservatoryDialog& o) { return o.context.status->text(); }
};

TEST_F(ObservatoryTest, WithoutResultsItRefuses) {
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    // The message box blocks the call, so the script has to be prepared before the command runs.
    script.run([] { ezuObservatory(nullptr, 0); });
    EXPECT_EQ(script.titles(), QStringList({"Network Observatory"}));
    EXPECT_EQ(script.texts(), QStringList({"Run a completed simulation first."}));
}

TEST_F(ObservatoryTest, InitialSampleIsLimitedToTheRecordedSamples) {
    installEmptyHubs(2);
    recordQuietRun(48, 0.5);
    // The observatory made here is a temporary and is gone at the end of the statement; the next
    // one is kept because two checks use it.
    EXPECT_EQ(open(-5)->slider->value(), 0);
    auto last = open(10000);
    EXPECT_EQ(last->slider->value(), 47);
    // Samples are numbered from 1 for the user, but time follows the index: 47 x 0.5 h = 23.5 h.
    EXPECT_EQ(status(*last), "Recorded time: 23.5 h | Sample 48 / 48");
}

TEST_F(ObservatoryTest, DialogHoldsItsControlsAndTables) {
    installEmptyHubs(2);
    recordQuietRun(3);
    auto observatory = open();
    QDialog* dialog = observatory->dialog.get();
    EXPECT_EQ(dialog->windowTitle(), "Dynamic Network Observatory");
    QStringList layers;
    for (int i = 0; i < observatory->context.layerBox->count(); ++i) {
        layers << observatory->context.layerBox->itemText(i);
    }
    // The order is relied on elsewhere: other tests choose a layer by its index, for example 2 for
    // battery SOC and 5 for stability.
    EXPECT_EQ(layers, QStringList({"Power flow [kW]", "Acquisition cost [EUR/kWh]",
                                   "Battery SOC [%]", "Transmission utilization [%]",
                                   "Demand coverage [%]", "Network stability (GSF)"}));
    EXPECT_EQ(observatory->hint->text(),
              "Double-click a HUB or line to inspect it; double-click blank area to return.");
    QStringList tabs;
    for (int i = 0; i < observatory->tabs->count(); ++i) {
        tabs << observatory->tabs->tabText(i);
    }
    EXPECT_EQ(tabs, QStringList({"HUBs", "Lines", "Resources", "Stability"}));
    EXPECT_EQ(observatory->tabs->currentIndex(), 0);
    const ObservatoryContext& c = observatory->context;
    EXPECT_EQ(headers(c.hubsTable),
              QStringList({"HUB", "Generation [kW]", "Demand [kW]", "Unserved [kW]", "Coverage [%]",
                           "Stored [kWh]", "Acquisition [EUR/kWh]"}));
    EXPECT_EQ(headers(c.linesTable),
              QStringList({"Direction", "Sent [kW]", "Capacity [kW]", "Utilization [%]"}));
    EXPECT_EQ(headers(c.resourcesTable),
              QStringList({"HUB", "Type", "Name", "Power [kW]", "SOC [%]"}));
    EXPECT_EQ(headers(c.stabilityTable), QStringList({"Indicator", "Value"}));
    // The tables show recorded results, so none of them may be edited.
    for (const QTableWidget* table :
         {c.hubsTable, c.linesTable, c.resourcesTable, c.stabilityTable}) {
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(table->verticalHeader()->isVisible());
        EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    }
    QStringList buttons;
    for (const QPushButton* b : dialog->findChildren<QPushButton*>()) {
        buttons << b->text();
    }
    // Other tests fetch buttons by position in this list: 0 is Play, 2 is Fit network and 3 is
    // Close.
    EXPECT_EQ(buttons, QStringList({"Play", "Pause", "Fit network", "Close"}));
    // Three samples give the indices 0 to 2.
    EXPECT_EQ(observatory->slider->maximum(), 2);
    EXPECT_EQ(sceneOf(*observatory)->itemIndexMethod(), QGraphicsScene::NoIndex);
    const auto* splitter = dialog->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), c.view);
    EXPECT_EQ(splitter->widget(1), observatory->tabs);
    // The scene keeps a margin of 100 units around everything drawn, and the fit of the view
    // starts from this rectangle.
    EXPECT_EQ(sceneOf(*observatory)->sceneRect(),
              sceneOf(*observatory)->itemsBoundingRect().adjusted(-100, -100, 100, 100));
    // "Close" closes.
    dialog->findChildren<QPushButton*>()[3]->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Three HUBs in a ring with one resource of each kind at HUB 2.
class ObservatorySampleTest : public ObservatoryTest {
protected:
    // HUB arguments count from 0, so addLine(0, 1, ...) joins HUB 1 and HUB 2. The configuration
    // has to be complete before recordQuietRun, since the recorded vectors and traces are laid out
    // after it.
    void SetUp() override {
        ObservatoryTest::SetUp();
        installEmptyHubs(3);
        addLine(0, 1, 60, 0.9, 1);
        addLine(1, 2, 60, 0.9, 1);
        addLine(2, 0, 60, 0.9, 1);
        addLine(1, 1, 60, 0.9, 1); // to itself: no row, no picture
        addLine(0, 5, 60, 0.9, 1); // to a missing HUB
        g_hubs[1].providers = {resource("P2", 50)};
        ResourceRecord first = resource("B2a", 20);
        first.capacity = 100;
        first.initialSoc = 40;
        // Copying keeps power and capacity equal, so the mean SOC of the two batteries is plainly
        // (40 + 60) / 2 = 50%.
        ResourceRecord second = first;
        second.id = "B2b";
        second.initialSoc = 60;
        g_hubs[1].bStorage = {first, second};
        g_hubs[1].sinkers = {resource("S2", 5)};
        g_externalProviders[1].enabled = true;
        // Only the first of the two samples is changed below. The second stays quiet, so moving
        // the slider there must bring the values down to 0.
        recordQuietRun(2);
        IntervalRecord& r = g_intervals[0];
        r.providerPower = {10, 20, 0};
        // Gives one HUB fully served, one with 4 of 16 kW missing (75% coverage) and one without
        // demand, whose coverage is N/A and not 0 or 100.
        r.demand = {8, 16, 0};
        r.unserved = {0, 4, 0};
        r.storedEnergy = {0, 100, 0};
        // One entry per configured line, including the two that are never shown. The first value
        // is half the 1e-9 kW threshold for a flow and the second is exactly on it.
        r.sentAB = {0.5e-9, 1e-9, 5, 0, 0};
        // Against a limit of 60 kW these are 90% and 75% utilization.
        r.sentBA = {54, 45, 0, 0, 0};
        r.limitAB[2] = 0;
        // Trace 0 belongs to the Provider and is small enough to be shown as 0. Trace 1 is the
        // first battery, whose sign must survive into the table.
        g_entityTraces[0].power[0] = 3e-11;
        g_entityTraces[1].power[0] = -12.5;
    }

    // Replaces both groups before rendering once, so no picture mixes old and new series. Empty
    // vectors stand for a run without stability series.
    void useSeries(ObservatoryDialog& observatory, std::vector<CurveRecord> factors,
                   std::vector<CurveRecord> grid) {
        observatory.context.factorSeries = shareCurves(std::move(factors));
        observatory.context.gsfSeries = shareCurves(std::move(grid));
        render(observatory);
    }

    static CurveRecord series(const std::string& name, std::vector<double> times,
                              std::vector<double> values) {
        CurveRecord c;
        c.name = name;
        c.times = std::move(times);
        c.values = std::move(values);
        return c;
    }

    // Finds a direction by the start of its tooltip. The separator is part of the search, and the
    // arrow makes the two directions of a line distinct. A miss is recorded as a failure and gives
    // null.
    static const QGraphicsLineItem* segment(const QGraphicsScene* scene, const QString& name) {
        for (const QGraphicsLineItem* line : itemsOf<QGraphicsLineItem>(scene)) {
            if (line->toolTip().startsWith(name + " | ")) {
                return line;
            }
        }
        ADD_FAILURE() << "no segment " << name.toStdString();
        return nullptr;
    }
};

TEST_F(ObservatorySampleTest, TablesShowTheSample) {
    auto observatory = open();
    const ObservatoryContext& c = observatory->context;
    EXPECT_EQ(status(*observatory), "Recorded time: 0 h | Sample 1 / 2");
    // Nothing is bought in this run, so every HUB's acquisition cost is 0.
    EXPECT_EQ(tableRows(c.hubsTable),
              QStringList({"1 | 10 | 8 | 0 | 100 | 0 | 0", "2 | 20 | 16 | 4 | 75 | 100 | 0",
                           "3 | 0 | 0 | 0 | N/A | 0 | 0"}));
    // Three drawable lines with two directions each give six rows; the line to itself and the one
    // to a missing HUB are left out. Tiny flows are still computed: 5e-10 of 60 kW is
    // 8.333333e-10%.
    EXPECT_EQ(tableRows(c.linesTable),
              QStringList({"HUB 1 \u2192 HUB 2 | 5e-10 | 60 | 8.333333e-10",
                           "HUB 2 \u2192 HUB 1 | 54 | 60 | 90",
                           "HUB 2 \u2192 HUB 3 | 1e-09 | 60 | 1.666667e-09",
                           "HUB 3 \u2192 HUB 2 | 45 | 60 | 75", "HUB 3 \u2192 HUB 1 | 5 | 0 | N/A",
                           "HUB 1 \u2192 HUB 3 | 0 | 60 | 0"}));
    // Only batteries have a state of charge; the other kinds show a dash in that column.
    EXPECT_EQ(
        tableRows(c.resourcesTable),
        QStringList({"2 | Provider | P2 | 0 | \u2014", "2 | Battery (signed) | B2a | -12.5 | 40",
                     "2 | Battery (signed) | B2b | 0 | 60", "2 | Sinker | S2 | 0 | \u2014",
                     "2 | External Provider | HUB2_External | 0 | \u2014"}));
    QTableWidgetItem* cell = c.hubsTable->item(0, 0);
    // Editing is barred on the item itself too, besides the setting on the table.
    EXPECT_FALSE(cell->flags() & Qt::ItemIsEditable);
}

TEST_F(ObservatorySampleTest, TableItemsAreReusedWhileTheRowCountStays) {
    auto observatory = open();
    const ObservatoryContext& c = observatory->context;
    // The pointers are kept across the sample change: the same items must come back with new text,
    // as the number of rows has not changed.
    QTableWidgetItem* generation = c.hubsTable->item(1, 1);
    QTableWidgetItem* power = c.resourcesTable->item(1, 3);
    observatory->slider->setValue(1);
    EXPECT_EQ(c.hubsTable->item(1, 1), generation);
    // Was 20 in the first sample, so the reused item really was updated.
    EXPECT_EQ(generation->text(), "0");
    EXPECT_EQ(c.resourcesTable->item(1, 3), power);
    EXPECT_EQ(power->text(), "0");
    EXPECT_EQ(status(*observatory), "Recorded time: 1 h | Sample 2 / 2");
}

TEST_F(ObservatorySampleTest, LineDirectionsFollowTheUtilisationRule) {
    auto observatory = open();
    QGraphicsScene* scene = sceneOf(*observatory);
    // Two segments for each of the three drawable lines, whether power flows or not.
    ASSERT_EQ(itemsOf<QGraphicsLineItem>(scene).size(), 6u);
    // Carries 0.5e-9 kW, which counts as idle: grey and thin.
    const QGraphicsLineItem* below = segment(scene, "HUB 1 \u2192 HUB 2");
    EXPECT_EQ(below->pen().color().name(), "#8295a8");
    EXPECT_EQ(below->pen().widthF(), 1.0);
    // Exactly 1e-9 kW already counts as a flow for colour and width.
    const QGraphicsLineItem* exact = segment(scene, "HUB 2 \u2192 HUB 3");
    EXPECT_EQ(exact->pen().color().name(), "#35b47d");
    EXPECT_EQ(exact->pen().widthF(), 3.0);
    // 54 of 60 kW is 90% and drawn red, 45 of 60 kW is 75% and drawn amber.
    EXPECT_EQ(segment(scene, "HUB 2 \u2192 HUB 1")->pen().color().name(), "#dc5555");
    EXPECT_EQ(segment(scene, "HUB 3 \u2192 HUB 2")->pen().color().name(), "#d99b29");
    // With a capacity of 0 the flow takes the colour of low utilization, and the tooltip says N/A
    // instead of showing a quotient.
    const QGraphicsLineItem* noCapacity = segment(scene, "HUB 3 \u2192 HUB 1");
    EXPECT_EQ(noCapacity->pen().color().name(), "#35b47d");
    EXPECT_EQ(noCapacity->toolTip(),
              "HUB 3 \u2192 HUB 1 | 5 kW | Capacity: 0 kW | Utilization: N/A");
    EXPECT_EQ(segment(scene, "HUB 2 \u2192 HUB 1")->toolTip(),
              "HUB 2 \u2192 HUB 1 | 54 kW | Capacity: 60 kW | Utilization: 90%");
    // Arrowheads and labels only above 1e-9 kW, without tooltips; every item of a direction
    // names its line.
    const auto arrows = itemsOf<QGraphicsPolygonItem>(scene);
    // Flows of 54, 45 and 5 kW. The one of exactly 1e-9 kW has the active colour but gets no
    // arrowhead, since here the value must exceed the threshold.
    ASSERT_EQ(arrows.size(), 3u);
    EXPECT_TRUE(arrows[0]->toolTip().isEmpty());
    // The flow labels come first among the scene's texts and the HUB texts follow, which is why
    // later checks skip three entries.
    EXPECT_EQ(sceneTexts(scene).mid(0, 3), QStringList({"54", "45", "5"}));
    int lineOne = 0;
    // InspectKind 1 marks the parts of a line and 0 those of a HUB; InspectIndex says which one,
    // counted from 0. A double-click on any of the parts can thus be resolved to its line.
    for (QGraphicsItem* item : itemsWithData(scene, ItemDataKeys::InspectKind, 1)) {
        lineOne += item->data(ItemDataKeys::InspectIndex).toInt() == 0 ? 1 : 0;
    }
    EXPECT_EQ(lineOne, 4); // two segments, one arrowhead, one label
    const QGraphicsLineItem* red = segment(scene, "HUB 2 \u2192 HUB 1");
    EXPECT_EQ(red->data(ItemDataKeys::InspectKind).toInt(), 1);
    EXPECT_EQ(red->data(ItemDataKeys::InspectIndex).toInt(), 0);
    EXPECT_FALSE(red->data(ItemDataKeys::FlowHub).isValid());
    // The utilisation layer labels the arrows with percentages.
    observatory->context.layerBox->setCurrentIndex(3);
    // The unit is dropped where there is no percentage to show.
    EXPECT_EQ(sceneTexts(scene).mid(0, 3), QStringList({"90%", "75%", "N/A"}));
}

TEST_F(ObservatorySampleTest, HubsCarryTheirLayerText) {
    auto observatory = open();
    QGraphicsScene* scene = sceneOf(*observatory);
    const auto discs = itemsOf<QGraphicsEllipseItem>(scene);
    ASSERT_EQ(discs.size(), 3u);
    // HUB 2 has 4 kW unserved and gets a red outline; a HUB without unserved demand keeps the
    // normal colour.
    EXPECT_EQ(discs[1]->pen().color().name(), "#dc5555");
    EXPECT_EQ(discs[0]->pen().color().name(), "#007c9e");
    // The disc has a radius of 40 around the HUB's position.
    EXPECT_EQ(discs[0]->rect(),
              QRectF(observatory->context.positions[0] - QPointF(40, 40), QSizeF(80, 80)));
    EXPECT_EQ(observatory->context.positions[0], QPointF(180, 0));
    EXPECT_TRUE(discs[0]->toolTip().isEmpty());
    // The power flow layer adds no second text, so each HUB has its name only.
    EXPECT_EQ(sceneTexts(scene).mid(3), QStringList({"HUB 1", "HUB 2", "HUB 3"}));

    QComboBox* layer = observatory->context.layerBox;
    layer->setCurrentIndex(2);
    // From here each HUB contributes two texts, name and layer value. A HUB without batteries has
    // no mean.
    EXPECT_EQ(sceneTexts(scene).mid(3), QStringList({"HUB 1", "N/A% mean SOC", "HUB 2",
                                                     "50% mean SOC", "HUB 3", "N/A% mean SOC"}));
    const auto texts = itemsOf<QGraphicsTextItem>(scene);
    // Three flow labels, then name and value of HUB 1 and the name of HUB 2 come before it, so
    // index 6 is the value of HUB 2.
    const QGraphicsTextItem* soc = texts[6];
    EXPECT_EQ(soc->pos().y(), observatory->context.positions[1].y() + 42);
    // The text is centred under the disc whatever its width.
    EXPECT_NEAR(soc->sceneBoundingRect().center().x(), observatory->context.positions[1].x(), 1e-9);
    EXPECT_EQ(soc->data(ItemDataKeys::InspectKind).toInt(), 0);
    EXPECT_EQ(soc->data(ItemDataKeys::InspectIndex).toInt(), 1);
    layer->setCurrentIndex(4);
    // HUB 2 is served 12 of 16 kW, which is 75%.
    EXPECT_EQ(sceneTexts(scene).mid(3),
              QStringList({"HUB 1", "100% served", "HUB 2", "75% served", "HUB 3", "N/A% served"}));
    layer->setCurrentIndex(1);
    EXPECT_EQ(sceneTexts(scene)[4], "0 EUR/kWh");
    // Without valuation curves or stability series every HUB reads N/A.
    observatory->context.valuation = HubValuationCurves();
    render(*observatory);
    EXPECT_EQ(sceneTexts(scene)[4], "N/A EUR/kWh");
    // Selected before the series are emptied; useSeries then renders this layer again.
    layer->setCurrentIndex(5);
    useSeries(*observatory, {}, {});
    EXPECT_EQ(sceneTexts(scene).mid(3), QStringList({"HUB 1", "Grid GSF: N/A", "HUB 2",
                                                     "Grid GSF: N/A", "HUB 3", "Grid GSF: N/A"}));
}

TEST_F(ObservatorySampleTest, CurvesNeedTheirTimeToMatchTheSample) {
    auto observatory = open();
    std::vector<CurveRecord> valuation;
    for (int h = 0; h < 3; ++h) {
        for (int m = 0; m < 4; ++m) {
            // HUB 2's time is off by more than 1e-8.
            valuation.push_back(series("HUB" + std::to_string(h + 1) + " | " + std::to_string(m),
                                       {h == 1 ? 2e-8 : 0.0, 1.0}, {0.1 * (h + 1), 0.5}));
        }
    }
    observatory->context.valuation = HubValuationCurves(shareCurves(valuation), 3);
    observatory->context.layerBox->setCurrentIndex(1);
    EXPECT_EQ(
        sceneTexts(sceneOf(*observatory)).mid(3),
        QStringList({"HUB 1", "0.1 EUR/kWh", "HUB 2", "N/A EUR/kWh", "HUB 3", "0.3 EUR/kWh"}));
    // The table must agree with the drawing, as both take the price from the same curves.
    EXPECT_EQ(observatory->context.hubsTable->item(2, 6)->text(), "0.3");
    EXPECT_EQ(observatory->context.hubsTable->item(1, 6)->text(), "N/A");

    // One curve missing: no HUB may read its neighbour's values, so none shows one.
    valuation.erase(valuation.begin() + 2);
    observatory->context.valuation = HubValuationCurves(shareCurves(valuation), 3);
    render(*observatory);
    // Four cells: the price of each of the three HUBs, and the coverage of HUB 3, which has no
    // demand. With 11 curves instead of 12, positions no longer tell which HUB a curve belongs to.
    EXPECT_EQ(tableRows(observatory->context.hubsTable).join("\n").count("| N/A"), 4);
    EXPECT_EQ(observatory->context.hubsTable->item(2, 6)->text(), "N/A");
}

TEST_F(ObservatorySampleTest, StabilityTableAndLayer) {
    auto observatory = open();
    // The first group mixes factors with a curve in kW, and the second repeats a factor of the
    // first, so both kinds of unwanted row are on offer.
    useSeries(*observatory,
              {series("SSF(t) [dimensionless]", {0, 1}, {0.9, 0.8}),
               series("Total Sinker absorbed power [kW]", {0, 1}, {5, 5}),
               series("TLSF HUB1 to HUB2 [dimensionless]", {0, 1}, {0.5, 0.6})},
              {series("GSF(t) [dimensionless]", {0, 1}, {0.7, 0.75}),
               series("SSF(t) [dimensionless]", {0, 1}, {0.9, 0.8})});
    // The kW curve is missing and SSF(t) appears once; of the second group only GSF(t) is taken
    // over.
    EXPECT_EQ(
        tableRows(observatory->context.stabilityTable),
        QStringList({"SSF(t) [dimensionless] | 0.9", "TLSF HUB1 to HUB2 [dimensionless] | 0.5",
                     "GSF(t) [dimensionless] | 0.7"}));
    observatory->context.layerBox->setCurrentIndex(5);
    const QStringList texts = sceneTexts(sceneOf(*observatory));
    // The factor describes the whole grid, so all three HUBs show the same number.
    EXPECT_EQ(texts.count("Grid GSF: 0.7"), 3);
    // Without stability series the table stays empty.
    useSeries(*observatory, {}, {});
    EXPECT_EQ(observatory->context.stabilityTable->rowCount(), 0);
}

TEST_F(ObservatorySampleTest, InspectionTransitionsAndWhatEachShows) {
    auto observatory = open();
    ObservatoryContext& c = observatory->context;
    QGraphicsScene* scene = sceneOf(*observatory);

    // Empty background in the overview: nothing changes, not even a re-render.
    const QGraphicsItem* first = scene->items().front();
    // Rendering builds the scene items anew, so finding the same front item afterwards shows that
    // none took place.
    doubleClick(c.view, emptySpot(scene));
    EXPECT_EQ(scene->items().front(), first);

    // Line 3 (HUB 3 – HUB 1): only its two directions listed, the whole network drawn.
    doubleClick(c.view, segment(scene, "HUB 1 \u2192 HUB 3")->line().center());
    // The state counts lines from 0 while the hint counts from 1.
    EXPECT_EQ(c.inspectedLine, 2);
    EXPECT_EQ(observatory->hint->text(), "Inspecting line 3 \u2014 both directions");
    EXPECT_EQ(observatory->tabs->currentIndex(), 1);
    EXPECT_EQ(tableRows(c.linesTable),
              QStringList({"HUB 3 \u2192 HUB 1 | 5 | 0 | N/A", "HUB 1 \u2192 HUB 3 | 0 | 60 | 0"}));
    EXPECT_EQ(itemsOf<QGraphicsLineItem>(scene).size(), 6u);
    // Straight on to another line; what is neither a HUB nor a line changes nothing.
    inspectObservatoryItem(*observatory, 1, 0);
    EXPECT_EQ(c.inspectedLine, 0);
    // Kind 2 is neither a HUB nor a line, so the request is dropped and the inspected line stays.
    inspectObservatoryItem(*observatory, 2, 1);
    EXPECT_EQ(c.inspectedLine, 0);
    EXPECT_EQ(c.linesTable->rowCount(), 2);

    // HUB 2: its drill-down, only its resources, the HUBs and Lines tables complete.
    doubleClick(c.view, c.positions[1]);
    EXPECT_EQ(c.inspectedHub, 1);
    // Going from a line to a HUB clears the line, so at most one of the two indices is set.
    EXPECT_EQ(c.inspectedLine, -1);
    EXPECT_EQ(observatory->hint->text(), "Inspecting HUB 2 \u2014 resources");
    EXPECT_EQ(observatory->tabs->currentIndex(), 2);
    EXPECT_EQ(sceneTexts(scene).front(), "HUB 2\nUnserved: 4 kW");
    EXPECT_EQ(c.resourcesTable->rowCount(), 5);
    EXPECT_EQ(c.hubsTable->rowCount(), 3);
    // The restriction to one line is lifted again and all six directions are back.
    EXPECT_EQ(c.linesTable->rowCount(), 6);
    EXPECT_FALSE(sceneTexts(scene).join("\n").contains("EUR/kWh"));
    c.layerBox->setCurrentIndex(1); // prices only in the acquisition cost layer
    EXPECT_TRUE(sceneTexts(scene)[1].endsWith("Settlement: N/A EUR/kWh"));
    // Without these keys a double-click inside the drill-down cannot be taken for a request to
    // inspect something else.
    for (QGraphicsItem* item : scene->items()) {
        EXPECT_FALSE(item->data(ItemDataKeys::InspectKind).isValid());
    }
    // Further requests are ignored while a HUB is inspected.
    inspectObservatoryItem(*observatory, 0, 2);
    // Called directly, because the drill-down offers no item that could be clicked to ask for
    // this.
    inspectObservatoryItem(*observatory, 1, 1);
    EXPECT_EQ(c.inspectedHub, 1);
    EXPECT_EQ(c.inspectedLine, -1);

    // Empty background: back to the overview, layer and sample kept.
    doubleClick(c.view, emptySpot(scene));
    EXPECT_EQ(c.inspectedHub, -1);
    EXPECT_EQ(observatory->tabs->currentIndex(), 0);
    EXPECT_EQ(observatory->hint->text(),
              "Double-click a HUB or line to inspect it; double-click blank area to return.");
    // Returning resets the inspection only; the layer chosen inside the drill-down remains.
    EXPECT_EQ(c.layerBox->currentIndex(), 1);
    EXPECT_EQ(itemsOf<QGraphicsEllipseItem>(scene).size(), 3u);
    // The overview gets its own rectangle back, not the one of the smaller drill-down.
    EXPECT_EQ(c.view->sceneRect(), scene->itemsBoundingRect().adjusted(-100, -100, 100, 100));
}

TEST_F(ObservatorySampleTest, FitNetworkRestoresTheLastSceneRectangle) {
    auto observatory = open();
    ObservatoryContext& c = observatory->context;
    // Lets pending layout and resize events finish, so the scale measured next is the settled one.
    QApplication::processEvents();
    const QRectF rect = c.scene->sceneRect();
    // m11 is the horizontal scale of the view, used here as its zoom.
    const double fitted = c.view->transform().m11();
    c.view->scale(3, 3);
    // Far outside the network: a fit that measured the scene afresh would shrink everything to
    // include it.
    c.scene->addRect(5000, 5000, 10, 10); // not part of the fit
    QPushButton* fit = observatory->dialog->findChildren<QPushButton*>()[2];
    ASSERT_EQ(fit->text(), "Fit network");
    fit->click();
    EXPECT_EQ(c.view->sceneRect(), rect);
    EXPECT_DOUBLE_EQ(c.view->transform().m11(), fitted);
    // Layer and sample changes keep the zoom.
    c.view->scale(2, 2);
    // Compared as a whole transform, so neither the zoom nor any other part of it may change when
    // the layer or sample does.
    const QTransform zoomed = c.view->transform();
    c.layerBox->setCurrentIndex(4);
    observatory->slider->setValue(1);
    EXPECT_EQ(c.view->transform(), zoomed);
}

TEST_F(ObservatoryTest, SingleSamplePlaybackStopsAtTheFirstTimeout) {
    installEmptyHubs(2);
    recordQuietRun(1);
    auto observatory = open();
    observatory->playback->speedBox()->setCurrentIndex(3);
    // Play starts the timer even though there is no further sample to move to.
    observatory->dialog->findChildren<QPushButton*>()[0]->click();
    EXPECT_TRUE(observatory->playback->timer()->isActive());
    // The first timeout finds the slider at its end and stops the playback, leaving the status as
    // it was.
    EXPECT_TRUE(waitUntil([&] { return !observatory->playback->timer()->isActive(); }));
    EXPECT_EQ(status(*observatory), "Recorded time: 0 h | Sample 1 / 1");
}

TEST_F(ObservatoryTest, ViewMenuOpensTheObservatoryAtTheFirstSample) {
    installEmptyHubs(2);
    recordQuietRun(3);
    Window window;
    QString title;
    QString shown;
    DialogScript script;
    // Texts are copied out while the dialog exists; afterwards only these strings are left to
    // compare.
    script.then([&](QWidget* dialog) {
        title = dialog->windowTitle();
        // findChild returns the first label it meets, which is the one with the status.
        shown = dialog->findChild<QLabel*>()->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    script.run([&] {
        findActionByText(findMenuByTitle(&window, "View"), "Dynamic Network Observatory...")
            ->trigger();
    });
    // Had the menu entry opened nothing, both strings would still be empty and these checks would
    // fail.
    EXPECT_EQ(title, "Dynamic Network Observatory");
    EXPECT_EQ(shown, "Recorded time: 0 h | Sample 1 / 3");
}

} // namespace
