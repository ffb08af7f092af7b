/*
 * Checks how ticked result curves become plots: curves are grouped by the unit in their name, and
 * each group gets a plot with its own value range, pens and legend. One fixture fills a
 * ResultsGraphsState by hand and calls drawSelectedCurves directly, which allows small catalogues
 * with chosen values. The other opens the real dialog over a synthetic run to cover its buttons
 * and signals. Results are read back from the scene's texts, found by their x position, and from
 * the curve registrations of the view.
 */
#include "views/results_graphs_dialog.h"

#include "bench/synthetic_results.h"
#include "graph_test_support.h"
#include "gui_support/dialog_test_helpers.h"
#include "widgets/theme.h"

#include <QAbstractGraphicsShapeItem>
#include <QApplication>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A dialog state like resultsGraphsDialog's, over a catalogue of our own.
class ResultsGraphsTest : public GuiFixture {
protected:
    // Builds the state in the order drawing needs it: catalogue, list, ticks, scene, view. List
    // row i stands for catalogue curve i, so `checked` holds indices into `curves`. Nothing is
    // connected to the list here, so later changes need their own call to drawSelectedCurves.
    void show(std::vector<CurveRecord> curves, std::vector<int> checked) {
        state.dialog = &dialog;
        state.catalogue = shareCurves(std::move(curves));
        state.list = new QListWidget(&dialog);
        for (const CurveRecord& curve : state.catalogue) {
            auto* item = new QListWidgetItem(QString::fromStdString(curve.name), state.list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        for (int i : checked) {
            state.list->item(i)->setCheckState(Qt::Checked);
        }
        state.scene = new QGraphicsScene(&dialog);
        state.view = new EzuGraphView(state.scene);
        state.view->setParent(&dialog);
        drawSelectedCurves(state);
    }

    // Spreads the values evenly over 24 h. There is one more boundary than values: {0, 37} gives
    // boundaries 0, 12, 24 and times 0, 12. At least one value is needed, since the spacing
    // divides by their number.
    static CurveRecord curve(std::string name, std::vector<double> values) {
        CurveRecord record;
        record.name = std::move(name);
        record.temporalType = TemporalTypes::IntervalRate;
        std::vector<double> boundaries;
        for (std::size_t i = 0; i <= values.size(); ++i) {
            boundaries.push_back(24.0 * static_cast<double>(i) / values.size());
        }
        // The interval starts are copied out before the boundaries are moved into the record; the
        // final boundary is not a start.
        record.times = std::vector<double>(boundaries.begin(), boundaries.end() - 1);
        record.boundaries = std::move(boundaries);
        record.values = std::move(values);
        return record;
    }

    // Horizontal position tells the kinds of text apart: value labels stand at 0, plot titles at
    // 90 and the time caption at 420.
    QStringList textsAtX(double x) const { return sceneTextsAt(state.scene, x); }

    QDialog dialog;
    ResultsGraphsState state;
};

TEST(UnitGroupKeyTest, LastBracketedPartOrTheWholeName) {
    EXPECT_EQ(unitGroupKey("HUB1 | Power [kW]"), "[kW]");
    EXPECT_EQ(unitGroupKey("Price [EUR/kWh] (estimate)"), "[EUR/kWh]");
    EXPECT_EQ(unitGroupKey("a [x] b [kWh]"), "[kWh]");
    EXPECT_EQ(unitGroupKey("No unit"), "No unit");
    EXPECT_EQ(unitGroupKey("odd ] then ["), "odd ] then [");
    // The last opening bracket is never closed, so the whole name becomes the key even though a
    // complete [kW] comes earlier.
    EXPECT_EQ(unitGroupKey("a [kW] and ["), "a [kW] and [");
}

TEST_F(ResultsGraphsTest, ValueRangesArePaddedToRoundedLimits) {
    // Six labels split a range into five equal parts. 0 to 37 widens to 0 to 42 in steps of 8.4,
    // with the lower limit kept at 0. -3 to 12 widens to -5 to 14 in steps of 19 / 5 = 3.8, so 0
    // itself need not carry a label.
    show({curve("a [kW]", {0, 37}), curve("b [kWh]", {-3, 12}), curve("c [%]", {0, 0}),
          curve("d [EUR]", {NAN, NAN})},
         {0, 1, 2, 3});
    // Plots by key: [%], [EUR], [kW], [kWh]; their value labels at x 0, top to bottom. The
    // range starts at 0 both ways, so a plot of all zeros and one without a finite value both
    // get -0.1 to 0.1.
    EXPECT_EQ(textsAtX(0), QStringList({"0.1", "0.06", "0.02", "-0.02", "-0.06", "-0.1", //
                                        "0.1", "0.06", "0.02", "-0.02", "-0.06", "-0.1", //
                                        "42",  "33.6", "25.2", "16.8",  "8.4",   "0",    //
                                        "14",  "10.2", "6.4",  "2.6",   "-1.2",  "-5"}));
    // The plots follow the sorted keys, not the catalogue. '%' sorts before letters and capitals
    // before small letters; [kW] precedes [kWh] because ']' sorts before 'h'.
    EXPECT_EQ(textsAtX(90),
              QStringList({"Selected curves \u2014 [%]", "Selected curves \u2014 [EUR]",
                           "Selected curves \u2014 [kW]", "Selected curves \u2014 [kWh]"}));
}

TEST_F(ResultsGraphsTest, TickLabelsCarryNoRoundingError) {
    // The range becomes 0 to 0.11 in steps of 0.022. Such decimals have no exact binary form, so
    // printing the computed values at full precision could show trailing digits.
    show({curve("r [kW]", {0, 0.1})}, {0});
    EXPECT_EQ(textsAtX(0), QStringList({"0.11", "0.088", "0.066", "0.044", "0.022", "0"}));
}

TEST_F(ResultsGraphsTest, PlotsStackByUnitWithTheirLegends) {
    show({curve("x [kWh]", {1, 2}), curve("y [kW]", {3, 4}), curve("plain", {1, 1})}, {0, 1, 2});
    const auto& r = state.view->registrations();
    ASSERT_EQ(r.size(), 3u);
    // [kW] first, then [kWh], then the name without a unit (code units: '[' < 'p').
    EXPECT_EQ(r[0].name, "y [kW]");
    EXPECT_EQ(r[0].plotArea, QRectF(90, 40, 760, 300));
    EXPECT_EQ(r[1].name, "x [kWh]");
    // Plots repeat every 464 pixels, each with its area 40 below its own top: 40, 504 and 968.
    EXPECT_EQ(r[1].plotArea, QRectF(90, 464 + 40, 760, 300));
    EXPECT_EQ(r[2].plotArea, QRectF(90, 928 + 40, 760, 300));
    EXPECT_EQ(textsAtX(90).last(), "Selected curves \u2014 plain");
    EXPECT_DOUBLE_EQ(r[0].timeSpan, 24.0);
    // Measured from the plot area, the legend starts 40 pixels to the right of its left edge and
    // 57 below its bottom edge at 340.
    EXPECT_EQ(r[0].legendItem->pos(), QPointF(130, 397));
    EXPECT_EQ(r[0].legendItem->toolTip(), "Click to toggle curve visibility");
    EXPECT_EQ(textsAtX(420), QStringList({"Time [h]", "Time [h]", "Time [h]"}));
    // Three plots take 3 x 464 = 1392 pixels, but legends may reach lower. The scene then grows to
    // the lowest item plus a margin of 8, so that nothing is cut off.
    EXPECT_EQ(state.scene->sceneRect().bottom(),
              std::max(1392.0, state.scene->itemsBoundingRect().bottom() + 8));
    EXPECT_EQ(state.scene->sceneRect().width(), 948);
}

TEST_F(ResultsGraphsTest, NothingCheckedLeavesAnEmptyPlotRegion) {
    show({curve("a [kW]", {1})}, {});
    EXPECT_TRUE(state.view->registrations().empty());
    EXPECT_TRUE(state.scene->items().isEmpty());
    // The second rectangle lies inside the first, so the union is the first: 940 x 450 with a
    // margin of 8 at the left and top.
    EXPECT_EQ(state.scene->sceneRect(), QRectF(-8, -8, 948, 458).united(QRectF(0, 0, 940, 450)));
}

TEST_F(ResultsGraphsTest, PensRepeatEverySixCurves) {
    std::vector<CurveRecord> curves;
    std::vector<int> all;
    // Seven curves are one more than the palette holds, which brings the wrap-around into view.
    // They share a unit and so land in one plot, registered in catalogue order.
    for (int k = 0; k < 7; ++k) {
        curves.push_back(curve("c" + std::to_string(k) + " [kW]", {double(k)}));
        all.push_back(k);
    }
    show(curves, all);
    const auto& r = state.view->registrations();
    ASSERT_EQ(r.size(), 7u);
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    const char* light[] = {"#007c9e", "#b64c19", "#16734c", "#7845b2",
                           "#a02f66", "#526b16", "#007c9e"};
    for (int k = 0; k < 7; ++k) {
        // Line styles repeat after three curves and colours after six. Curves 0 and 3 are both
        // solid but differ in colour, while curve 6 looks exactly like curve 0.
        const QPen pen = r[k].curveItem->pen();
        EXPECT_EQ(pen.style(), styles[k % 3]) << k;
        EXPECT_EQ(pen.color().name(), light[k]) << k;
        EXPECT_DOUBLE_EQ(pen.widthF(), 2.5);
        EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
        EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
    }
}

TEST_F(ResultsGraphsTest, DarkThemeAndHighContrastPalette) {
    applyTheme(true);
    // The dialog was constructed before the theme changed, so it is handed the new application
    // palette before anything is drawn.
    dialog.setPalette(QApplication::palette());
    QSettings().setValue("appearance/graphPalette", 2);
    std::vector<CurveRecord> curves;
    for (int k = 0; k < 6; ++k) {
        curves.push_back(curve("c" + std::to_string(k) + " [kW]", {1}));
    }
    show(curves, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(state.view->registrations()[0].curveItem->pen().color().name(), "#00e5ff");
    EXPECT_EQ(state.view->registrations()[5].curveItem->pen().color().name(), "#ffffff");
    // A palette value the menu does not offer is the default palette.
    QSettings().setValue("appearance/graphPalette", 7);
    // Redrawing alone is enough to pick up the changed setting: the palette is looked up at each
    // drawing and not kept from the first.
    drawSelectedCurves(state);
    EXPECT_EQ(state.view->registrations()[0].curveItem->pen().color().name(), "#55d6f0");
    // The theme belongs to the whole application and would otherwise carry over into later tests.
    applyTheme(false);
}

TEST_F(ResultsGraphsTest, ThicknessChosenEarlierAppliesToRedrawnCurves) {
    show({curve("a [kW]", {1})}, {0});
    state.view->setCurveThickness(6.0);
    // The redraw registers the curves anew. The thickness has to come from the view, or they would
    // fall back to the default of 2.5.
    drawSelectedCurves(state);
    EXPECT_DOUBLE_EQ(state.view->registrations()[0].curveItem->pen().widthF(), 6.0);
}

// Needs no state of its own, because resultsGraphsDialog builds the list, scene and view itself.
class ResultsGraphsDialogTest : public GuiFixture {};

TEST_F(ResultsGraphsDialogTest, WithoutResultsThereAreNoCurves) {
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { resultsGraphsDialog(nullptr, 6, false); });
    EXPECT_EQ(script.titles(), QStringList({"Graphs"}));
    EXPECT_EQ(script.texts(), QStringList({"No curves available. Complete a simulation first."}));
}

TEST_F(ResultsGraphsDialogTest, OpensWithTheFirstCurveAndSelectsAllInOneRedraw) {
    fillSyntheticRun({2, 1, 48, 0.5});
    // `changes` and `afterNone` start at values the final checks reject, so the test fails if the
    // scripted step never gets that far.
    int changes = -1;
    std::size_t afterAll = 0;
    std::size_t afterNone = 1;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        auto* view = dialog->findChild<EzuGraphView*>();
        ASSERT_TRUE(list && view);
        EXPECT_EQ(list->maximumHeight(), 170);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(view->registrations().size(), 1u);
        EXPECT_EQ(view->registrations()[0].name, list->item(0)->text());
        changes = 0;
        // Counts the list's change signals from here on. Both buttons have to change their items
        // without emitting any, so the single tick further down brings the total to exactly 1.
        QObject::connect(list, &QListWidget::itemChanged, [&changes] { ++changes; });
        clickButton(dialog, "Select All");
        afterAll = view->registrations().size();
        EXPECT_EQ(changes, 0); // no redraw per item
        // Ticking everything registers one curve per row, whichever plot its unit puts it in.
        EXPECT_EQ(afterAll, static_cast<std::size_t>(list->count()));
        clickButton(dialog, "Deselect All");
        afterNone = view->registrations().size();
        // Signals are on again: a single check redraws.
        list->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(view->registrations().size(), 1u);
        // Closes the modal dialog; until then the call that opened it does not return.
        static_cast<QDialog*>(dialog)->reject();
    });
    script.run([] { resultsGraphsDialog(nullptr, 3, false); });
    EXPECT_EQ(script.titles(), QStringList({"Results graphs \u2014 multiple selection"}));
    EXPECT_EQ(afterNone, 0u);
    EXPECT_EQ(changes, 1);
}

} // namespace
