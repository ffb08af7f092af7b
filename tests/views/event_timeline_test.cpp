/*
 * Checks how log lines become diagnostics, how times map to chart positions, and what the event
 * timeline dialog shows. The dialog tests fill globals such as g_performanceEvents, g_eventLog and
 * g_duration first, then call open(), whose callback inspects the scene and table of the open
 * dialog. The fixture's helpers find bars, dots and labels by their graphics item class. Bars and
 * dots are sorted by position, so the tests can address them by index.
 */
#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "gui_support/gui_test_support.h"
#include "modal_check.h"
#include "views/event_timeline_dialog.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TimelineDiagnosticsTest, OnlyWellFormedLinesInsideTheRunAreDiagnostics) {
    // A line counts when it has the t= prefix, a finite time, an upper-case level out of three and
    // a second separator before the message. The time may pass the duration by 0.001, the last
    // printed digit: with 24 h, 24.001 is kept and 24.002 dropped.
    const std::vector<std::string> log = {
        "t=1.500 h | INFO | Started",
        "t=24.001 h | INFO | at the end, within the log's precision",
        "t=24.002 h | INFO | past the end",
        "t=2.000 h | info | lower case",
        "2.000 h | INFO | no prefix",
        "t=3.000 h | WARNING | a | b",
        "t=abc h | INFO | not a number",
        "t=nan h | INFO | not finite",
        "t=-1.000 h | INFO | before the start",
        "t=1.000 h | NOTICE | other word",
        "t=1.000 h | CRITICAL",
        "t=1e1 h | CRITICAL | exponent",
        "t=0.000 h | CRITICAL | ",
    };
    const std::vector<TimelineDiagnostic> found = timelineDiagnostics(log, 24.0);
    // Must be an ASSERT: the loop below indexes expected, which has five entries, by the size of
    // found.
    ASSERT_EQ(found.size(), 5u);
    struct Expected {
        std::size_t line;
        double time;
        int level;
        std::string message;
    };
    // The first number is the index in the whole log, dropped lines included, so the WARNING line
    // is 5 although it is the third one found. Levels run 0 for INFO, 1 for WARNING and 2 for
    // CRITICAL. Only the first two separators split a line, so "a | b" stays one message.
    const Expected expected[] = {{0, 1.5, 0, "Started"},
                                 {1, 24.001, 0, "at the end, within the log's precision"},
                                 {5, 3.0, 1, "a | b"},
                                 {11, 10.0, 2, "exponent"},
                                 {12, 0.0, 2, ""}};
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].line, expected[i].line) << i;
        EXPECT_EQ(found[i].time, expected[i].time) << i;
        EXPECT_EQ(found[i].level, expected[i].level) << i;
        // messageStart is an offset into the log line. For the last line it equals the line's
        // length, where substr still gives an empty string; one further would throw.
        EXPECT_EQ(log[found[i].line].substr(found[i].messageStart), expected[i].message) << i;
    }
    // The duration spans x 260 to 1040, so 12 of 24 h lies at 260 + 780 / 2 = 650. Times outside
    // the run are held at the nearer end.
    EXPECT_EQ(timelineX(0, 24), 260.0);
    EXPECT_EQ(timelineX(12, 24), 650.0);
    EXPECT_EQ(timelineX(30, 24), 1040.0);
    EXPECT_EQ(timelineX(-1, 24), 260.0);
}

// One bar of a schedule lane, copied out of its scene item so that bars can be sorted and compared
// by value.
struct Segment {
    QRectF rect;
    QColor colour;
    QString toolTip;
};

// Bar colours: the first for steps below 100 % performance, the second for 100 %.
const QColor kReduced(0xD9, 0x9B, 0x29);
const QColor kNominal(0x82, 0x95, 0xA8);

class EventTimelineTest : public GuiFixture {
protected:
    void schedule(int hub, int kind, int index, std::vector<EventPoint> points,
                  bool enabled = true) {
        g_performanceEvents.push_back({hub, kind, index, std::move(points), enabled});
    }

    // Opens the dialog, hands it to `check` and closes it.
    void open(const std::function<void(QDialog*)>& check) {
        // The first callable opens the dialog; the second is the test's own check, which receives
        // it. A false allStepsDone() fails the test.
        EXPECT_TRUE(checkModalDialog([] { eventTimelineDialog(nullptr); }, check).allStepsDone());
    }

    // Takes the first QGraphicsView found among the dialog's children and uses it unchecked, so
    // the dialog must contain one.
    static QGraphicsScene* sceneOf(QDialog* dialog) {
        return dialog->findChild<QGraphicsView*>()->scene();
    }

    static std::vector<Segment> segments(QDialog* dialog) {
        std::vector<Segment> found;
        for (QGraphicsItem* item : sceneOf(dialog)->items(Qt::AscendingOrder)) {
            auto* rect = dynamic_cast<QGraphicsRectItem*>(item);
            // Rectangles without width or height are passed over, so the counts in the tests cover
            // only bars with an area.
            if (rect && !rect->rect().isEmpty()) {
                found.push_back({rect->rect(), rect->brush().color(), rect->toolTip()});
            }
        }
        // Top first, then left: lanes come from top to bottom and the bars of a lane in order of
        // time, whatever order the dialog created them in.
        std::sort(found.begin(), found.end(), [](const Segment& a, const Segment& b) {
            return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
        });
        return found;
    }

    static std::vector<QGraphicsEllipseItem*> visibleDots(QDialog* dialog) {
        std::vector<QGraphicsEllipseItem*> found;
        for (QGraphicsItem* item : sceneOf(dialog)->items(Qt::AscendingOrder)) {
            auto* dot = dynamic_cast<QGraphicsEllipseItem*>(item);
            // Counts only what the filter leaves visible; a dot that is hidden but still in the
            // scene is not returned.
            if (dot && dot->isVisible()) {
                found.push_back(dot);
            }
        }
        std::sort(found.begin(), found.end(),
                  [](auto* a, auto* b) { return a->rect().left() < b->rect().left(); });
        return found;
    }

    // Texts and positions of the scene's text items.
    static std::map<QString, QPointF> texts(QDialog* dialog) {
        // Keyed by text, so of several items with the same text only one position survives. Look
        // up only labels that are unique in the scene.
        std::map<QString, QPointF> found;
        for (QGraphicsItem* item : sceneOf(dialog)->items()) {
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                found[text->text()] = text->pos();
            }
        }
        return found;
    }
};

TEST_F(EventTimelineTest, ScheduleLanesAreStepFunctionsFromTimeZeroToTheDuration) {
    schedule(0, EntityKinds::Provider, 0, {{0, 80}, {12, 100}});
    schedule(0, EntityKinds::BStorage, 0, {{6, 80}});
    schedule(1, EntityKinds::Provider, 0, {{0, 50}, {24, 70}, {30, 20}});
    schedule(1, EntityKinds::BStorage, 0, {{0, 10}}, false); // disabled: no lane
    schedule(1, EntityKinds::ExternalProvider, 0, {});       // no steps: no lane
    open([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Graphical Event Timeline");
        const std::vector<Segment> found = segments(dialog);
        ASSERT_EQ(found.size(), 5u);
        // 0 to 12 h of 24 is half of the 780 units. Lanes are 28 apart, which puts the tops of the
        // three lanes at 32, 60 and 88.
        EXPECT_EQ(found[0].rect, QRectF(260, 32, 390, 19));
        EXPECT_EQ(found[0].colour, kReduced);
        EXPECT_EQ(found[0].toolTip, "HUB1 / HUB1_Prov1 | 0\u201312 h | 80% performance");
        EXPECT_EQ(found[1].rect, QRectF(650, 32, 390, 19));
        EXPECT_EQ(found[1].colour, kNominal);
        // A first step at 6 h: 100 % in front of it.
        EXPECT_EQ(found[2].rect, QRectF(260, 60, 195, 19));
        EXPECT_EQ(found[2].colour, kNominal);
        // 6 h lies at 260 + 780 × 6 / 24 = 455, and the bar runs on to the end at 1040, a width of
        // 585.
        EXPECT_EQ(found[3].rect, QRectF(455, 60, 585, 19));
        EXPECT_EQ(found[3].toolTip, "HUB1 / HUB1_Bat1 | 6\u201324 h | 80% performance");
        // A step at the duration ends the lane; later steps are ignored.
        EXPECT_EQ(found[4].rect, QRectF(260, 88, 780, 19));
        EXPECT_EQ(found[4].toolTip, "HUB2 / HUB2_Prov1 | 0\u201324 h | 50% performance");

        const std::map<QString, QPointF> labels = texts(dialog);
        EXPECT_EQ(labels.at("HUB1 / HUB1_Prov1"), QPointF(0, 30));
        EXPECT_EQ(labels.at("HUB2 / HUB2_Prov1"), QPointF(0, 86));
        EXPECT_EQ(labels.count("HUB2 / HUB2_Bat1"), 0u);
        // Three lanes: the severity lanes follow them.
        EXPECT_EQ(labels.at("INFO"), QPointF(0, 28 * 3 + 30));
        // CRITICAL is the third severity lane, two lanes of 28 below INFO.
        EXPECT_EQ(labels.at("CRITICAL"), QPointF(0, 28 * 3 + 56 + 30));
        // Axis labels start 12 units left of their time: 260 − 12 = 248 and 1040 − 12 = 1028. The
        // label 2.4 is a tenth of the run, 260 + 78 − 12 = 326.
        EXPECT_EQ(labels.at("0"), QPointF(248, 0));
        EXPECT_EQ(labels.at("24"), QPointF(1028, 0));
        EXPECT_EQ(labels.at("2.4"), QPointF(326, 0));
        // No run: the empty-log text, and no table rows.
        EXPECT_EQ(labels.at("No recorded diagnostics for the current configuration."),
                  QPointF(260, 28 * 3 + 114));
        EXPECT_EQ(dialog->findChild<QTableView*>()->model()->rowCount(), 0);
        EXPECT_EQ(sceneOf(dialog)->sceneRect(), QRectF(0, 0, 1095, 28 * 3 + 170));
    });
}

TEST_F(EventTimelineTest, LongLabelsAreCutWithTheFullLabelAsTooltip) {
    g_hubs[0].providers[0].id = std::string(40, 'P');
    schedule(0, EntityKinds::Provider, 0, {{0, 100}});
    open([](QDialog* dialog) {
        // The full label has 7 + 40 = 47 characters, of which the first 38 are shown.
        const QString full = "HUB1 / " + QString(40, 'P');
        for (QGraphicsItem* item : sceneOf(dialog)->items()) {
            auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            // The label is found by the position of the first lane, because its text is what is
            // being checked. The return on a match means that the failure below is reached only
            // when there is none.
            if (text && text->pos() == QPointF(0, 30)) {
                EXPECT_EQ(text->text(), full.left(38));
                EXPECT_EQ(text->toolTip(), full);
                return;
            }
        }
        ADD_FAILURE() << "no lane label";
    });
}

TEST_F(EventTimelineTest, TheFilterChoosesTheDotsAndRowsShown) {
    g_eventLog = {"t=0.000 h | INFO | Run started", "t=6.000 h | WARNING | Line 1 | saturated",
                  "t=12.000 h | CRITICAL | Starvation", "t=24.001 h | INFO | Done",
                  "not a diagnostic"};
    open([](QDialog* dialog) {
        // This model pointer is used again after each filter change, so the dialog has to keep the
        // same model object while filtering.
        const QAbstractItemModel* table = dialog->findChild<QTableView*>()->model();
        ASSERT_EQ(table->rowCount(), 4);
        EXPECT_EQ(table->headerData(2, Qt::Horizontal).toString(), "Recorded message");
        EXPECT_EQ(table->data(table->index(1, 0)).toString(), "6.000");
        EXPECT_EQ(table->data(table->index(1, 1)).toString(), "WARNING");
        EXPECT_EQ(table->data(table->index(1, 2)).toString(), "Line 1 | saturated");
        EXPECT_EQ(table->data(table->index(1, 2), Qt::ToolTipRole).toString(),
                  "Line 1 | saturated");
        EXPECT_EQ(table->data(table->index(3, 0)).toString(), "24.001");

        std::vector<QGraphicsEllipseItem*> dots = visibleDots(dialog);
        ASSERT_EQ(dots.size(), 4u);
        // No lanes: INFO dots at 35, WARNING at 63, CRITICAL at 91.
        EXPECT_EQ(dots[0]->sceneBoundingRect().topLeft(), QPointF(256, 35));
        // A dot's left edge is 4 units before its time: 6 h lies at 455, so the dot starts at 451.
        EXPECT_EQ(dots[1]->sceneBoundingRect().topLeft(), QPointF(451, 63));
        EXPECT_EQ(dots[2]->sceneBoundingRect().topLeft(), QPointF(646, 91));
        // 24.001 h is drawn at the chart's end, 1040 − 4 = 1036, while the table keeps the
        // recorded time.
        EXPECT_EQ(dots[3]->sceneBoundingRect().topLeft(), QPointF(1036, 35));
        EXPECT_EQ(dots[1]->toolTip(), "t=6.000 h | WARNING | Line 1 | saturated");
        EXPECT_EQ(dots[2]->brush().color(), QColor(0xDC, 0x55, 0x55));

        auto* filter = dialog->findChild<QComboBox*>();
        // Index 1 keeps WARNING and CRITICAL, index 2 only CRITICAL. Rows are numbered anew after
        // filtering, so the WARNING line moves from row 1 to row 0.
        filter->setCurrentIndex(1);
        EXPECT_EQ(visibleDots(dialog).size(), 2u);
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->data(table->index(0, 1)).toString(), "WARNING");
        filter->setCurrentIndex(2);
        ASSERT_EQ(visibleDots(dialog).size(), 1u);
        EXPECT_EQ(visibleDots(dialog)[0]->toolTip(), "t=12.000 h | CRITICAL | Starvation");
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(table->data(table->index(0, 2)).toString(), "Starvation");
        // Lines exist: no empty-log text, whatever the filter lets through.
        EXPECT_EQ(texts(dialog).count("No recorded diagnostics for the current configuration."),
                  0u);
    });
}

TEST_F(EventTimelineTest, ClickingARowScrollsTheChartToItsTime) {
    // With 32 lanes the scene is 28 × 32 + 170 = 1066 high and 1095 wide, more than the dialog's
    // 600 by 500, so the chart has room to scroll both ways.
    for (int hub = 1; hub < 32; ++hub) {
        g_hubs.push_back(g_hubs[0]);
        g_externalProviders.push_back({});
    }
    for (int hub = 0; hub < 32; ++hub) {
        schedule(hub, EntityKinds::ExternalProvider, 0, {{0, 50}});
    }
    g_eventLog = {"t=0.000 h | CRITICAL | first", "t=24.000 h | CRITICAL | last"};
    open([](QDialog* dialog) {
        auto* view = dialog->findChild<QGraphicsView*>();
        auto* table = dialog->findChild<QTableView*>();
        dialog->resize(600, 500);
        // Scene point now in the middle of the viewport; it has to be read again after each click.
        auto centre = [&] { return view->mapToScene(view->viewport()->rect().center()); };
        // The signal is emitted directly, without a mouse event. Row 1 is the entry at 24 h and
        // row 0 the one at 0 h; the columns differ because any cell of a row should do.
        emit table->clicked(table->model()->index(1, 1));
        const QPointF last = centre();
        emit table->clicked(table->model()->index(0, 2));
        const QPointF first = centre();
        EXPECT_GT(last.x(), first.x() + 200);
        // Both centre on the scene's height less 100, as near as the scroll range allows.
        const double wanted = view->scene()->height() - 100;
        // The centre cannot come closer to the scene's bottom than half the viewport. If the
        // viewport were 300 high, the limit would be 1066 − 150 = 916, above the wanted 966.
        const double lowest = view->scene()->height() - view->viewport()->height() / 2.0;
        EXPECT_NEAR(first.y(), std::min(wanted, lowest), 1.0);
    });
}

TEST_F(EventTimelineTest, AnInvalidDurationDrawsNothing) {
    g_duration = 0.0;
    // Log and schedule both hold entries that a valid duration would show, so the empty scene and
    // table follow from the duration alone.
    g_eventLog = {"t=0.000 h | INFO | x"};
    schedule(0, EntityKinds::Provider, 0, {{0, 50}});
    open([](QDialog* dialog) {
        bool found = false;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            found = found || label->text() == "Invalid simulation duration.";
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(sceneOf(dialog)->items().isEmpty());
        EXPECT_EQ(dialog->findChild<QTableView*>()->model()->rowCount(), 0);
        // Changing the filter must also work when there are no dots or rows, and must not bring
        // any back.
        dialog->findChild<QComboBox*>()->setCurrentIndex(2);
        EXPECT_TRUE(sceneOf(dialog)->items().isEmpty());
    });
}

} // namespace
