/*
 * Follows report texts all the way into a PDF file and back, to show that rows arrive complete on
 * the page. A text is built from a real run or from made-up records, laid out into pages, written
 * to a file that qpdf checks, and read back with pdftotext. The comparison goes by words, since
 * the extracted text need not keep the blanks between columns.
 */
#include "reports/report_line_classifier.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "reports/entity_name_annotation.h"
#include "reports/pdf_document_writer.h"
#include "reports/power_report_kind.h"
#include "support/pdf_tools.h"
#include "support/report_text_fixture.h"
#include "support/run_fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// The text pages of one report text, as the report writer lays them out.
PdfPageList textPages(PowerReportKind kind, const std::string& text) {
    PowerReportLayout layout;
    layout.kind = kind;
    startPowerReportPage(layout);
    layoutPowerReportText(layout, text);
    // The page in progress is not in `pages` until it is filed; without this step the end of the
    // text would be missing.
    filePowerReportPage(layout, std::move(layout.textPage));
    return layout.pages;
}

// The words of `line`, split at blanks.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;) {
        result.push_back(word);
    }
    return result;
}

// Whether one line of the extracted text holds every word of `line` in order.
bool showsLineComplete(const std::string& extracted, const std::string& line) {
    std::istringstream in(extracted);
    for (std::string shown; std::getline(in, shown);) {
        // The two word lists must be equal, so a row that was cut, wrapped or run together with
        // another one doesn't count.
        if (words(shown) == words(line)) {
            return true;
        }
    }
    return false;
}

// Writes the pages and checks the file with qpdf; returns pdftotext's text.
std::string writtenText(const PdfPageList& pages, const std::string& path) {
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(writePdfDocument(pages, path));
    const CommandResult check = runPdfTool("qpdf --check", path);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const CommandResult text = pdfText(path);
    EXPECT_EQ(text.exitCode, 0) << text.output;
    return text.output;
}

using PowerReportTextPagesTest = RunFixture;

TEST_F(PowerReportTextPagesTest, HubReportPagesShowTheWholeRows) {
    g_duration = 2.0;
    ezuRun({});
    ASSERT_TRUE(g_resultsValid);
    g_plainEntityLabels = true;
    const std::string text = powerReportText(PowerReportKind::Hubs);
    const PdfPageList pages = textPages(PowerReportKind::Hubs, text);
    ASSERT_EQ(pages.size(), 2u);
    const std::string extracted = writtenText(pages, folder.file("hubs.pdf"));
    for (const std::string& line : reportLines(text)) {
        // The blanks after the name pick the table rows and pass over headings such as "HUB1:".
        // The line row has 128 characters, below the 137 at which body lines wrap, so it must come
        // back in one piece.
        if (line.rfind("HUB1    ", 0) == 0 || line.rfind("HUB2    ", 0) == 0 ||
            line.rfind("Line 1 ", 0) == 0) {
            EXPECT_TRUE(showsLineComplete(extracted, line)) << line << "\n" << extracted;
        }
    }
    EXPECT_TRUE(showsLineComplete(extracted, "ENERGY CONSERVATION: PASS (independent interval "
                                             "check)"));
}

// Works on records filled in by the test, without a simulation, and so sets up its own folder for
// the PDF.
class TopologyTextPagesTest : public ReportTextFixture {
protected:
    TempFolder folder;
};

TEST_F(TopologyTextPagesTest, NoticeLineContinuesOnTheNextLine) {
    // Two HUBs over 40 h in steps of 1 h: 40 intervals with a row for each HUB give the 80 rows
    // counted below.
    recordRun(2, 40.0, 1.0);
    setSeries(&IntervalRecord::providerPower, 0, std::vector<double>(40, 1.0));
    const std::string text = powerReportText(PowerReportKind::Topology);
    const PdfPageList pages = textPages(PowerReportKind::Topology, text);
    // 80 table rows of 20 pt do not fit on three pages.
    ASSERT_EQ(pages.size(), 4u);
    const std::string extracted = writtenText(pages, folder.file("topology.pdf"));
    // The notice is longer than 137 characters and breaks before "silently". Its two parts are
    // looked for separately, as each is a line of its own in the extracted text.
    EXPECT_TRUE(showsLineComplete(extracted,
                                  "NOTICE: Nonzero residual may include unused generation, local "
                                  "conversion losses or dispatch-model accounting differences; it "
                                  "is NOT"))
        << extracted;
    EXPECT_TRUE(showsLineComplete(extracted, "silently forced to zero."));
}

} // namespace
