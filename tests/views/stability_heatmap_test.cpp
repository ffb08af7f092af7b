/*
 * Checks the stability heatmap in three layers: sorting samples into 120 time bins, colouring a
 * bin against two thresholds, and drawing the bins in a modal dialog. Bins keep a minimum and a
 * count, and the count separates a slice without samples from a low value. The dialog tests probe
 * the scene at computed points, so they depend on its geometry: rows start at x 270 and a bin is
 * 6.5 wide. The last fixture covers how ticked groups and directions become rows.
 */
#include "views/stability_heatmap.h"

#include "bench/synthetic_results.h"
#include "graph_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Makes a row with a single series. The boundaries are the sample times plus a closing one 0.5 h
// after the last, or just 1.0 when there are no samples. They are copied before `times` is moved
// away.
HeatmapRow row(std::string name, std::vector<double> times, std::vector<double> values) {
    std::vector<double> boundaries = times;
    boundaries.push_back(times.empty() ? 1.0 : times.back() + 0.5);
    return {QString::fromStdString(name),
            {samplesOf(TemporalTypes::IntervalRate, std::move(times), std::move(values),
                       std::move(boundaries), name)}};
}

TEST(HeatmapBinsTest, MinimumAndCountPerTimeSlice) {
    // A 24 h run with a 0.5 h step: samples at 0 .. 23.5 h.
    std::vector<double> times;
    std::vector<double> values;
    for (int i = 0; i < 48; ++i) {
        times.push_back(0.5 * i);
        // The value falls by 0.01 per sample, so each bin's minimum tells which sample it
        // received. Sample 10, at 5 h, is the one without a valid value.
        values.push_back(i == 10 ? NAN : 1.0 - 0.01 * i);
    }
    const HeatmapBins bins = computeHeatmapBins({row("SSF(t) [dimensionless]", times, values)});
    // The span ends at the last sample time, 23.5 h, and not at the closing boundary of 24 h.
    EXPECT_DOUBLE_EQ(bins.timeSpan, 23.5);
    ASSERT_EQ(bins.rows.size(), 1u);
    const auto& r = bins.rows[0];
    int filled = 0;
    for (const HeatmapBin& bin : r) {
        filled += bin.count > 0 ? 1 : 0;
    }
    // A bin covers 23.5 / 120, about 0.196 h, which is less than the 0.5 h step. No two samples
    // share a bin, so 48 samples less the NaN fill 47.
    EXPECT_EQ(filled, 47); // most bins hold no sample; the NaN sample is left out
    EXPECT_EQ(r[0].count, 1);
    EXPECT_DOUBLE_EQ(r[0].minimum, 1.0);
    EXPECT_EQ(r[119].count, 1); // t = A falls into the last bin
    // The last sample is 1.0 - 0.47 = 0.53. The one before it, at 23 h, falls into bin 117 and
    // does not affect this minimum.
    EXPECT_DOUBLE_EQ(r[119].minimum, 0.53);
    // 5 / 23.5 x 120 = 25.5, cut off to bin 25. Its only sample is the NaN, so it counts as empty.
    const int nanBin = static_cast<int>(5.0 / 23.5 * 120);
    EXPECT_EQ(r[nanBin].count, 0);
}

TEST(HeatmapBinsTest, SpanFallsBackToOneHour) {
    // The latest sample time is 0, and dividing by that span could not place the sample in a bin.
    // One hour stands in, and the sample goes to bin 0; the empty row adds nothing.
    const HeatmapBins bins = computeHeatmapBins({row("a", {0}, {0.5}), row("b", {}, {})});
    EXPECT_DOUBLE_EQ(bins.timeSpan, 1.0);
    EXPECT_EQ(bins.rows[0][0].count, 1);
}

TEST(HeatmapBinsTest, ColoursAtTheThresholds) {
    const double warning = 0.75;
    const double critical = 0.666667;
    // A count of 0 decides the colour before the minimum is looked at, so the infinite minimum of
    // an empty bin does not turn it green.
    EXPECT_EQ(heatmapBinColour({INFINITY, 0}, warning, critical).name(), "#89939d");
    // Both thresholds belong to the worse side: a value equal to critical is red and one equal to
    // warning is amber. Green needs a value above warning.
    EXPECT_EQ(heatmapBinColour({0.666667, 3}, warning, critical).name(), "#c64d50");
    EXPECT_EQ(heatmapBinColour({0.75, 3}, warning, critical).name(), "#d9a441");
    EXPECT_EQ(heatmapBinColour({0.7500001, 3}, warning, critical).name(), "#278c69");
    // With equal thresholds the critical colour wins and the amber band disappears.
    EXPECT_EQ(heatmapBinColour({0.7, 3}, 0.7, 0.7).name(), "#c64d50");
}

class HeatmapDialogTest : public GuiFixture {};

TEST_F(HeatmapDialogTest, ThresholdsRecolourAndAnInconsistentPairEmptiesTheScene) {
    // The span is 1 h, so the samples fall into bins 0, 60 and 119, with one value for each colour
    // at the default thresholds.
    std::vector<HeatmapRow> rows = {row("F [dimensionless]", {0, 0.5, 1.0}, {0.9, 0.7, 0.6})};
    DialogScript script;
    script.then([](QWidget* dialog) {
        const QList<QDoubleSpinBox*> boxes = dialog->findChildren<QDoubleSpinBox*>();
        ASSERT_EQ(boxes.size(), 2);
        QDoubleSpinBox* warning = boxes[0];
        QDoubleSpinBox* critical = boxes[1];
        EXPECT_DOUBLE_EQ(warning->value(), 0.75);
        EXPECT_DOUBLE_EQ(critical->value(), 0.666667);
        EXPECT_EQ(critical->decimals(), 6);
        EXPECT_EQ(dialog->findChild<QComboBox*>()->itemText(0), "Minimum recorded factor");
        QGraphicsScene* scene = dialog->findChild<EzuGraphView*>()->scene();
        const auto colourAt = [scene](double t) {
            // Repeats the bin rule with its cap at 119 and aims one pixel inside the bin. t = 0.5
            // gives bin 60 and x = 270 + 390 + 1 = 661; y = 30 lies within the first row, which
            // spans 25 to 50.
            const double x = 270 + 6.5 * std::min(119.0, std::trunc(t / 1.0 * 120)) + 1;
            for (QGraphicsItem* item : scene->items(QPointF(x, 30))) {
                if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item)) {
                    return rect->brush().color().name();
                }
            }
            return QString();
        };
        EXPECT_EQ(colourAt(0.0), "#278c69");
        EXPECT_EQ(colourAt(0.5), "#d9a441");
        EXPECT_EQ(colourAt(1.0), "#c64d50");
        // 0.25 h falls into bin 30, which holds no sample, so it shows the grey of an empty slice.
        EXPECT_EQ(colourAt(0.25), "#89939d");
        auto* bin = dynamic_cast<QGraphicsRectItem*>(scene->items(QPointF(271, 30)).first());
        // The first bin ends at 1 / 120 h, printed as 0.00833333.
        EXPECT_EQ(bin->toolTip(),
                  "F [dimensionless] | 0\u20130.00833333 h | valid samples: 1 | 0.9");
        EXPECT_EQ(bin->rect(), QRectF(270, 25, 6.5, 25));
        EXPECT_EQ(bin->pen().style(), Qt::NoPen);
        // Remembered so that later redraws can be compared: the scene must come back complete
        // after being emptied, without items piling up.
        const auto rects = scene->items().size();

        // 0.5 is below the critical 0.666667, which makes the pair inconsistent. The change takes
        // effect at once, with no button to press.
        warning->setValue(0.5);
        QLabel* message = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Picks out the message by its word wrap, the property that sets it apart from the
            // other labels.
            message = label->wordWrap() ? label : message;
        }
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), "Critical threshold must not exceed warning threshold.");
        EXPECT_TRUE(scene->items().isEmpty());
        warning->setValue(0.95);
        EXPECT_TRUE(message->text().startsWith("Green: above warning"));
        EXPECT_EQ(scene->items().size(), rects);
        // 0.9 is now below the warning limit of 0.95 but still above the critical one, so the bin
        // turns from green to amber.
        EXPECT_EQ(colourAt(0.0), "#d9a441");
        critical->setValue(0.95); // equal thresholds are accepted
        EXPECT_EQ(colourAt(0.0), "#c64d50");
        EXPECT_EQ(scene->items().size(), rects);
        static_cast<QDialog*>(dialog)->reject();
    });
    script.run([&] { heatmapDialog(nullptr, rows); });
    EXPECT_EQ(script.titles(), QStringList({"Stability heatmap"}));
    EXPECT_TRUE(script.allStepsDone());
}

TEST_F(HeatmapDialogTest, AxisUnderTheRows) {
    DialogScript script;
    QStringList labels;
    script.then([&](QWidget* dialog) {
        for (QGraphicsItem* item : dialog->findChild<EzuGraphView*>()->scene()->items()) {
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                text && text->pos().y() >= 60) {
                labels << text->toPlainText() + "@" + QString::number(text->pos().x());
            }
        }
        static_cast<QDialog*>(dialog)->reject();
    });
    script.run([] { heatmapDialog(nullptr, {row("a", {0, 12}, {1, 1})}); });
    // The order of items() is not the reading order. Sorting as text puts "10" and "12" before
    // "2", which the expected list follows.
    labels.sort();
    // The 780 pixels of 120 bins cover 12 h, so ticks 2 h apart lie 130 pixels apart. Labels start
    // 12 pixels left of their tick: 270 - 12 = 258 for 0.
    EXPECT_EQ(labels, QStringList({"0@258", "10@908", "12@1038", "2@388", "4@518", "6@648", "8@778",
                                   "Time [h]@660"}));
}

// Rows from the stability graph dialog's choice, on a run with three HUBs and three lines.
class HeatmapSelectionTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        fillSyntheticRun({3, 1, 48, 0.5});
        for (auto& box : boxes) {
            // Each box is a child of `owner`, which deletes it; the array just refers to them.
            box = new QCheckBox(&owner);
        }
    }

    // Opens the heatmap for the given choice and returns its row names from top to bottom.
    // `ticked` follows the order of `boxes`: SSF, TLSF, PSF, then the combined group. The dialog
    // titles are left in `titles` and overwritten by the next call.
    QStringList rowsFor(std::array<bool, 4> ticked, const QSet<QString>& directions) {
        for (int g = 0; g < 4; ++g) {
            boxes[g]->setChecked(ticked[g]);
        }
        QStringList labels;
        DialogScript script;
        script.then([&labels](QWidget* dialog) {
            for (QGraphicsItem* item : dialog->findChild<EzuGraphView*>()->scene()->items()) {
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                    text && text->pos().x() == 0) {
                    labels.prepend(text->toPlainText()); // items() is topmost first
                }
            }
            static_cast<QDialog*>(dialog)->reject();
        });
        script.run([&] { openHeatmapFromSelection(boxes, directions, &owner); });
        titles = script.titles();
        return labels;
    }

    QDialog owner;
    std::array<QCheckBox*, 4> boxes{};
    QStringList titles;
};

TEST_F(HeatmapSelectionTest, FactorsOfTheTickedGroupsOnce) {
    // The combined group would bring SSF, TLSF and PSF again. They are already listed, so it adds
    // just GSF at the end. Power curves of the groups are not factors and give no row.
    EXPECT_EQ(rowsFor({true, true, true, true}, {"HUB2 to HUB3"}),
              QStringList({"SSF(t) [dimensionless]", "TLSF HUB2 to HUB3 [dimensionless]",
                           "PSF(t) [dimensionless]", "GSF(t) [dimensionless]"}));
    EXPECT_EQ(titles, QStringList({"Stability heatmap"}));
    // On its own, the combined group supplies its factors in its own order, GSF first, with one
    // TLSF row per selected direction.
    EXPECT_EQ(rowsFor({false, false, false, true}, {"HUB1 to HUB2", "HUB3 to HUB1"}),
              QStringList({"GSF(t) [dimensionless]", "SSF(t) [dimensionless]",
                           "TLSF HUB1 to HUB2 [dimensionless]", "TLSF HUB3 to HUB1 [dimensionless]",
                           "PSF(t) [dimensionless]"}));
}

TEST_F(HeatmapSelectionTest, NothingSelectedIsSaid) {
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    for (auto* box : boxes) {
        box->setChecked(false);
    }
    script.run([&] { openHeatmapFromSelection(boxes, {}, &owner); });
    EXPECT_EQ(script.titles(), QStringList({"Heatmap"}));
    EXPECT_EQ(script.texts(), QStringList({"Select stability factors first."}));
    // The TLSF group alone without a selected direction has no factor either.
    DialogScript again;
    again.then(pressButton(QMessageBox::Ok));
    // A ticked group is not enough by itself: its rows come from the directions, and that set is
    // empty here.
    boxes[1]->setChecked(true);
    again.run([&] { openHeatmapFromSelection(boxes, {}, &owner); });
    EXPECT_EQ(again.texts(), QStringList({"Select stability factors first."}));
}

} // namespace
