/*
 * Runs the graph view's context-menu commands end to end: PNG, SVG and CSV export, curve thickness
 * and full-screen inspection. A command opens modal dialogs, so a test queues the answers in a
 * DialogScript, runs the command inside it and then inspects the recorded titles and texts and the
 * files in a temporary folder. Much of the checking concerns the target file: the name gets its
 * suffix before an existing file is asked about, and a refused or failed export leaves the old
 * content in place. The exports read the scene of the view, and the CSV export reads the curves
 * registered with it.
 */
#include "graph_test_support.h"
#include "support/file_size_limit.h"
#include "views/common/graph_exports.h"
#include "widgets/save_target.h"

#include <QAbstractGraphicsShapeItem>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QShortcut>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class GraphExportsTest : public GraphViewFixture {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // A file that cannot be opened gives an empty array, so a comparison with the expected content
    // also fails when the file is gone.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        // ASSERT leaves this helper and not the calling test, which goes on with the failure
        // recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Runs a menu command with the file dialog answered by `name` and every further dialog
    // by the given steps.
    DialogScript runCommand(GraphCommand command, const QString& name,
                            std::vector<DialogScript::Step> more = {}) {
        DialogScript script;
        script.then(acceptFileDialog(path(name)));
        for (auto& step : more) {
            script.then(std::move(step));
        }
        // Returns after the command's dialogs have been answered, so the files can be inspected
        // right after runCommand.
        script.run([&] { view->runCommand(command); });
        return script;
    }

    QTemporaryDir folder;
};

// Accepts the file dialog with that name, replacing an existing file without its question.
DialogScript::Step acceptFileDialogReplacing(const QString& name) {
    // The name is captured by value because the step runs later, when the dialog is open.
    return [name](QWidget* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            // Has to be set before the dialog is accepted, since that is when it would ask about
            // the existing file and use up a further step of the script.
            files->setOption(QFileDialog::DontConfirmOverwrite);
        }
        acceptFileDialog(name)(dialog);
    };
}

// Builds a fresh menu for each call, so the result shows the state of the registrations at that
// moment. Disabled entries are marked with " (off)", which lets a filter find them.
QStringList menuEntries(const EzuGraphView& view) {
    QMenu menu;
    view.fillContextMenu(&menu);
    QStringList entries;
    for (QAction* action : menu.actions()) {
        entries << action->text() + (action->isEnabled() ? "" : " (off)");
    }
    return entries;
}

TEST_F(GraphExportsTest, MenuEntriesFollowTheRegistrations) {
    EXPECT_EQ(
        menuEntries(*view),
        QStringList({"Reset zoom (100%)", "Fit all graphs", "Export all graphs as PNG...",
                     "Export all graphs as SVG...", "Export registered curve data as CSV... (off)",
                     "Set curve thickness... (off)", "Full-screen inspection"}));
    // One registered curve is enough to enable both the CSV export and the thickness command.
    addCurve(intervalCurve("P [kW]", {0, 24}, {1}));
    EXPECT_EQ(menuEntries(*view).filter("(off)"), QStringList());
}

TEST_F(GraphExportsTest, RightClickRunsTheChosenEntry) {
    view->setTransform(QTransform::fromScale(2, 2));
    // Scheduled before the event is sent, because the menu runs its own event loop inside
    // sendEvent; the timer fires in that loop and finds the menu open.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().first());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    const QPoint local(200, 200);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, view->viewport()->mapToGlobal(local));
    QApplication::sendEvent(view->viewport(), &event);
    // The first entry is the zoom reset, so the scale going from 2 back to 1 proves that the
    // chosen entry was carried out.
    EXPECT_DOUBLE_EQ(view->transform().m11(), 1.0);
    view->runCommand(GraphCommand::FitAll);
    EXPECT_GT(view->transform().m11(), 0.9);
}

TEST_F(GraphExportsTest, PngSizeIsTwiceTheSceneWithinTheLimit) {
    EXPECT_EQ(pngExportSize(QRectF(0, 0, 300, 200)), QSize(600, 400));
    // Twice the scene would be 20000 x 1000. The longer side is cut to 8192 and the other follows
    // in proportion: 500 * 8192 / 10000 = 409.6, rounded to 410.
    EXPECT_EQ(pngExportSize(QRectF(0, 0, 10000, 500)), QSize(8192, 410));
    // Twice 0.2 is 0.4, which would round to zero; a side has at least one pixel so that the image
    // can exist.
    EXPECT_EQ(pngExportSize(QRectF(0, 0, 0.2, 0.2)), QSize(1, 1));
}

TEST_F(GraphExportsTest, PngIsWrittenUnderItsSuffixedNameAndLoadsBack) {
    scene->setSceneRect(0, 0, 300, 200);
    DialogScript script = runCommand(GraphCommand::ExportPng, "graphs");
    EXPECT_EQ(script.titles(), QStringList({"Export graphs"}));
    QImage image(path("graphs.png"));
    EXPECT_EQ(image.size(), QSize(600, 400));
    // The background is the view's Base colour.
    EXPECT_EQ(image.pixelColor(5, 5), view->palette().color(QPalette::Base));

    // A name already ending in the suffix, in capitals, stays as it is.
    runCommand(GraphCommand::ExportPng, "shot.PNG");
    EXPECT_FALSE(QImage(path("shot.PNG")).isNull());
    EXPECT_FALSE(QFile::exists(path("shot.PNG.png")));
}

TEST_F(GraphExportsTest, TypedNameIsAskedAboutWithItsSuffix) {
    writeFile(path("graphs.png"), "keep me");
    // The file dialog sees the typed name "graphs", which does not exist, and has no reason to
    // ask. The question must therefore come after the suffix is added. Answering No brings the
    // file dialog back, which the last step rejects, making three dialogs.
    DialogScript script = runCommand(GraphCommand::ExportPng, "graphs",
                                     {pressButton(QMessageBox::No), rejectDialog()});
    ASSERT_EQ(script.titles().size(), 3);
    EXPECT_TRUE(script.texts()[1].contains("graphs.png")) << script.texts()[1].toStdString();
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(contents(path("graphs.png")), "keep me");

    // Another suffix gets ".png" too, with its own question.
    writeFile(path("graphs.v2.png"), "keep me");
    script = runCommand(GraphCommand::ExportSvg, "graphs.v2.svg", {});
    // The ending ".v2" does not count as the wanted suffix, so the target becomes "graphs.v2.png"
    // and the existing file of that name is asked about.
    script = runCommand(GraphCommand::ExportPng, "graphs.v2", {pressButton(QMessageBox::No)});
    EXPECT_EQ(script.titles(), QStringList({"Export graphs", "Export graphs"}));
    EXPECT_EQ(contents(path("graphs.v2.png")), "keep me");
}

TEST_F(GraphExportsTest, FailedWritesKeepTheOldFile) {
    addCurve(intervalCurve("P [kW]", {0, 24}, {1}));
    for (const char* name : {"graphs.png", "graphs.svg", "curves.csv"}) {
        writeFile(path(name), "keep me");
    }
    struct Case {
        GraphCommand command;
        QString name;
        QString message; // empty: the save file's own error text
    };
    const Case cases[] = {
        {GraphCommand::ExportPng, "graphs.png", "Could not save image."},
        {GraphCommand::ExportSvg, "graphs.svg", ""},
        {GraphCommand::ExportCsv, "curves.csv", "Could not save CSV."},
    };
    for (const Case& c : cases) {
        DialogScript script;
        script.then(acceptFileDialogReplacing(path(c.name))).then(pressButton(QMessageBox::Ok));
        {
            // Makes writes fail by limiting files to 64 bytes, less than the exports need. The
            // object lives in the inner block alone, so the limit does not reach the checks below
            // or the next case.
            FileSizeLimit limit(64);
            ASSERT_TRUE(limit.applied());
            script.run([&] { view->runCommand(c.command); });
        }
        ASSERT_EQ(script.titles().size(), 2);
        EXPECT_EQ(script.titles()[1], "Export");
        if (c.message.isEmpty()) {
            EXPECT_FALSE(script.texts()[1].isEmpty());
        } else {
            EXPECT_EQ(script.texts()[1], c.message);
        }
        EXPECT_EQ(contents(path(c.name)), "keep me") << c.name.toStdString();
        // The three prepared files and no more: an unfinished temporary file left in the folder
        // would raise the count.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
    }
}

// A save file would put a regular file where a FIFO was, and replace a read-only file even
// for the superuser; every export refuses both with the reason the project save gives.
TEST_F(GraphExportsTest, FifoAndReadOnlyTargetsAreRefusedAndKeptAsTheyAre) {
    // The CSV command is disabled while no curve is registered.
    addCurve(intervalCurve("P [kW]", {0, 24}, {1}));
    const QString fifo = path("pipe");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const QString readOnly = path("kept");
    struct Case {
        GraphCommand command;
        QString suffix;
        QString message; // before the reason
    };
    const Case cases[] = {
        {GraphCommand::ExportPng, ".png", "Could not save image.\n"},
        {GraphCommand::ExportSvg, ".svg", ""},
        {GraphCommand::ExportCsv, ".csv", ""},
    };
    for (const Case& c : cases) {
        for (const auto& [target, reason] :
             {std::pair(fifo, QString("Not a regular file: ")),
              std::pair(readOnly, QString("The file is read-only: "))}) {
            const QString name = target + c.suffix;
            // Clears the name first, because mkfifo fails if something already exists there.
            QFile::remove(name);
            if (target == fifo) {
                ASSERT_EQ(mkfifo(name.toLocal8Bit().constData(), 0644), 0);
            } else {
                writeFile(name, "keep me");
                ASSERT_TRUE(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup));
            }
            SCOPED_TRACE(name.toStdString());
            DialogScript script;
            script.then(acceptFileDialogReplacing(name)).then(pressButton(QMessageBox::Ok));
            script.run([&] { view->runCommand(c.command); });
            ASSERT_EQ(script.titles().size(), 2);
            // For the read-only PNG this is "Could not save image.", a line break, "The file is
            // read-only: " and the full name with its suffix.
            EXPECT_EQ(script.texts()[1], c.message + reason + name);
            if (target == fifo) {
                // The FIFO is checked through its file information. Reading it with contents()
                // would block, since opening a FIFO for reading waits for a writer.
                EXPECT_TRUE(QFileInfo(name).isFile() == false && QFileInfo::exists(name));
            } else {
                EXPECT_EQ(contents(name), "keep me");
            }
        }
    }
    // The layout file and the audit PDFs are saved through the same call.
    const SaveOutcome outcome = saveThroughSaveFile(
        fifo, QIODevice::WriteOnly, [](QIODevice& file) { return file.write("x") == 1; });
    // The refusal counts as a failure to open, not as a failed write, so callers can tell the two
    // apart.
    EXPECT_EQ(outcome.step, SaveOutcome::OpenFailed);
    EXPECT_EQ(outcome.errorText, "Not a regular file: " + fifo);
}

TEST_F(GraphExportsTest, SvgSpansTheSceneAndLoadsBack) {
    addCurve(intervalCurve("P [kW]", {0, 12, 24}, {10, 50}));
    runCommand(GraphCommand::ExportSvg, "graphs");
    QSvgRenderer svg(path("graphs.svg"));
    ASSERT_TRUE(svg.isValid());
    // The view box is in scene units and is not doubled as the pixel size of the PNG is.
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 940, 450));
}

// The columns and rows of `image` whose pixels differ from its top-left pixel (the
// background).
QRect drawnBounds(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts when its grey value is more than 60 below that of the background: on
            // a background of 255 that means below 195. This leaves out faint edges from
            // smoothing. The drawing must be darker than its background and must not touch the
            // top-left pixel. If nothing qualifies, the rectangle stays invalid.
            if (qGray(image.pixel(x, y)) < qGray(background) - 60) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The SVG shows the scene as the view and the PNG show it: its text as large as theirs.
TEST_F(GraphExportsTest, SvgTextHasTheSizeOfThePngText) {
    scene->setSceneRect(0, 0, 400, 120);
    QGraphicsTextItem* title = scene->addText("Selected curves \u2014 [kW] 0.088 Time [h]");
    title->setDefaultTextColor(Qt::black);
    title->setPos(10, 10);
    const QImage png = renderGraphsImage(view.get()); // twice the scene size
    runCommand(GraphCommand::ExportSvg, "graphs.svg");
    QSvgRenderer svg(path("graphs.svg"));
    ASSERT_TRUE(svg.isValid());
    QImage drawn(png.size(), QImage::Format_ARGB32_Premultiplied);
    // Both images need the same background, because drawnBounds measures against it.
    drawn.fill(view->palette().color(QPalette::Base));
    QPainter painter(&drawn);
    // Stretches the SVG to the pixel size of the PNG, so both show the scene at twice its size and
    // their bounds can be compared directly.
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(png.size())));
    painter.end();

    const QRect inPng = drawnBounds(png);
    const QRect inSvg = drawnBounds(drawn);
    ASSERT_TRUE(inPng.isValid() && inSvg.isValid());
    EXPECT_NEAR(inSvg.left(), inPng.left(), 3);
    // The two are drawn by different routes, so small differences are allowed: 3 pixels at the
    // left edge, 3% in width and 10% in height. Text at a clearly different scale would exceed
    // them.
    EXPECT_NEAR(inSvg.width(), inPng.width(), inPng.width() * 0.03);
    EXPECT_NEAR(inSvg.height(), inPng.height(), inPng.height() * 0.1);
}

TEST_F(GraphExportsTest, CsvHoldsEveryRegisteredCurveByteForByte) {
    // The quotes in the name must be doubled in the file. The NaN gives a row with an empty value
    // and the status "undefined" instead of being dropped.
    addCurve(intervalCurve("P \"a\" [kW]", {0, 0.5, 1}, {1.5, NAN}));
    // A cumulative curve has values at boundaries, so its three interval columns stay empty. 0.1
    // is written with 17 significant digits, enough to read back the same double.
    addCurve(samplesOf(TemporalTypes::CumulativeBoundary, {0, 0.5}, {0, 0.1}, {0, 0.5}, "E [kWh]"));
    DialogScript script = runCommand(GraphCommand::ExportCsv, "curves");
    EXPECT_EQ(script.titles(), QStringList({"Export curve data"}));
    EXPECT_EQ(contents(path("curves.csv")),
              "Series,Time [h],Value,Temporal type,Interval start [h],Interval end [h],"
              "Duration [h],Value status\n"
              "\"P \"\"a\"\" [kW]\",0,1.5,interval_rate,0,0.5,0.5,defined\n"
              "\"P \"\"a\"\" [kW]\",0.5,,interval_rate,0.5,1,0.5,undefined\n"
              "\"E [kWh]\",0,0,cumulative_boundary,,,,defined\n"
              "\"E [kWh]\",0.5,0.10000000000000001,cumulative_boundary,,,,defined\n");
}

TEST_F(GraphExportsTest, CsvWithAnInconsistentCurveWritesNothing) {
    writeFile(path("curves.csv"), "keep me");
    addCurve(intervalCurve("first", {0, 24}, {1}));
    // The sample lies at 1 while the interval begins at 0, so the metadata contradict each other.
    // The curve stands between two valid ones, so the check must cover more than the first curve
    // and must stop the whole export.
    addCurve(samplesOf(TemporalTypes::IntervalRate, {1}, {2}, {0, 24}, "second"));
    addCurve(intervalCurve("third", {0, 24}, {3}));
    DialogScript script;
    script.then(acceptFileDialogReplacing(path("curves.csv"))).then(pressButton(QMessageBox::Ok));
    script.run([&] { view->runCommand(GraphCommand::ExportCsv); });
    EXPECT_EQ(script.titles(), QStringList({"Export curve data", "Export"}));
    EXPECT_EQ(script.texts()[1], "Invalid temporal metadata for: second");
    EXPECT_EQ(contents(path("curves.csv")), "keep me");
}

TEST_F(GraphExportsTest, SaveFileThatCannotOpenReportsItsError) {
    const SaveOutcome outcome = saveThroughSaveFile(
        path("missing/folder/file.csv"), QIODevice::Text, [](QIODevice&) { return true; });
    // The parent folders do not exist, so opening fails before there is anything to write.
    EXPECT_EQ(outcome.step, SaveOutcome::OpenFailed);
    EXPECT_FALSE(outcome.errorText.isEmpty());
    EXPECT_EQ(withSuffix("a.CSV", ".csv"), "a.CSV");
    // The suffix has to be at the end of the name; ".csv" in the middle does not count.
    EXPECT_EQ(withSuffix("a.csv.bak", ".csv"), "a.csv.bak.csv");
}

TEST_F(GraphExportsTest, ThicknessAppliesToEveryCurveButNotTheLegendSamples) {
    QAbstractGraphicsShapeItem* first = addCurve(intervalCurve("a", {0, 24}, {1})).curveItem;
    QAbstractGraphicsShapeItem* second = addCurve(intervalCurve("b", {0, 24}, {2})).curveItem;
    // Lies in the same scene but is not registered as a curve, so the command must leave its width
    // alone.
    auto* legendSample = scene->addLine(0, 0, 10, 0, QPen(Qt::red, 2.5));
    QPen dashed = second->pen();
    // A dashed pen shows later that the command changes the width of the existing pen and does not
    // put a new one in its place.
    dashed.setStyle(Qt::DashLine);
    second->setPen(dashed);
    double initial = 0.0;
    DialogScript script;
    script.then([&initial](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        initial = input->doubleValue();
        EXPECT_EQ(input->labelText(), "Width (scene units)");
        EXPECT_DOUBLE_EQ(input->doubleMinimum(), 0.5);
        EXPECT_DOUBLE_EQ(input->doubleMaximum(), 10.0);
        EXPECT_EQ(input->doubleDecimals(), 1);
        input->setDoubleValue(4.5);
        input->accept();
    });
    script.run([&] { view->runCommand(GraphCommand::CurveThickness); });
    EXPECT_EQ(script.titles(), QStringList({"Curve thickness"}));
    // The dialog opened with 2.0, read before the step replaced it with 4.5.
    EXPECT_DOUBLE_EQ(initial, 2.0);
    EXPECT_DOUBLE_EQ(view->curveThickness(), 4.5);
    EXPECT_DOUBLE_EQ(first->pen().widthF(), 4.5);
    EXPECT_DOUBLE_EQ(second->pen().widthF(), 4.5);
    EXPECT_EQ(second->pen().style(), Qt::DashLine);
    EXPECT_EQ(first->pen().color(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(legendSample->pen().widthF(), 2.5);
}

TEST_F(GraphExportsTest, FullScreenCopyWorksOnTheSameItems) {
    QAbstractGraphicsShapeItem* item = addCurve(intervalCurve("P [kW]", {0, 24}, {1})).curveItem;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        EXPECT_TRUE(dialog->isFullScreen());
        auto* copy = dialog->findChild<EzuGraphView*>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->scene(), scene.get());
        ASSERT_EQ(copy->registrations().size(), 1u);
        // The copy refers to the same scene and the same curve item rather than duplicates, so a
        // change made to the item in full screen also shows in the original view.
        EXPECT_EQ(copy->registrations()[0].curveItem, item);
        EXPECT_DOUBLE_EQ(copy->curveThickness(), 0.0);
        EXPECT_EQ(dialog->findChild<QShortcut*>()->key(), QKeySequence(Qt::Key_Escape));
        // Closes the modal window so that the command and the script can return.
        static_cast<QDialog*>(dialog)->reject();
    });
    script.run([&] { view->runCommand(GraphCommand::FullScreen); });
    EXPECT_EQ(script.titles(), QStringList({"Full-screen graph inspection \u2014 Esc to close"}));
    // Proves that the step above was reached; otherwise its checks could be skipped without a
    // failure.
    EXPECT_TRUE(script.allStepsDone());
}

} // namespace
