/*
 * Drives the time-series editor dialog and its chart with synthetic mouse events and checks what
 * reaches the table the caller passed in. A test fills a source table, queues steps in a
 * DialogScript and opens the modal dialog inside run(); a step receives the open dialog, edits the
 * working table or drags a sample, then presses a button. Afterwards the test compares the source
 * rows with the expected text. The last two tests skip the dialog and put a SeriesPreview directly
 * on a table of their own.
 */
#include "dialogs/time_series_editor.h"

#include "dialogs/series_preview.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

class TimeSeriesEditorTest : public GuiFixture {};

// Builds the event on the stack and delivers it with sendEvent, which runs the handlers before it
// returns and does not take ownership, so a test can read the cells on the next line. The position
// is in widget coordinates.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF position, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void press(QWidget* widget, QPointF position, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonPress, position, button, button);
}

// In Qt a move event carries NoButton as its cause and lists the held button only in the buttons
// mask, so the left button goes there to make this a drag.
void moveTo(QWidget* widget, QPointF position) {
    sendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton);
}

void release(QWidget* widget, QPointF position) {
    sendMouse(widget, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton);
}

SeriesPreview* previewOf(QWidget* dialog) {
    auto* preview = dialog->findChild<SeriesPreview*>();
    EXPECT_NE(preview, nullptr);
    return preview;
}

QTableWidget* workingTableOf(QWidget* dialog) {
    return dialog->findChild<QTableWidget*>();
}

// Owns the caller's table for the length of a test. Rows are written as "time=value"; an empty
// side, as in "1=", stands for no text.
struct SourceTable {
    explicit SourceTable(const QStringList& rows, const QString& valueHeader = "Demand [kW]")
        : table(0, 2) {
        table.setHorizontalHeaderLabels({"Time [h]", valueHeader});
        setTableRows(&table, rows);
    }
    QTableWidget table;
};

TEST_F(TimeSeriesEditorTest, DragClampsToZeroAndTheLimitAndOkWritesTheCells) {
    SourceTable source({"0=2", "1=4", "2=1"});
    QStringList during;
    QString header;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        SeriesPreview* preview = previewOf(dialog);
        QTableWidget* table = workingTableOf(dialog);
        header = table->horizontalHeaderItem(1)->text();
        const QRectF plot = preview->plotRect();
        const QPointF start = preview->samplePoint(1, 4);
        press(preview, start);
        EXPECT_EQ(preview->draggedRow(), 1);
        EXPECT_EQ(table->currentRow(), 1);
        EXPECT_EQ(table->currentColumn(), 1);
        // 200 pixels above the plot would mean a value beyond the axis, so the cell must stop at
        // the limit 5; the next move, 80 pixels below the plot, must stop at 0. The cell is read
        // with the button still down, so it has to follow the drag.
        moveTo(preview, QPointF(start.x(), plot.top() - 200));
        during << table->item(1, 1)->text();
        moveTo(preview, QPointF(start.x(), plot.bottom() + 80));
        during << table->item(1, 1)->text();
        moveTo(preview, QPointF(start.x(), plot.bottom() - plot.height() * 0.5));
        during << table->item(1, 1)->text();
        // The release is sent at the point of value 4, yet the cell is expected to keep 2.5, so
        // only moves set the value.
        release(preview, start);
        EXPECT_EQ(preview->draggedRow(), -1);
        EXPECT_EQ(table->item(1, 0)->text(), "1");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    script.run([&] { timeSeriesEditorDialog(nullptr, &source.table, 5.0); });
    EXPECT_EQ(script.titles(), QStringList({"Graphical time-series editor"}));
    EXPECT_EQ(header, "Demand [kW]");
    // The value axis reaches the limit 5, so the middle of the plot is 2.5.
    EXPECT_EQ(during, QStringList({"5", "0", "2.5"}));
    EXPECT_EQ(tableRows(&source.table), QStringList({"0=2", "1=2.5", "2=1"}));
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

TEST_F(TimeSeriesEditorTest, PressesAwayFromPointsOrWithOtherButtonsDragNothing) {
    SourceTable source({"0=2", "1=4"});
    DialogScript script;
    script.then([&](QWidget* dialog) {
        SeriesPreview* preview = previewOf(dialog);
        const QPointF point = preview->samplePoint(1, 4);
        // The point can be grabbed from 8 pixels away but not from 12.5; a pick radius outside
        // that bracket fails here.
        press(preview, point + QPointF(0, 12.5));
        EXPECT_EQ(preview->draggedRow(), -1);
        press(preview, point, Qt::RightButton);
        EXPECT_EQ(preview->draggedRow(), -1);
        press(preview, point + QPointF(8, 0));
        EXPECT_EQ(preview->draggedRow(), 1);
        release(preview, point);
        rejectDialog()(dialog);
    });
    script.run([&] { timeSeriesEditorDialog(nullptr, &source.table, 5.0); });
    // Checks inside a step prove nothing if the step never runs, so the script has to report that
    // it got through.
    EXPECT_TRUE(script.allStepsDone());
}

TEST_F(TimeSeriesEditorTest, CancelAfterDraggingLeavesTheSourceAsItWas) {
    // The row "1=" would be refused by OK, so this also pins that Cancel closes without checking
    // the rows.
    SourceTable source({"0=2", "1=", "x=3"});
    DialogScript script;
    script.then([&](QWidget* dialog) {
        SeriesPreview* preview = previewOf(dialog);
        press(preview, preview->samplePoint(0, 2));
        moveTo(preview, QPointF(100, 0));
        release(preview, QPointF(100, 0));
        EXPECT_NE(workingTableOf(dialog)->item(0, 1)->text(), "2");
        clickStandardButton(dialog, QDialogButtonBox::Cancel);
    });
    script.run([&] { timeSeriesEditorDialog(nullptr, &source.table, 5.0); });
    EXPECT_EQ(tableRows(&source.table), QStringList({"0=2", "1=", "x=3"}));
}

TEST_F(TimeSeriesEditorTest, OkRefusesRowsThatDoNotPass) {
    // With the limit 5 these are, in order: a missing value, 6 above the limit, a repeated time, a
    // negative time and an infinite value.
    for (const QStringList& rows :
         {QStringList{"0=1", "1="}, QStringList{"0=6"}, QStringList{"1=1", "1=2"},
          QStringList{"-1=1"}, QStringList{"0=inf"}}) {
        SourceTable source({"0=1"});
        DialogScript script;
        // One step is used per dialog appearance: the editor, the message box, then the editor
        // again, which stays open after the refusal. That is why the expected titles name the
        // editor twice and the message text is at index 1.
        script
            .then([&](QWidget* dialog) {
                setTableRows(workingTableOf(dialog), rows);
                clickStandardButton(dialog, QDialogButtonBox::Ok);
            })
            .then(pressButton(QMessageBox::Ok))
            .then(rejectDialog());
        script.run([&] { timeSeriesEditorDialog(nullptr, &source.table, 5.0); });
        EXPECT_EQ(script.titles(), QStringList({"Graphical time-series editor", "Invalid sample",
                                                "Graphical time-series editor"}))
            << rows.join(' ').toStdString();
        EXPECT_EQ(script.texts()[1],
                  "Times must increase and values must be within the configured limit.");
        EXPECT_EQ(tableRows(&source.table), QStringList({"0=1"}));
    }
}

TEST_F(TimeSeriesEditorTest, ValueEqualToTheLimitPassesAndEmptyTablesClose) {
    SourceTable source({"0=0", "1=5"});
    DialogScript script;
    script.then([](QWidget* dialog) { clickStandardButton(dialog, QDialogButtonBox::Ok); });
    script.run([&] { timeSeriesEditorDialog(nullptr, &source.table, 5.0); });
    EXPECT_EQ(script.titles().size(), 1);
    EXPECT_EQ(tableRows(&source.table), QStringList({"0=0", "1=5"}));

    SourceTable empty({}, QString());
    // Passing nullptr removes the header item, so horizontalHeaderItem(1) of the source returns
    // null and the dialog has to fall back to "Value".
    empty.table.setHorizontalHeaderItem(1, nullptr);
    QString header;
    DialogScript emptyScript;
    emptyScript.then([&](QWidget* dialog) {
        header = workingTableOf(dialog)->horizontalHeaderItem(1)->text();
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    emptyScript.run([&] { timeSeriesEditorDialog(nullptr, &empty.table, 0.5); });
    EXPECT_EQ(emptyScript.titles().size(), 1);
    EXPECT_EQ(header, "Value");
    EXPECT_EQ(empty.table.rowCount(), 0);
}

TEST_F(TimeSeriesEditorTest, ZeroLimitPinsDragsAtZeroAndBadLimitsOpenNothing) {
    SourceTable source({"0=0", "1=0"});
    DialogScript script;
    script.then([&](QWidget* dialog) {
        SeriesPreview* preview = previewOf(dialog);
        const QPointF point = preview->samplePoint(1, 0);
        press(preview, point);
        moveTo(preview, QPointF(point.x(), 0));
        EXPECT_EQ(workingTableOf(dialog)->item(1, 1)->text(), "0");
        release(preview, point);
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    script.run([&] { timeSeriesEditorDialog(nullptr, &source.table, 0.0); });
    EXPECT_EQ(script.titles().size(), 1);

    for (double limit : {-1.0, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        // The script has no steps because a negative, infinite or NaN limit must return before a
        // dialog opens; the empty title list shows it.
        DialogScript none;
        none.run([&] { timeSeriesEditorDialog(nullptr, &source.table, limit); });
        EXPECT_TRUE(none.titles().isEmpty());
    }
}

TEST_F(TimeSeriesEditorTest, PointsAboveTheLimitAreRed) {
    QTableWidget table(0, 2);
    // Rows that do not read break the line, so each disc's centre shows its own colour.
    setTableRows(&table, {"0=5", "x=", "1=7", "1.5=", "2=3"});
    SeriesPreview preview(&table, 5.0);
    // The widget is never shown, so it gets a fixed size here; grab() paints it off screen at that
    // size.
    preview.resize(400, 300);
    const QImage image = preview.grab().toImage();
    auto colourAt = [&](double time, double value) {
        return image.pixelColor(preview.samplePoint(time, value).toPoint());
    };
    EXPECT_EQ(colourAt(0, 5), QColor(0, 145, 190));
    EXPECT_EQ(colourAt(1, 7), QColor(210, 65, 65));
    EXPECT_EQ(colourAt(2, 3), QColor(0, 145, 190));
}

TEST_F(TimeSeriesEditorTest, ChartFollowsEditsOfTheTable) {
    QTableWidget table(0, 2);
    setTableRows(&table, {"0=1", "1=1"});
    SeriesPreview preview(&table, 4.0);
    preview.resize(400, 300);
    table.item(1, 1)->setText("3");
    preview.grab();
    press(&preview, preview.samplePoint(1, 3));
    EXPECT_EQ(preview.draggedRow(), 1);
    release(&preview, QPointF());
    table.insertRow(2);
    table.setItem(2, 0, new QTableWidgetItem("2"));
    table.setItem(2, 1, new QTableWidgetItem("2"));
    preview.grab(); // the time axis now reaches 2
    press(&preview, preview.samplePoint(2, 2));
    EXPECT_EQ(preview.draggedRow(), 2);
    release(&preview, QPointF());
    table.removeRow(0);
    preview.grab();
    // The removed row held the sample at time 0, so a press at its former value must find nothing;
    // a stale copy of the samples would still report row 0.
    press(&preview, preview.samplePoint(0, 1));
    EXPECT_EQ(preview.draggedRow(), -1);
}

} // namespace
