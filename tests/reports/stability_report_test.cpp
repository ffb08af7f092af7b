/*
 * Runs small networks, requests their stability report through ezuStabilityReport(), and checks
 * the returned text, the files left in the workspace and the words inside the PDF. The writer is
 * installed as a hook before each fixture test, so a request travels from the engine entry through
 * the hook to writeStabilityReport. Run settings, recorded intervals and quiet mode are globals,
 * and a run has to complete before a report can hold numbers. PDF pages are read back as text
 * through command-line tools and matched line by line in order. The choice of file names is also
 * checked on its own, in a plain temporary folder.
 */
#include "reports/stability_report.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/run_status.h"
#include "engine/simulation_run.h"
#include "engine/stability_report_hook.h"
#include "reports/report_files.h"
#include "support/network_builder.h"
#include "support/pdf_tools.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reports of runs in a fresh workspace, through the engine entry as the program calls it.
class StabilityReportTest : public RunFixture {
protected:
    // The base fixture is set up first. Installing the writer for every test means that a test
    // which installs a null writer cannot affect the one after it.
    void SetUp() override {
        RunFixture::SetUp();
        installStabilityReportWriter(writeStabilityReport);
    }

    // The same place that the messages give relative to the workspace as Results/Stability.
    fs::path reportFolder() const { return folder.path() / "Results" / "Stability"; }

    // The error code overload yields an end iterator for a folder that does not exist, so a
    // missing folder gives an empty list instead of an exception.
    std::vector<std::string> reportNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(reportFolder(), ec)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified. After sorting, the plain name comes first, because '.'
        // sorts before '_': Stability_Report.pdf, then Stability_Report_ with its stamp.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The default network for 2 h: four equal intervals (it starves at 2.5 h).
    static void runDefaultNetwork() {
        // The duration is read by the run, so it has to be set before ezuRun. The assertion below
        // leaves only this helper when it fails; the calling test goes on.
        g_duration = 2.0;
        ezuRun({});
        ASSERT_TRUE(ezuResultsAvailable());
    }

    // The pages of a report (form feeds split them), after qpdf accepted it.
    std::vector<std::string> reportPages(const std::string& name, int expectedPages) const {
        const fs::path file = reportFolder() / name;
        const CommandResult check = runPdfTool("qpdf --check", file);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const CommandResult info = runPdfTool("pdfinfo", file);
        // The blanks reproduce the column layout of pdfinfo, and the closing newline keeps an
        // expected 4 from matching a count such as 4x.
        EXPECT_NE(info.output.find("Pages:           " + std::to_string(expectedPages) + "\n"),
                  std::string::npos)
            << info.output;
        const CommandResult text = pdfText(file);
        EXPECT_EQ(text.exitCode, 0);
        std::vector<std::string> pages;
        std::size_t from = 0;
        // Each form feed closes a page, so four of them give four strings. Text after the last
        // form feed is not returned.
        for (std::size_t cut = text.output.find('\f'); cut != std::string::npos;
             cut = text.output.find('\f', from)) {
            pages.push_back(text.output.substr(from, cut - from));
            from = cut + 1;
        }
        return pages;
    }
};

// Blanks collapsed, so that table rows read as cells separated by one blank.
std::string squeezed(const std::string& text) {
    std::string result;
    for (const char c : text) {
        // A blank is dropped at the start of the text, after another blank and after a newline, so
        // "  GSF(t)   0.774" becomes "GSF(t) 0.774". Newlines stay, because expectLines uses them
        // to find the end of a line.
        if (c == ' ' && (result.empty() || result.back() == ' ' || result.back() == '\n')) {
            continue;
        }
        result += c;
    }
    return result;
}

// Looks for each line after the end of the one before, so the order counts but other lines may
// stand in between. The match must reach the end of a line, though it may begin inside one. The
// first line not found ends the check.
void expectLines(const std::string& page, const std::vector<std::string>& lines) {
    const std::string text = squeezed(page);
    std::size_t from = 0;
    for (const std::string& line : lines) {
        const std::size_t at = text.find(line + "\n", from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        from = at + line.size();
    }
}

// Shared by the normal and the quiet test. It ends after its own line break; whatever the entry
// adds behind it is spelled out in each test.
const std::string kDefaultSummary =
    "STABILITY REPORT v2.6.01_demo\r\n"
    "PDF: Results/Stability/Stability_Report.pdf\r\n"
    "GSF mean 0.77374 | minimum 0.77374 | unstable-time 0.00%\r\n"
    "Detailed statistics, conditional confidence intervals, conclusions and GSF graph are in the "
    "PDF.\r\n";

// Per interval: HUB1's 20 kW surplus and 15.714 kW of its battery cross the line to cover
// HUB2's 35 kW deficit at 98 %, so TLSF 1->2 = 1 / (35.714 / 50 + 1) = 7/12 and nothing flows
// back (1); no Sinker (SSF 1); PSF = (175 offered + 45 battery) / (220 + 210 demand) = 22/43;
// GSF = (22/43 + 1 + 7/12 + 1) / 4 = 0.77374.
TEST_F(StabilityReportTest, DefaultNetworkReportMatchesHandWorkedValues) {
    runDefaultNetwork();
    // A blank line separates the summary from the notice that names the saved file.
    EXPECT_EQ(ezuStabilityReport(),
              kDefaultSummary +
                  "\nStability PDF saved to Results/Stability/Stability_Report.pdf\n");
    EXPECT_EQ(reportNames(), std::vector<std::string>{"Stability_Report.pdf"});

    const std::vector<std::string> pages = reportPages("Stability_Report.pdf", 4);
    // The pages are indexed below, so a short list has to stop the test here.
    ASSERT_EQ(pages.size(), 4u);
    // The cover is pages[0], hence this page calls itself Page 1 in its heading but Page 2 / 4 in
    // its footer. The margins expected on the next page are the minimum less 0.75: 0.7737 - 0.75 =
    // 0.0237 for GSF, 7/12 - 0.75 = -0.1667 for TLSF 1->2 and 22/43 - 0.75 = -0.2384 for PSF. PSF
    // also has the largest deficit, 1 - 22/43 = 0.48837, against 5/12 for TLSF 1->2.
    expectLines(pages[1],
                {"ORVALENDRIX VELQUORAN v2.6.01 / STATISTICAL STABILITY REPORT",
                 "Stability_Report.pdf | Page 1 | Scenario: Current configuration",
                 "Horizon 2.000 h | Samples 4 | dt 0.5000 h | Inter-HUB lines 1",
                 "These indicators are operational diagnostics, NOT physical frequency/voltage "
                 "stability.",
                 "A. FACTOR STATISTICS / ONE ROW PER DIRECTIONAL FACTOR",
                 "Factor Time mean Sample SD Min Max Median P05 P95",
                 "GSF(t) 0.774 0.000 0.774 0.774 0.774 0.774 0.774",
                 "SSF(t) 1.000 0.000 1.000 1.000 1.000 1.000 1.000",
                 "TLSF HUB1 to HUB2 0.583 0.000 0.583 0.583 0.583 0.583 0.583",
                 "TLSF HUB2 to HUB1 1.000 0.000 1.000 1.000 1.000 1.000 1.000",
                 "PSF(t) 0.512 0.000 0.512 0.512 0.512 0.512 0.512",
                 "B. DIAGNOSTIC REGION OCCUPANCY (PERCENT OF VALID INTERVAL TIME)",
                 "Factor Stable Critical Unstable", "GSF(t) 100.00% 0.00% 0.00%",
                 "SSF(t) 100.00% 0.00% 0.00%", "TLSF HUB1 to HUB2 0.00% 0.00% 100.00%",
                 "TLSF HUB2 to HUB1 100.00% 0.00% 0.00%", "PSF(t) 0.00% 0.00% 100.00%",
                 "C. CONDITIONAL 95% INTERVALS (NOT PREDICTIVE PROBABILITIES)",
                 "Factor 95% CI: mean 95% CI: unstable-time",
                 // Wilson over 4 samples: centre and half-width z^2/8 / (1 + z^2/4) = 0.2449.
                 "GSF(t) [0.774, 0.774] [0.0%, 49.0%]", "SSF(t) [1.000, 1.000] [0.0%, 49.0%]",
                 "TLSF HUB1 to HUB2 [0.583, 0.583] [51.0%, 100.0%]",
                 "TLSF HUB2 to HUB1 [1.000, 1.000] [0.0%, 49.0%]",
                 "PSF(t) [0.512, 0.512] [51.0%, 100.0%]", "Page 2 / 4"});
    // Section D always opens a page; the always-1.0 SSF keeps its full margin.
    expectLines(pages[2],
                {"Stability_Report.pdf | Page 2 | Scenario: Current configuration",
                 "D. PERSISTENCE, VARIABILITY AND STABILITY MARGINS",
                 "Durations are interval count x dt; last partial interval approximated.",
                 "Factor Min margin Mean |dF| Cross Nonstable h Unstable h Events",
                 "GSF(t) 0.0237 0.00000 0 0.00 0.00 0",
                 "SSF(t) 0.2500 0.00000 0 0.00 0.00 0",
                 "TLSF HUB1 to HUB2 -0.1667 0.00000 0 2.00 2.00 1",
                 "TLSF HUB2 to HUB1 0.2500 0.00000 0 0.00 0.00 0",
                 "PSF(t) -0.2384 0.00000 0 2.00 2.00 1",
                 "E. GSF DECOMPOSITION AND AUTOMATIC CONCLUSIONS",
                 "Exact identity: 1-GSF = mean(1-F_i) across SSF, PSF and directional TLSFs.",
                 "Largest mean contribution to GSF deficit: PSF(t) [dimensionless]",
                 "Mean component deficit: 0.48837 (unweighted arithmetic GSF convention).",
                 "Component warning: UNSTABLE threshold observed in >=1 component",
                 "GSF observed stable 100.00%, critical 0.00%, unstable 0.00% of sampled "
                 "intervals.",
                 "GSF minimum 0.7737 at 0.000 h; mean 0.7737; SD 0.0000.",
                 "No future failure probability is inferred from this deterministic trajectory.",
                 "A future Robustness module may assess uncertainty across multiple scenarios.",
                 "F. INTERPRETATION AND LIMITATIONS",
                 "For detailed component plots use Tools > Stability > Graphs.",
                 "Page 3 / 4"});
    expectLines(pages[3], {"ORVALENDRIX VELQUORAN / GSF TIME SERIES",
                           "General Stability Factor | Observed horizon 2.000 h",
                           "GSF(t) with exact operational boundaries", "Page 4 / 4"});
    // The graph page carries its own heading, not the one of the statistics pages.
    EXPECT_EQ(pages[3].find("STATISTICAL STABILITY REPORT"), std::string::npos);

    // Drawing operators do not show up in extracted text, so they are searched in the raw file,
    // which works only while the page content is stored uncompressed. Each string strokes one
    // horizontal line from x 75 to x 551.
    const std::string bytes = readFileBytes(reportFolder() / "Stability_Report.pdf");
    EXPECT_NE(bytes.find("75.000 267.045 m 551.000 267.045 l S\n"), std::string::npos);
    EXPECT_NE(bytes.find("75.000 246.818 m 551.000 246.818 l S\n"), std::string::npos);
}

TEST_F(StabilityReportTest, LaterReportsNeverReplaceEarlierOnes) {
    runDefaultNetwork();
    // Set after the run, since only the scenario label depends on it: the report shows the file
    // name without its folder.
    g_projectPath = "/plans/north grid.orx";
    for (int i = 0; i < 3; ++i) {
        ezuStabilityReport();
    }
    const std::vector<std::string> names = reportNames();
    // Three requests must leave three files; an overwritten report would make the list shorter.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Stability_Report.pdf");
    for (const std::string& name : {names[1], names[2]}) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        ASSERT_EQ(name.rfind("Stability_Report_", 0), 0u) << name;
        const std::vector<std::string> pages = reportPages(name, 4);
        ASSERT_FALSE(pages.empty());
        // The heading inside a stamped file still shows the plain name, so it does not identify
        // the file on disk.
        expectLines(pages[1], {"Stability_Report.pdf | Page 1 | Scenario: north grid.orx"});
    }
}

TEST(ReportPathKeepingEarlierTest, StampThenCounter) {
    TempFolder folder;
    // The function only proposes a path and creates nothing. The test therefore writes each file
    // itself, so that the next call finds the name taken.
    EXPECT_EQ(reportPathKeepingEarlier(folder.path(), "Report"), folder.path() / "Report.pdf");
    std::ofstream(folder.path() / "Report.pdf") << "first";
    // Within one second the stamped name is taken by the second report; retry when the
    // clock moves on in between.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Taken before both calls and compared again after them. An unchanged stamp means that
        // both names were built from it and can be predicted.
        const std::string stamp = localTimeStamp(false);
        const fs::path second = reportPathKeepingEarlier(folder.path(), "Report");
        std::ofstream(second) << "second";
        const fs::path third = reportPathKeepingEarlier(folder.path(), "Report");
        if (localTimeStamp(false) != stamp) {
            // The second file may already carry the new stamp. Left in place, it would take that
            // name in the next attempt, which would then get the _2 form where the plain stamp is
            // expected.
            fs::remove(second);
            continue;
        }
        EXPECT_EQ(second, folder.path() / ("Report_" + stamp + ".pdf"));
        EXPECT_EQ(third, folder.path() / ("Report_" + stamp + "_2.pdf"));
        return;
    }
    // Reached only when the stamp changed during all five attempts.
    FAIL() << "the clock never stood still for a moment";
}

TEST_F(StabilityReportTest, QuietModeKeepsTheSummaryOnly) {
    runDefaultNetwork();
    g_quietMode = true;
    // Quiet mode drops the notice about the saved file but keeps the line break after the summary,
    // and the PDF is still written.
    EXPECT_EQ(ezuStabilityReport(), kDefaultSummary + "\n");
    EXPECT_EQ(reportNames().size(), 1u);
}

TEST_F(StabilityReportTest, WithoutResultsNothingIsWritten) {
    // The entry returns the message with a line break, while the direct call below delivers it as
    // a notice without one.
    EXPECT_EQ(ezuStabilityReport(), "Run a completed simulation first.\n");
    // The request is refused before even the parent folder is created.
    EXPECT_FALSE(fs::exists(folder.path() / "Results"));
    // Without a sink the message reaches the user directly.
    writeStabilityReport();
    EXPECT_EQ(notices, std::vector<std::string>{"Run a completed simulation first."});
}

TEST_F(StabilityReportTest, UnwritableFolderReportsTheFailureOnly) {
    runDefaultNetwork();
    // A regular file now stands where the parent folder belongs, so Stability cannot be created
    // below it. Unlike removed permissions, this also stops a privileged user.
    fs::remove_all(folder.path() / "Results");
    std::ofstream(folder.path() / "Results") << "a file";
    EXPECT_EQ(ezuStabilityReport(),
              "Unable to save Stability PDF: Results/Stability/Stability_Report.pdf\n");
    g_quietMode = true;
    // The failure message counts as a notice too, so quiet mode leaves nothing, not even the
    // summary.
    EXPECT_EQ(ezuStabilityReport(), "");
}

TEST_F(StabilityReportTest, UndefinedNumbersReadNotAvailable) {
    runDefaultNetwork();
    // A direction without capacity has no factor in any interval.
    for (IntervalRecord& interval : g_intervals) {
        interval.limitBA[0] = 0.0;
    }
    ezuStabilityReport();
    const std::vector<std::string> pages = reportPages("Stability_Report.pdf", 4);
    ASSERT_EQ(pages.size(), 4u);
    // The newline that expectLines appends tells the row with seven N/A cells from the one with
    // three. The interval for unstable time remains defined: 0 unstable of 4 samples gives 0.2449
    // + 0.2449 = 49.0 % as its upper end.
    expectLines(pages[1],
                {"TLSF HUB2 to HUB1 N/A N/A N/A N/A N/A N/A N/A", "TLSF HUB2 to HUB1 N/A N/A N/A",
                 "TLSF HUB2 to HUB1 [N/A, N/A] [0.0%, 49.0%]"});
    // Margin and mean change are undefined here, whereas crossings, hours and events are counts
    // and stay at zero.
    expectLines(pages[2], {"TLSF HUB2 to HUB1 N/A N/A 0 0.00 0.00 0"});
}

TEST_F(StabilityReportTest, WithoutAnInstalledWriterTheRequestSaysSo) {
    runDefaultNetwork();
    // A null writer clears the hook. The entry then answers with a message of its own, although
    // results are available.
    installStabilityReportWriter(nullptr);
    EXPECT_EQ(ezuStabilityReport(), "The stability report is not available in this program.\n");
    EXPECT_FALSE(fs::exists(reportFolder()));
}

// Twenty balanced HUBs in a ring: 43 factors, so every table continues over two pages.
TEST_F(StabilityReportTest, LongTablesContinueWithEveryRow) {
    constexpr int kHubs = 20;
    installEmptyHubs(kHubs);
    for (int h = 0; h < kHubs; ++h) {
        const std::string n = std::to_string(h + 1);
        // Supply and demand are 10 kW in every HUB, so each can cover its own demand.
        g_hubs[h].providers.push_back(resource("P" + n, 10.0));
        g_hubs[h].consumers.push_back(resource("C" + n, 10.0));
        // The modulo closes the ring with a line from HUB20 back to HUB1. Twenty lines give 40
        // directional factors, and GSF, SSF and PSF make 43.
        addLine(h, (h + 1) % kHubs, 20.0, 0.98, 5.0);
    }
    g_duration = 2.0;
    g_timeStep = 1.0;
    ezuRun({});
    ASSERT_TRUE(ezuResultsAvailable());
    ezuStabilityReport();

    // The cover, page 1 (notes), A over 2 pages, B 2, C 2, the page of D's heading, D 2 with
    // E and F after its rest, the GSF page.
    const std::vector<std::string> pages = reportPages("Stability_Report.pdf", 12);
    ASSERT_EQ(pages.size(), 12u);
    // Zero-based indexes of the page on which each of the tables A to D starts. D starts at 9, not
    // 8, because its heading page holds no rows.
    for (const int first : {2, 4, 6, 9}) {
        EXPECT_NE(pages[first].find("TLSF HUB1 to HUB2"), std::string::npos) << first;
        EXPECT_EQ(pages[first].find("PSF(t)"), std::string::npos) << first;
        // The continuation repeats the header row before its rows.
        const std::string rest = squeezed(pages[first + 1]);
        // The leading newline finds the header row only at the start of a line.
        const std::size_t header = rest.find("\nFactor ");
        EXPECT_LT(header, rest.find("TLSF HUB20 to HUB19 ")) << first;
        EXPECT_LT(rest.find("TLSF HUB20 to HUB19 "), rest.find("PSF(t) ")) << first;
    }
    std::string all;
    for (const std::string& page : pages) {
        all += page;
    }
    // Each direction must appear once in each of the four tables, so a row lost or repeated at a
    // page break changes the count. The blank that ends the label matters: without it, "TLSF HUB20
    // to HUB1" would also match the row of HUB20 to HUB19.
    for (int h = 0; h < kHubs; ++h) {
        const int next = (h + 1) % kHubs;
        for (const std::string& label :
             {"TLSF HUB" + std::to_string(h + 1) + " to HUB" + std::to_string(next + 1) + " ",
              "TLSF HUB" + std::to_string(next + 1) + " to HUB" + std::to_string(h + 1) + " "}) {
            std::size_t count = 0;
            for (std::size_t at = all.find(label); at != std::string::npos;
                 at = all.find(label, at + 1)) {
                ++count;
            }
            EXPECT_EQ(count, 4u) << label;
        }
    }
}

} // namespace
