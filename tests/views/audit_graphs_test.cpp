/*
 * Checks audit charts and their PDF export, from the computed axes up to the dialogs around them.
 * Small text tables feed auditChartOf, which turns rows into samples. The results are judged by
 * axis limits, by counting pixels of exact colours in a painted image, and by what PDF tools read
 * back from saved files. Dialog answers are handed over before a dialog opens, since a modal
 * dialog blocks its caller until it closes. The expected page counts rest on one chart page plus
 * listings of 32 lines to a page, with a new page for each column.
 */
#include "gui_support/gui_test_support.h"
#include "modal_check.h"
#include "support/file_size_limit.h"
#include "support/pdf_tools.h"
#include "views/audit_chart.h"
#include "views/audit_graphs_dialog.h"
#include "views/audit_pdf.h"
#include "widgets/read_only_table_model.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <regex>
#include <thread>

namespace {

// A table of texts: the first row holds the headers.
std::unique_ptr<QStandardItemModel> textTable(const std::vector<QStringList>& rows) {
    // The header row is not a data row, so the model has one row less than `rows`, and rows[r]
    // lands in model row r - 1. `rows` must hold at least the headers.
    auto model = std::make_unique<QStandardItemModel>(static_cast<int>(rows.size()) - 1,
                                                      static_cast<int>(rows[0].size()));
    model->setHorizontalHeaderLabels(rows[0]);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            model->setItem(static_cast<int>(r) - 1, c, new QStandardItem(rows[r][c]));
        }
    }
    return model;
}

std::vector<int> allRows(const QAbstractItemModel& table) {
    std::vector<int> rows(static_cast<std::size_t>(table.rowCount()));
    // The identity selection: a table of three rows gives 0, 1, 2.
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// A negative tolerance stands for no tolerance lines, so charts made without one show just the
// curve.
AuditChart chartOf(std::vector<QPointF> samples, double tolerance = -1.0) {
    return {QStringLiteral("Balance residual"), std::move(samples), tolerance};
}

int pdfPages(const std::string& file) {
    const std::string info = runPdfTool("pdfinfo", file).output;
    std::smatch match;
    // Without a page count in the tool's output the result is -1, so a missing or unreadable PDF
    // fails the comparison instead of making stoi throw.
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1])
                                                                          : -1;
}

// The text of each page without blanks (the layout mode spaces text by its position).
std::vector<std::string> pdfPageTexts(const std::string& file) {
    std::vector<std::string> pages;
    std::string text = pdfText(file).output;
    // Line breaks stay in the text, which lets a check such as "Col1|\n" pin the end of a line.
    std::erase(text, ' ');
    std::size_t start = 0;
    // A page counts once a form feed closes it; whatever follows the last feed is dropped.
    for (std::size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1) {
        pages.push_back(text.substr(start, feed - start));
    }
    return pages;
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character after a match, so overlapping matches would count too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(AuditChartTest, AxesFollowTheSamplesTheToleranceAndTheirEdgeCases) {
    struct Case {
        const char* what;
        std::vector<QPointF> samples;
        double tolerance;
        AuditChartAxes axes;
    };
    // Worked case for the padding: the tolerance 1e-6 stretches the range to -1e-6 to 1e-6, and a
    // tenth of that width, 2e-7, on both sides gives 1.2e-6. In the case 0 to 10 the same tenth
    // raises the top to 11 while the bottom stays at 0.
    const Case cases[] = {
        {"constant 0", {{0, 0}, {1, 0}}, -1, {0, 1, -0.1, 0.1, true}},
        {"constant 5", {{0, 5}, {1, 5}}, -1, {0, 1, 4.5, 5.5, true}},
        {"a single interval", {{2, 3}}, -1, {1.5, 2.5, 2.5, 3.5, true}},
        {"residuals inside the tolerance",
         {{0, 1e-8}, {1, -1e-8}},
         1e-6,
         {0, 1, -1.2e-6, 1.2e-6, true}},
        {"lower bound exactly 0 stays", {{0, 0}, {4, 10}}, -1, {0, 4, 0, 11, true}},
        {"nothing finite", {{NAN, NAN}}, -1, {0, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        const AuditChartAxes axes = auditChartAxes(chartOf(c.samples, c.tolerance));
        EXPECT_EQ(axes.drawable, c.axes.drawable) << c.what;
        EXPECT_DOUBLE_EQ(axes.xmin, c.axes.xmin) << c.what;
        EXPECT_DOUBLE_EQ(axes.xmax, c.axes.xmax) << c.what;
        // The margin is absolute: about a billionth of the 1.2e-6 limits, but less than the
        // spacing of doubles near 11, where the limit has to match exactly.
        EXPECT_NEAR(axes.ymin, c.axes.ymin, 1e-15) << c.what;
        EXPECT_NEAR(axes.ymax, c.axes.ymax, 1e-15) << c.what;
    }
}

TEST(AuditChartTest, SamplesComeFromRawNumbersOrTextAndAnythingElseBreaksTheCurve) {
    auto table = textTable({{"Time [h]", "Supply", "Account"},
                            {"0", "1.5", "A"},
                            {"0.5", "abc", "B"},
                            {"1", "", "A"},
                            {"1.5", "2e3", "A"},
                            {"x", "7", "A"}});
    // Five rows passed in must give five samples. The group text "A" goes into the title and does
    // not drop the row of account B. A cell that is no number, in the value or in the time column,
    // turns its sample into NaN, which keeps its place as a gap.
    const AuditChart chart = auditChartOf(*table, {0, 1, 2, 3, 4}, 1, "A", 3.0);
    EXPECT_EQ(chart.title, QString("Supply \u2014 A"));
    EXPECT_EQ(chart.toleranceLine, 3.0);
    ASSERT_EQ(chart.samples.size(), 5u);
    EXPECT_EQ(chart.samples[0], QPointF(0, 1.5));
    EXPECT_TRUE(std::isnan(chart.samples[1].x()) && std::isnan(chart.samples[1].y()));
    EXPECT_TRUE(std::isnan(chart.samples[2].x()));
    EXPECT_EQ(chart.samples[3], QPointF(1.5, 2000));
    EXPECT_TRUE(std::isnan(chart.samples[4].x()));

    // A raw number wins over the text that shows it rounded.
    ReadOnlyTableModel raw(
        {{"Time [h]", [](int) { return QString("0.3333"); },
          [](int) { return QVariant(1.0 / 3.0); }},
         {"V", [](int) { return QString("N/A"); }, [](int) { return QVariant(NAN); }}});
    raw.setRows(1);
    // Column 0 charted against itself puts the time into both coordinates, so this one point shows
    // that the raw 1/3 is read for x and for y instead of the text 0.3333.
    EXPECT_EQ(auditChartOf(raw, {0}, 0, "", -1).samples[0], QPointF(1.0 / 3.0, 1.0 / 3.0));
    EXPECT_TRUE(std::isnan(auditChartOf(raw, {0}, 1, "", -1).samples[0].y()));
    // An empty group text leaves the title at the bare column name, without a dash.
    EXPECT_EQ(auditChartOf(raw, {0}, 1, "", -1).title, "V");
}

QImage paint(const AuditChart& chart, AuditChartDetail detail) {
    // A QImage of a given size starts with uninitialised pixels, so the pixel checks rely on
    // paintAuditChart covering the whole rectangle, background included.
    QImage image(900, 420, QImage::Format_RGB32);
    QPainter painter(&image);
    paintAuditChart(painter, QRectF(image.rect()), chart, detail);
    return image;
}

// The pixel checks look for exactly these colours, so they must equal the ones the chart draws
// with.
const QColor kCurve(0x00, 0x7C, 0x9E);
const QColor kTolerance(0xB6, 0x4C, 0x19);

int pixelsOf(const QImage& image, const QColor& colour, const QRect& area) {
    int n = 0;
    // QRect's bottom and right are the last row and column inside it, hence the <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Just exact matches count. Pixels blended at the edge of a line are left out, which
            // is why the curve checks ask for more than 0 and not for a fixed number.
            n += image.pixelColor(x, y) == colour;
        }
    }
    return n;
}

TEST(AuditChartTest, GapsAreNotJoinedAndToleranceLinesAreDrawn) {
    // Plot area 790 x 340 from (85, 35): time 0 maps to x 85, time 2 to x 875.
    const QImage broken = paint(chartOf({{0, 0}, {0.5, 0}, {NAN, NAN}, {1.5, 0}, {2, 0}}, 1.0),
                                AuditChartDetail::Full);
    const int y = 35 + 170; // value 0 lies in the middle of the symmetric range
    // One hour is 395 pixels wide, so the gap from 0.5 to 1.5 runs from about x 282 to 677. The
    // three probes at 150, 440 and 700 lie before, inside and after it.
    EXPECT_GT(pixelsOf(broken, kCurve, QRect(150, y - 2, 20, 5)), 0);
    EXPECT_EQ(pixelsOf(broken, kCurve, QRect(440, y - 2, 20, 5)), 0);
    EXPECT_GT(pixelsOf(broken, kCurve, QRect(700, y - 2, 20, 5)), 0);
    // Two lines across the plot are 1580 pixels at a thickness of one, whereas a single such line
    // has 790 and would miss the threshold.
    EXPECT_GT(pixelsOf(broken, kTolerance, QRect(85, 35, 790, 340)), 1000);

    // The same points without the NaN sample: the curve now crosses the middle probe, which shows
    // that it was the NaN that broke it above.
    const QImage joined =
        paint(chartOf({{0, 0}, {0.5, 0}, {1.5, 0}, {2, 0}}), AuditChartDetail::Full);
    EXPECT_GT(pixelsOf(joined, kCurve, QRect(440, y - 2, 20, 5)), 0);
    EXPECT_EQ(pixelsOf(joined, kTolerance, QRect(85, 35, 790, 340)), 0);

    // Nothing finite: an empty plot area under the title.
    const QImage empty = paint(chartOf({{NAN, NAN}}), AuditChartDetail::Full);
    EXPECT_EQ(pixelsOf(empty, kCurve, empty.rect()), 0);
    EXPECT_EQ(pixelsOf(empty, QColor(0xD5, 0xDC, 0xE3), empty.rect()), 0);
}

TEST(AuditChartTest, PixelDetailLooksLikeTheFullChart) {
    std::vector<QPointF> samples;
    for (int i = 0; i < 20000; ++i) {
        // About 25 samples fall on each of the 790 pixel columns. The fast sine repeats every 3.7
        // samples, so it swings several times within one column, and thinning that lost the
        // extremes would show. The NaN at 5000 adds a gap that both details must leave open.
        samples.emplace_back(i * 0.25,
                             i == 5000 ? NAN : std::sin(i * 0.002) + 0.3 * std::sin(i * 1.7));
    }
    const QImage full = paint(chartOf(samples, 0.5), AuditChartDetail::Full);
    const QImage pixels = paint(chartOf(samples, 0.5), AuditChartDetail::Pixels);
    int differing = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            differing += full.pixel(x, y) != pixels.pixel(x, y);
        }
    }
    // Half a percent of the 900 x 420 image may differ, that is fewer than 1890 pixels.
    EXPECT_LT(differing, full.width() * full.height() / 200) << differing;
}

class AuditPdfTest : public GuiFixture {
protected:
    std::string file(const QString& name) const { return folder.filePath(name).toStdString(); }

    AuditPdfContent content(const QAbstractItemModel& table, int first, int last) const {
        AuditPdfContent c;
        c.title = "Energy audit [kWh]";
        c.subtitle = "Explanation\nEntire network | Summary | Tolerance: 1e-06";
        // The content keeps a pointer, so the table has to outlive the call to saveAuditPdf.
        c.table = &table;
        // The chart shows the last of the listed columns, over all rows and without a group. A
        // test that narrows the rows has to build the chart again.
        c.chart = auditChartOf(table, allRows(table), last, "", 1e-6);
        c.firstColumn = first;
        c.lastColumn = last;
        c.rows = allRows(table);
        return c;
    }

    // A progress callback that returns true lets the export go on; returning false cancels it.
    static AuditPdfProgress always() {
        return [](long long, long long) { return true; };
    }

    QTemporaryDir folder;
};

std::unique_ptr<QStandardItemModel> numberedTable(int rows, int columns) {
    std::vector<QStringList> cells(1);
    cells[0] << "Time [h]";
    for (int c = 1; c < columns; ++c) {
        cells[0] << QString("Col%1").arg(c);
    }
    for (int r = 0; r < rows; ++r) {
        QStringList row{QString::number(r * 0.5)};
        for (int c = 1; c < columns; ++c) {
            // The value encodes its place as row * 100 + column, so 3203 can come from row 32 of
            // column 3 alone. This lets the PDF checks tell from the text which cell was printed.
            row << QString::number(r * 100 + c);
        }
        cells.push_back(row);
    }
    return textTable(cells);
}

TEST_F(AuditPdfTest, EveryColumnStartsOnANewPageOf32Lines) {
    const auto table = numberedTable(33, 4);
    const std::string path = file("Audit.pdf");
    const AuditPdfOutcome outcome =
        saveAuditPdf(QString::fromStdString(path), content(*table, 1, 3), always());
    // The result and the save outcome are separate: Written says that the export was not
    // cancelled, while saved() says whether the file was stored.
    ASSERT_EQ(outcome.result, AuditPdfResult::Written);
    ASSERT_TRUE(outcome.save.saved());
    EXPECT_EQ(runPdfTool("qpdf --check", path).exitCode, 0);
    const std::string info = runPdfTool("pdfinfo", path).output;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    // Chart page, then 33 lines per column: 32 on one page, 1 on the next.
    EXPECT_EQ(pdfPages(path), 1 + 3 * 2);

    const std::vector<std::string> pages = pdfPageTexts(path);
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_NE(pages[0].find("OrvalendrixVelquoranv2.6.01_demo"), std::string::npos);
    EXPECT_NE(pages[0].find("Energyaudit[kWh]"), std::string::npos);
    EXPECT_NE(pages[0].find("Time[h]"), std::string::npos);
    EXPECT_NE(pages[0].find("Col3"), std::string::npos); // chart title
    for (std::size_t p = 1; p < pages.size(); ++p) {
        EXPECT_NE(pages[p].find("OrvalendrixVelquoranv2.6.01_demo"), std::string::npos) << p;
        EXPECT_NE(pages[p].find("Entirenetwork|Summary|Tolerance:1e-06"), std::string::npos) << p;
    }
    EXPECT_NE(pages[1].find("Col1|\n"), std::string::npos);
    // The unit and separator "h|" occur once in a listing line and not in the column heading, so
    // counting them counts the rows on the page.
    EXPECT_EQ(countOf(pages[1], "h|"), 32);
    EXPECT_NE(pages[1].find("0h|1\n"), std::string::npos) << pages[1];
    // Row 31 is the 32nd line: time 31 * 0.5 = 15.5 and value 31 * 100 + 1 = 3101. Row 32, at 16
    // h, is therefore the first on the next page.
    EXPECT_NE(pages[1].find("15.5h|3101"), std::string::npos);
    EXPECT_EQ(countOf(pages[2], "h|"), 1);
    EXPECT_NE(pages[2].find("Col1|\n"), std::string::npos);
    EXPECT_NE(pages[2].find("16h|3201"), std::string::npos);
    // The last column of the previous listing had room left; the next begins on its own page.
    EXPECT_NE(pages[3].find("Col2|\n"), std::string::npos);
    EXPECT_NE(pages[6].find("16h|3203"), std::string::npos);
}

TEST_F(AuditPdfTest, GroupedListingsHoldTheGroupsRowsWithTheirStatus) {
    const auto table = textTable({{"Time [h]", "Account", "Recorded [EUR]", "Status"},
                                  {"0", "Bills", "1.25", "Within tolerance"},
                                  {"0", "Funding", "7", "Informational"},
                                  {"0.5", "Bills", "2.5", "Review"}});
    AuditPdfContent c = content(*table, 2, 2);
    // The caller picks the rows of the group, here the two of "Bills"; `grouped` and `groupText`
    // shape the listing.
    c.rows = {0, 2};
    c.grouped = true;
    c.groupText = "Bills";
    // content() charted all rows, so the chart is replaced by one of the group's rows with the
    // group in its title.
    c.chart = auditChartOf(*table, c.rows, 2, "Bills", -1);
    const std::string path = file("grouped.pdf");
    ASSERT_EQ(saveAuditPdf(QString::fromStdString(path), c, always()).result,
              AuditPdfResult::Written);
    const std::vector<std::string> pages = pdfPageTexts(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Recorded[EUR]\u2014Bills"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Recorded[EUR]|Bills"), std::string::npos);
    EXPECT_NE(pages[1].find("0h|1.25|Withintolerance"), std::string::npos);
    EXPECT_NE(pages[1].find("0.5h|2.5|Review"), std::string::npos);
    // Row 1 was not among the rows passed in, so its account must not show up in the listing.
    EXPECT_EQ(pages[1].find("Funding"), std::string::npos);
}

TEST_F(AuditPdfTest, CancelledOrFailedExportsLeaveTheOldFile) {
    const auto table = numberedTable(100, 3);
    const QString path = folder.filePath("Audit.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep me");
    }
    auto readBack = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    long long reported = 0;
    long long totalSeen = 0;
    const AuditPdfOutcome cancelled =
        saveAuditPdf(path, content(*table, 1, 2), [&](long long written, long long total) {
            reported = written;
            totalSeen = total;
            // The two columns of 100 rows make a total of 200. The callback first refuses at 50,
            // and `reported` staying at 50 shows that it is not called again after that.
            return written < 50;
        });
    EXPECT_EQ(cancelled.result, AuditPdfResult::Cancelled);
    EXPECT_EQ(reported, 50);
    EXPECT_EQ(totalSeen, 200);
    EXPECT_EQ(readBack(), "keep me");

    {
        FileSizeLimit limit(2000);
        ASSERT_TRUE(limit.applied());
        const AuditPdfOutcome failed = saveAuditPdf(path, content(*table, 1, 2), always());
        // A write that fails at the size limit is no cancellation: the result stays Written, and
        // the save outcome carries the error.
        EXPECT_EQ(failed.result, AuditPdfResult::Written);
        EXPECT_FALSE(failed.save.saved());
        EXPECT_FALSE(failed.save.errorText.isEmpty());
    }
    EXPECT_EQ(readBack(), "keep me");
    // The old file must be the sole entry, so neither the cancelled nor the failed export may
    // leave a partial file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"Audit.pdf"}));

    // The folder "missing" does not exist, so the save already fails at opening and has to name
    // that step.
    const AuditPdfOutcome unopened =
        saveAuditPdf(folder.filePath("missing/Audit.pdf"), content(*table, 1, 2), always());
    EXPECT_EQ(unopened.save.step, SaveOutcome::OpenFailed);
    EXPECT_FALSE(unopened.save.errorText.isEmpty());
}

// A long chart and the file's commit go through the step runner (here on a thread of its
// own, as the export does), the chart tells progress while it draws, and the document is the
// one written without a runner.
TEST_F(AuditPdfTest, LongStepsRunThroughTheRunnerAndLeaveTheDocumentAsItWas) {
    const auto table = numberedTable(6000, 2);
    const auto readBack = [](const QString& path) {
        QFile f(path);
        QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // The writer stamps the time it starts.
        static const QRegularExpression stamp(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
        // Latin-1 maps each byte to one character, so binary parts of the PDF survive the
        // conversion and the comparison still covers the whole file apart from the stamp.
        return QString::fromLatin1(bytes).replace(stamp, QString());
    };
    const QString plain = folder.filePath("plain.pdf");
    ASSERT_TRUE(saveAuditPdf(plain, content(*table, 1, 1), always()).save.saved());

    std::vector<QString> steps;
    int chartCalls = 0;
    const QString stepped = folder.filePath("stepped.pdf");
    const AuditPdfOutcome outcome = saveAuditPdf(
        stepped, content(*table, 1, 1),
        [&](long long written, long long) {
            // Calls with 0 written come before the first listing line is done, so they count the
            // progress told while the chart is drawn.
            chartCalls += written == 0;
            return true;
        },
        [&](const QString& what, const std::function<void()>& step) {
            steps.push_back(what);
            // The step runs on another thread but is joined at once: the steps keep their order,
            // and what the step refers to stays alive until it has finished.
            std::thread(step).join();
        });
    ASSERT_TRUE(outcome.save.saved());
    EXPECT_EQ(outcome.result, AuditPdfResult::Written);
    EXPECT_EQ(steps, (std::vector<QString>{"Writing the audit PDF, finishing the chart page",
                                           "Saving the audit PDF"}));
    EXPECT_GE(chartCalls, 2); // 6000 circles and their line
    EXPECT_EQ(readBack(stepped), readBack(plain));
    // 6000 rows at 32 to a page fill 187 pages and half of another, hence 188 after the chart
    // page.
    EXPECT_EQ(pdfPages(stepped.toStdString()), 1 + 188);

    // Cancelled while the chart draws: nothing further runs and no file is left.
    steps.clear();
    const QString cancelled = folder.filePath("cancelled.pdf");
    // The first progress call already refuses, and that comes before any step reaches the runner,
    // so `steps` has to stay empty.
    const AuditPdfOutcome stopped = saveAuditPdf(
        cancelled, content(*table, 1, 1), [](long long, long long) { return false; },
        [&](const QString& what, const std::function<void()>& step) {
            steps.push_back(what);
            step();
        });
    EXPECT_EQ(stopped.result, AuditPdfResult::Cancelled);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(QFileInfo::exists(cancelled));
}

class AuditGraphsDialogTest : public GuiFixture {
protected:
    // Runs the dialog, hands it to `check` and closes it.
    DialogScript open(const QAbstractItemModel& table, const AuditGraphSpec& graphSpec,
                      std::function<void(QDialog*)> check) {
        return checkModalDialog(
            [&] { auditGraphsDialog(nullptr, &table, "Energy audit [kWh]", "sub", graphSpec); },
            check);
    }

    QTemporaryDir folder;
};

TEST_F(AuditGraphsDialogTest, AnEmptyTableIsRefused) {
    const auto table = numberedTable(0, 3);
    DialogScript script;
    // The answer is queued before run(), because the message box blocks inside auditGraphsDialog
    // until it is pressed.
    script.then(pressButton(QMessageBox::Ok));
    script.run([&] {
        auditGraphsDialog(nullptr, table.get(), "Energy audit [kWh]", "", {1, 2, 2});
    });
    EXPECT_EQ(script.titles(), QStringList({"Energy audit [kWh]"}));
    EXPECT_EQ(script.texts(), QStringList({"No completed audit data."}));
}

QStringList boxTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

TEST_F(AuditGraphsDialogTest, ColumnsAndGroupsAreOfferedAsTheSpecSays) {
    const auto plain = numberedTable(3, 4);
    // This spec offers columns 1 to 3 and opens on Col3. The -1 means that no column holds groups,
    // so the second box stays hidden and empty.
    open(*plain, {1, 3, 3, 1e-6, -1}, [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Energy audit [kWh]");
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxTexts(boxes[0]), QStringList({"Col1", "Col2", "Col3"}));
        EXPECT_EQ(boxes[0]->currentText(), "Col3");
        EXPECT_TRUE(boxes[1]->isHidden());
        EXPECT_EQ(boxes[1]->count(), 0);
        auto* view = dialog->findChild<QGraphicsView*>();
        ASSERT_EQ(view->scene()->items().size(), 1);
        auto* chart = dynamic_cast<QGraphicsPixmapItem*>(view->scene()->items()[0]);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->pixmap().size(), QSize(900, 420));
        boxes[0]->setCurrentIndex(0);
        // Still one item after another column is chosen: the new chart replaces the old one
        // instead of lying on top of it.
        EXPECT_EQ(view->scene()->items().size(), 1);
    });

    const auto grouped = textTable({{"Time [h]", "Account", "Recorded", "Expected", "Status"},
                                    {"0", "B", "1", "1", "Within tolerance"},
                                    {"0", "A", "2", "2", "Within tolerance"},
                                    {"1", "B", "3", "3", "Within tolerance"},
                                    {"1", "C", "4", "4", "Informational"}});
    open(*grouped, {2, 3, 3, 1e-6, 1}, [](QDialog* dialog) {
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        EXPECT_FALSE(boxes[1]->isHidden());
        // The groups come in the order of their first row, B, A, C, and are not sorted. Account B,
        // in rows 0 and 2, is listed once.
        EXPECT_EQ(boxTexts(boxes[1]), QStringList({"B", "A", "C"}));
        EXPECT_EQ(boxes[1]->currentText(), "B");
    });
    const AuditGroups groups = groupsOfColumn(*grouped, 1);
    // Group numbers follow the same order, so group 0 is B with rows 0 and 2, and group 2 is C
    // with row 3.
    EXPECT_EQ(groups.rowsOf(0), std::vector<int>({0, 2}));
    EXPECT_EQ(groups.rowsOf(2), std::vector<int>({3}));
}

TEST_F(AuditGraphsDialogTest, OnlyTheUngroupedPreselectedColumnCarriesToleranceLines) {
    // Column 12 is the preselected one and there is no group column, so the tolerance 0.5 is used.
    // Another column, or a group column as in the last check, gives -1 and with it no lines.
    EXPECT_EQ(toleranceLineValue({1, 12, 12, 0.5, -1}, 12), 0.5);
    EXPECT_EQ(toleranceLineValue({1, 12, 12, 0.5, -1}, 11), -1.0);
    EXPECT_EQ(toleranceLineValue({2, 4, 4, 0.5, 1}, 4), -1.0);
}

// The graphs dialog built but not run, and the export run with the dialogs it opens answered.
class AuditPdfExportTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        table = numberedTable(200, 3);
        state.table = table.get();
        state.title = "Energy audit [kWh]";
        state.subtitle = "sub";
        state.graphSpec = {1, 2, 2, 1e-6, -1};
        buildAuditGraphsDialog(dialog, state);
    }

    // The steps answer the dialogs in the order in which these open, so a test lists one step per
    // dialog it expects. The returned script holds the titles and texts that were seen.
    DialogScript exportWith(std::vector<DialogScript::Step> steps) {
        DialogScript script;
        for (auto& step : steps) {
            script.then(std::move(step));
        }
        script.run([&] { exportAuditPdf(state); });
        return script;
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    QByteArray contents(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Members are destroyed in reverse order, so the dialog and the state, which holds a plain
    // pointer to the table, go before the table itself.
    std::unique_ptr<QStandardItemModel> table;
    QDialog dialog;
    AuditGraphsState state;
    QTemporaryDir folder;
};

TEST_F(AuditPdfExportTest, TheQuestionNamesTheFinalFile) {
    writeFile("Audit.pdf", "keep me");
    // "Audit" typed: the question names Audit.pdf; No keeps the file.
    DialogScript script =
        exportWith({acceptFileDialog(path("Audit")), pressButton(QMessageBox::No), rejectDialog()});
    // Answering No leads back to the file dialog, which the third step rejects; that makes three
    // dialogs.
    ASSERT_EQ(script.titles().size(), 3);
    EXPECT_EQ(script.titles()[0], "Energy audit [kWh]");
    EXPECT_TRUE(script.texts()[1].contains("Audit.pdf")) << script.texts()[1].toStdString();
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(contents("Audit.pdf"), "keep me");

    // Yes replaces it.
    exportWith({acceptFileDialog(path("Audit")), pressButton(QMessageBox::Yes)});
    // 200 rows at 32 to a page need 7 pages for each of the two columns, plus the chart page: 15
    // in all.
    EXPECT_EQ(pdfPages(path("Audit.pdf").toStdString()), 1 + 2 * 7);
}

TEST_F(AuditPdfExportTest, ANameEndingInUpperCasePdfIsUsedAsItIs) {
    DialogScript script = exportWith({acceptFileDialog(path("report.PDF"))});
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(pdfPages(path("report.PDF").toStdString()), 1 + 2 * 7);
    // A single entry shows that no second .pdf was appended and that the upper-case ending was
    // kept.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"report.PDF"}));
}

TEST_F(AuditPdfExportTest, AFailedWriteIsReportedAndLeavesNoFile) {
    // Declared outside the block so that its records can be checked once the block with the size
    // limit is over.
    DialogScript script;
    {
        FileSizeLimit limit(4000);
        ASSERT_TRUE(limit.applied());
        script = exportWith({acceptFileDialog(path("Audit")), pressButton(QMessageBox::Ok)});
    }
    ASSERT_EQ(script.titles().size(), 2);
    EXPECT_EQ(script.titles()[1], "Energy audit [kWh]");
    EXPECT_FALSE(script.texts()[1].isEmpty());
    // The folder was empty before, so a leftover partial file of any name would show here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(AuditPdfExportTest, CancellingTheFileDialogWritesNothing) {
    DialogScript script = exportWith({rejectDialog()});
    // One title means that the file dialog was the sole one: cancelling it brings up no message.
    EXPECT_EQ(script.titles().size(), 1);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

} // namespace
