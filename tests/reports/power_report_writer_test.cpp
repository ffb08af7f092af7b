#include "reports/power_report_writer.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "reports/entity_directory_pages.h"
#include "reports/entity_name_annotation.h"
#include "reports/report_files.h"
#include "reports/report_mode_guards.h"
#include "reports/stability_report.h"
#include "support/network_builder.h"
#include "support/pdf_page_geometry.h"
#include "support/pdf_tools.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFramePrefix =
    "1 1 1 rg 0 0 595 842 re f\n0 0 0 rg\nq\n0.96 0 0 0.96 12 20 cm\n";

// The content of every page after the cover, without the frame the document writer adds.
std::vector<std::string> contentPages(const fs::path& file) {
    const std::string bytes = readFileBytes(file);
    std::vector<std::string> pages;
    for (std::size_t at = bytes.find(kFramePrefix); at != std::string::npos;
         at = bytes.find(kFramePrefix, at + 1)) {
        const std::size_t start = at + kFramePrefix.size();
        const std::size_t end = bytes.find("\nQ\n0.00 0.55 0.65 RG", start);
        pages.push_back(bytes.substr(start, end - start));
    }
    return pages;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

int pdfPageCount(const fs::path& file) {
    const CommandResult info = runPdfTool("pdfinfo", file);
    const std::size_t at = info.output.find("Pages:");
    if (at == std::string::npos) {
        return -1;
    }
    const std::size_t digits = info.output.find_first_of("0123456789", at);
    return digits == std::string::npos ? -1 : std::stoi(info.output.substr(digits));
}

const fs::path kReports = fs::path("Results") / "Power" / "Reports";

std::vector<std::string> reportFiles() {
    return folderEntries(kReports);
}

class PowerReportWriterTest : public RunFixture {
protected:
    // The default network (two HUBs, a Provider, a Consumer and a battery each, one line, no
    // Sinkers, External Providers disabled) run for 2 h: four intervals of 0.5 h.
    void runDefaultNetwork() {
        g_duration = 2.0;
        ezuRun({});
        ASSERT_TRUE(g_resultsValid);
        ASSERT_EQ(g_intervals.size(), 4u);
    }

    // One HUB with a Provider P1 and a Consumer C1, run for 2 h in hours.
    void runOneConsumer() {
        installEmptyHubs(1);
        g_hubs[0].providers.push_back(resource("P1", 10.0));
        g_hubs[0].consumers.push_back(resource("C1", 10.0));
        g_duration = 2.0;
        g_timeStep = 1.0;
        ezuRun({});
        ASSERT_TRUE(g_resultsValid);
    }
};

TEST_F(PowerReportWriterTest, KindsWithEntitiesFollowTheConfiguration) {
    for (unsigned int kind : {0u, 1u, 2u, 3u, 5u, 6u}) {
        EXPECT_TRUE(powerReportKindHasEntities(kind)) << kind;
    }
    // Every HUB has an External Provider, but none is enabled.
    EXPECT_FALSE(powerReportKindHasEntities(4));
    EXPECT_FALSE(powerReportKindHasEntities(7));
    EXPECT_FALSE(powerReportKindHasEntities(8));
    g_externalProviders[1].enabled = true;
    g_hubs[1].sinkers.push_back(resource("S1", 5.0));
    g_lines.clear();
    g_hubs[0].providers.clear();
    g_hubs[1].providers.clear();
    EXPECT_TRUE(powerReportKindHasEntities(4));
    EXPECT_TRUE(powerReportKindHasEntities(7));
    EXPECT_FALSE(powerReportKindHasEntities(5));
    EXPECT_FALSE(powerReportKindHasEntities(1));
    EXPECT_TRUE(powerReportKindHasEntities(0));
    EXPECT_TRUE(powerReportKindHasEntities(6));
}

TEST_F(PowerReportWriterTest, NothingWithoutResultsOrForAnUnknownKind) {
    EXPECT_FALSE(runPowerReport(0, true));
    EXPECT_FALSE(writePowerReportPdf(PowerReportKind::Hubs));
    EXPECT_FALSE(fs::exists("Results")) << "no folder without results";
    runDefaultNetwork();
    EXPECT_FALSE(runPowerReport(8, false));
    EXPECT_TRUE(reportFiles().empty());
}

// Pages per report: cover, text pages, charts pages (two charts each), one directory page. The
// text pages follow from the layout rules (heading 24 pt, body line 12 pt, empty line 7 pt,
// ruled rows by their wrapped height, a new page below y 42) applied to each text.
// Charts: Hubs 2 HUB balances, Providers 2 traces and Transmission Lines 1 line with two charts
// each; Consumers 2 with five; B_Storage 2 with five (they have states of charge); Topology 30
// power columns (nine per HUB, one line, eleven for the network) with two.
TEST_F(PowerReportWriterTest, DefaultNetworkReportsHoldTextChartsAndDirectory) {
    runDefaultNetwork();
    struct Expected {
        unsigned int kind;
        const char* file;
        int textPages;
        int chartsPages;
        const char* chartHeading;
        const char* directoryEntry;
    };
    const std::vector<Expected> expected = {
        {0, "Hubs_power.pdf", 2, 2, "Time-dependent power | HUB1", "HUB2 / HUB2_Bat1"},
        {1, "Providers_power.pdf", 2, 2, "Cumulative energy | HUB2_Prov1", "HUB1 / HUB1_Prov1"},
        {2, "Consumers_power.pdf", 1, 5, "Connection loss | HUB1_Cons1", "HUB2 / HUB2_Cons1"},
        {3, "BStorage_power.pdf", 1, 5, "Battery state of charge | HUB2_Bat1", "HUB1 / HUB1_Bat1"},
        {5, "TransmissionLines_power.pdf", 1, 1, "Time-dependent power | Line 1",
         "Transmission line / HUB1 - HUB2"},
        {6, "Topology_power.pdf", 2, 30, "Cumulative energy | NETWORK", "HUB1 / HUB1_Cons1"},
    };
    for (const Expected& report : expected) {
        SCOPED_TRACE(report.file);
        ASSERT_TRUE(runPowerReport(report.kind, true));
        const fs::path file = kReports / report.file;
        const CommandResult check = runPdfTool("qpdf --check", file);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_EQ(pdfPageCount(file), 1 + report.textPages + report.chartsPages + 1);
        const std::vector<std::string> pages = contentPages(file);
        ASSERT_EQ(pages.size(),
                  static_cast<std::size_t>(report.textPages + report.chartsPages + 1));
        for (int i = 0; i < report.textPages; ++i) {
            EXPECT_TRUE(pages[i].starts_with("0 0 0 rg\nBT /F1 13.000 Tf 36.000 809.000 Td "
                                             "(ORVALENDRIX VELQUORAN  /  POWER REPORT) Tj ET\n"));
            EXPECT_NE(pages[i].find(std::string("(Report: ") + report.file +
                                    "   |   App v2.6.01 / report sp"),
                      std::string::npos);
        }
        for (int i = 0; i < report.chartsPages; ++i) {
            const std::string& page = pages[report.textPages + i];
            EXPECT_NE(page.find("(ORVALENDRIX VELQUORAN  /  POWER ANALYSIS)"), std::string::npos);
            EXPECT_NE(page.find("   |   Charts page " + std::to_string(i + 1) + ") Tj"),
                      std::string::npos);
            EXPECT_NE(page.find("BT /F1 7.000 Tf 36.000 24.000 Td (Recorded simulation traces; "
                                "native heuristic dispatch \\(not validated LP optimization\\).)"),
                      std::string::npos);
        }
        EXPECT_NE(pages.back().find(std::string("Td (") + report.file +
                                    " | Application v2.6.01 | Directory page 1) Tj"),
                  std::string::npos);
        // pdftotext shows the chart headings' double blanks as one.
        const std::string text = pdfText(file).output;
        for (const char* expectedText : {"POWER REPORT", "POWER ANALYSIS", "ENTITY DIRECTORY",
                                         report.chartHeading, report.directoryEntry}) {
            EXPECT_NE(text.find(expectedText), std::string::npos) << expectedText;
        }
    }
    EXPECT_EQ(reportFiles().size(), expected.size());
    EXPECT_FALSE(g_quietMode);
    EXPECT_FALSE(g_powerReportBatchMode);
    EXPECT_FALSE(g_plainEntityLabels);
}

// FNV-1a over the file's bytes: a fingerprint for comparing whole documents.
std::uint64_t fingerprint(const fs::path& file) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : readFileBytes(file)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

struct ReportBytes {
    const char* file;
    std::size_t size;
    std::uint64_t fingerprint;
};

// Writes every kind of report and compares each file's size and fingerprint.
void expectReportBytes(const ReportBytes (&expected)[kPowerReportKindCount]) {
    g_reportOptions.power = 15;
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        SCOPED_TRACE(expected[kind].file);
        ASSERT_TRUE(runPowerReport(kind, true));
        const fs::path file = kReports / expected[kind].file;
        EXPECT_EQ(fs::file_size(file), expected[kind].size);
        EXPECT_EQ(fingerprint(file), expected[kind].fingerprint);
    }
}

TEST_F(PowerReportWriterTest, DefaultNetworkReportsKeepTheirBytes) {
    // Every byte of the eight documents: number texts, table cells, charts and the document's
    // assembly may be made faster, never different.
    runDefaultNetwork();
    const ReportBytes expected[kPowerReportKindCount] = {
        {"Hubs_power.pdf", 18413, 0x1fde0cea81edefa7ULL},
        {"Providers_power.pdf", 23707, 0xe7e726e7f7a7232bULL},
        {"Consumers_power.pdf", 31821, 0x3b7dcf98bdd06ea6ULL},
        {"BStorage_power.pdf", 32123, 0xeb719bc34ea45207ULL},
        {"ExternalProviders_power.pdf", 10494, 0xee85bf8a48bb5450ULL},
        {"TransmissionLines_power.pdf", 12027, 0x2d2edc21264e9594ULL},
        {"Topology_power.pdf", 144692, 0x37313c2190ad105eULL},
        {"Sinkers_power.pdf", 9104, 0xd5b6ba1ff4df50a7ULL}, // "model's": in WinAnsiEncoding
    };
    expectReportBytes(expected);
}

// A run long enough that the writer lays the longer texts out in several stretches side by
// side, and the charts of each record on their own: the documents are the same, byte for byte,
// as when every page was laid out after the one before.
TEST_F(PowerReportWriterTest, LongRunReportsKeepTheirBytesWhenLaidOutSideBySide) {
    // The default network, with External Providers that keep HUB2 supplied once its battery
    // is empty, and a Sinker.
    for (ExternalProviderRecord& external : g_externalProviders) {
        external.enabled = true;
        external.pmax = 200.0;
        external.lineCapacity = 200.0;
        external.tariff = 0.3;
    }
    g_hubs[0].sinkers.push_back(resource("S1", 50.0, 0.95));
    g_duration = 4000.0;
    const std::string log = ezuRun({});
    ASSERT_TRUE(g_resultsValid) << log;
    ASSERT_EQ(g_intervals.size(), 8000u);
    const ReportBytes expected[kPowerReportKindCount] = {
        {"Hubs_power.pdf", 856791, 0x3ec6edc1edee949dULL},
        {"Providers_power.pdf", 861718, 0xcf1e9c161e89f27cULL},
        {"Consumers_power.pdf", 2284315, 0x9f7670d942579713ULL},
        {"BStorage_power.pdf", 1653933, 0x7bf866555d39125eULL},
        {"ExternalProviders_power.pdf", 9116495, 0xdcc9f79e93aa97dULL},
        {"TransmissionLines_power.pdf", 430628, 0x9b82a84b283ebe82ULL},
        {"Topology_power.pdf", 33053872, 0xa020f3680fc0ecf6ULL},
        {"Sinkers_power.pdf", 6197653, 0xc73110ab1f6893a1ULL},
    };
    expectReportBytes(expected);
}

// A ruled table row ends 4 pt above the baseline that follows it: the line written next must
// not be struck through by the row's lower border, in any report.
TEST_F(PowerReportWriterTest, NoTextIsStruckThroughByATableRule) {
    runDefaultNetwork();
    writeStabilityReport();
    std::vector<fs::path> files = {fs::path("Results") / "Stability" / "Stability_Report.pdf"};
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        ASSERT_TRUE(runPowerReport(kind, true));
        files.push_back(kReports / powerReportFileName(static_cast<PowerReportKind>(kind)));
    }
    for (const fs::path& file : files) {
        const std::vector<std::string> pages = contentPages(file);
        ASSERT_FALSE(pages.empty()) << file;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (const std::string& text : textsStruckByRules(pages[p])) {
                ADD_FAILURE() << file.filename() << " page " << p + 2 << ": " << text;
            }
        }
    }
}

// Identifiers and descriptions are UTF-8: what WinAnsiEncoding holds reads back as typed, an
// apostrophe as an apostrophe, anything else as one "?" per character.
TEST_F(PowerReportWriterTest, NamesBeyondAsciiReadBackAsTyped) {
    g_hubs[0].providers[0].id = "P_M\xC3\xBCller";
    g_hubs[0].providers[0].description = "M\xC3\xBCller's array, Stra\xC3\x9F"
                                         "e, 5 \xE2\x82\xAC";
    g_hubs[1].providers[0].description = "\xE6\x97\xA5\xE6\x9C\xAC roof";
    runDefaultNetwork();
    ASSERT_TRUE(runPowerReport(1, true));
    const fs::path file = kReports / "Providers_power.pdf";
    const CommandResult check = runPdfTool("qpdf --check", file);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const CommandResult text = pdfText(file);
    for (const char* expected : {"HUB1 / P_M\xC3\xBCller",
                                 "M\xC3\xBCller's array, Stra\xC3\x9F"
                                 "e, 5 \xE2\x82\xAC",
                                 "?? roof", "P_M\xC3\xBCller (HUB1)"}) {
        EXPECT_NE(text.output.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(text.output.find("M??ller"), std::string::npos);
}

// Runs `write` twice within one local second (trying again when a second ends in between, after
// removing what the attempt wrote) and returns that second's stamp.
std::string twiceInOneSecond(const std::function<void()>& write, const fs::path& folder) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::vector<std::string> before = folderEntries(folder);
        const std::string stamp = localTimeStamp(false);
        write();
        write();
        if (localTimeStamp(false) == stamp) {
            return stamp;
        }
        for (const std::string& name : folderEntries(folder)) {
            if (std::find(before.begin(), before.end(), name) == before.end()) {
                fs::remove(folder / name);
            }
        }
    }
    ADD_FAILURE() << "no two reports within one second";
    return {};
}

TEST_F(PowerReportWriterTest, ExistingReportStaysAndTheNewOneIsStampedWithACounter) {
    runDefaultNetwork();
    ASSERT_TRUE(runPowerReport(1, false));
    const std::string first = readFileBytes(kReports / "Providers_power.pdf");
    const std::string stamp =
        twiceInOneSecond([] { ASSERT_TRUE(runPowerReport(1, false)); }, kReports);
    EXPECT_EQ(reportFiles(),
              (std::vector<std::string>{"Providers_power.pdf", "Providers_power_" + stamp + ".pdf",
                                        "Providers_power_" + stamp + "_2.pdf"}));
    EXPECT_EQ(readFileBytes(kReports / "Providers_power.pdf"), first);
    // The same report under another name: the cover names the file.
    std::string stamped = readFileBytes(kReports / ("Providers_power_" + stamp + ".pdf"));
    EXPECT_NE(stamped.find("(Providers_power_" + stamp + ".pdf) Tj"), std::string::npos);
}

TEST_F(PowerReportWriterTest, MaskZeroLeavesOneTextPageWithItsHeader) {
    runDefaultNetwork();
    g_reportOptions.power = 0;
    ASSERT_TRUE(runPowerReport(0, true));
    const std::vector<std::string> pages = contentPages(kReports / "Hubs_power.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0],
              "0 0 0 rg\n"
              "BT /F1 13.000 Tf 36.000 809.000 Td (ORVALENDRIX VELQUORAN  /  POWER REPORT) Tj ET\n"
              "BT /F1 9.000 Tf 36.000 790.000 Td (Report: Hubs_power.pdf   |   App v2.6.01 / "
              "report sp"
              "ec v1.20   |   Page 1) Tj ET\n");
    // Bit 2 (detailed interval tables) adds nothing.
    g_reportOptions.power = 2;
    ASSERT_TRUE(runPowerReport(0, true));
    EXPECT_EQ(reportFiles().size(), 2u);
    EXPECT_EQ(pdfPageCount(kReports / reportFiles()[1]), 2);
}

TEST_F(PowerReportWriterTest, OneConsumerGivesThreeChartsPagesTheLastWithOneChart) {
    runOneConsumer();
    g_reportOptions.power = 4;
    ASSERT_TRUE(runPowerReport(2, true));
    const std::vector<std::string> pages = contentPages(kReports / "Consumers_power.pdf");
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(count(pages[0], " Tj ET\n"), 2u) << "the text page holds its header only";
    const char* const headings[] = {"Requested terminal power", "Served terminal power",
                                    "Connection loss", "Cumulative requested energy",
                                    "Cumulative served energy"};
    for (int chart = 0; chart < 5; ++chart) {
        const std::string& page = pages[1 + chart / 2];
        const std::string y = chart % 2 == 0 ? "772.000" : "406.000";
        EXPECT_NE(page.find("BT /F1 10.000 Tf 36.000 " + y + " Td (" + headings[chart] +
                            "  |  C1) Tj ET\n"),
                  std::string::npos)
            << headings[chart];
    }
    EXPECT_EQ(pages[3].find("406.000 Td"), std::string::npos);
    EXPECT_TRUE(pages[3].ends_with("(Recorded simulation traces; native heuristic dispatch \\(not "
                                   "validated LP optimization\\).) Tj ET\n"));
}

TEST_F(PowerReportWriterTest, BatteryWithoutStatesOfChargeGetsTwoCharts) {
    runDefaultNetwork();
    for (EntityTrace& trace : g_entityTraces) {
        if (trace.name == "HUB2_Bat1") {
            trace.soc.clear();
        }
    }
    g_reportOptions.power = 4;
    ASSERT_TRUE(runPowerReport(3, true));
    const std::vector<std::string> pages = contentPages(kReports / "BStorage_power.pdf");
    // HUB1_Bat1 five charts, HUB2_Bat1 two: four charts pages, the last with one chart.
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_NE(pages[2].find("406.000 Td (Cumulative charge energy  |  HUB1_Bat1)"),
              std::string::npos);
    EXPECT_NE(pages[3].find("406.000 Td (Time-dependent power  |  HUB2_Bat1)"), std::string::npos);
    EXPECT_NE(pages[4].find("772.000 Td (Cumulative energy  |  HUB2_Bat1)"), std::string::npos);
    EXPECT_EQ(count(pages[3] + pages[4], "Battery state of charge"), 0u);
}

TEST_F(PowerReportWriterTest, FailedSaveIsQuietInBatchModeAndReportedOutsideIt) {
    runDefaultNetwork();
    writeTextFile("Results/Power", "a file where the folder belongs");
    g_quietMode = true;
    EXPECT_FALSE(runPowerReport(0, false));
    EXPECT_TRUE(g_quietMode) << "quiet mode as it was";
    EXPECT_FALSE(g_powerReportBatchMode);
    EXPECT_TRUE(notices.empty());

    g_quietMode = false;
    EXPECT_FALSE(writePowerReportPdf(PowerReportKind::Hubs));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Unable to save PDF: Results/Power/Reports/Hubs_power.pdf");
}

TEST(ReportModeGuardsTest, FlagsComeBackWhenTheReportThrows) {
    g_quietMode = false;
    g_powerReportBatchMode = false;
    g_plainEntityLabels = false;
    EXPECT_THROW(
        {
            const restoreReportModeFlags restore;
            g_quietMode = true;
            g_powerReportBatchMode = true;
            const PlainEntityLabels plain;
            EXPECT_TRUE(g_plainEntityLabels);
            throw std::runtime_error("text builder failed");
        },
        std::runtime_error);
    EXPECT_FALSE(g_quietMode);
    EXPECT_FALSE(g_powerReportBatchMode);
    EXPECT_FALSE(g_plainEntityLabels);
    {
        g_quietMode = true;
        const restoreReportModeFlags restore;
        g_quietMode = false;
    }
    EXPECT_TRUE(g_quietMode);
    g_quietMode = false;
}

class EntityDirectoryTest : public ::testing::Test {
protected:
    PowerReportLayout layout;
    EntityDirectoryPages directory;

    void SetUp() override {
        layout.kind = PowerReportKind::Providers;
        directory.page = "0 0 0 rg\n";
        startEntityDirectoryPage(layout, directory);
    }
};

TEST_F(EntityDirectoryTest, LongDescriptionsWrapAt95AndEmptyOnesSaySo) {
    const std::string description = std::string(95, 'a') + std::string(95, 'b') + "cccccccccc";
    writeEntityDirectoryEntry(layout, directory, "HUB1", "P(1)", description);
    writeEntityDirectoryEntry(layout, directory, "HUB2", "P2", "");
    EXPECT_EQ(directory.page,
              "0 0 0 rg\n"
              "BT /F1 12.000 Tf 36.000 810.000 Td (ORVALENDRIX VELQUORAN / ENTITY DIRECTORY) Tj "
              "ET\n"
              "BT /F1 8.000 Tf 36.000 792.000 Td (Providers_power.pdf | Application v2.6.01 | "
              "Directory page 1) Tj ET\n"
              "BT /F1 8.000 Tf 38.000 763.000 Td (HUB1 / P\\(1\\)) Tj ET\n"
              "BT /F1 7.000 Tf 54.000 750.000 Td (" +
                  std::string(95, 'a') +
                  ") Tj ET\n"
                  "BT /F1 7.000 Tf 54.000 738.000 Td (" +
                  std::string(95, 'b') +
                  ") Tj ET\n"
                  "BT /F1 7.000 Tf 54.000 726.000 Td (cccccccccc) Tj ET\n"
                  "BT /F1 8.000 Tf 38.000 707.000 Td (HUB2 / P2) Tj ET\n"
                  "BT /F1 7.000 Tf 54.000 694.000 Td (\\(no description configured\\)) Tj ET\n");
    EXPECT_DOUBLE_EQ(directory.y, 675.0);
    EXPECT_TRUE(layout.pages.empty());
}

TEST_F(EntityDirectoryTest, EntriesAndDescriptionLinesBreakThePage) {
    // 763 - 22 entries of 32 pt leaves y = 59: the next entry opens page 2.
    for (int i = 0; i < 23; ++i) {
        writeEntityDirectoryEntry(layout, directory, "HUB1", "P" + std::to_string(i), "x");
    }
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_NE(directory.page.find("Directory page 2) Tj"), std::string::npos);
    EXPECT_NE(directory.page.find("38.000 763.000 Td (HUB1 / P22)"), std::string::npos);

    // An entry that starts at y 70 has its description on the next page (y 57 < 65).
    directory.y = 70.0;
    writeEntityDirectoryEntry(layout, directory, "HUB1", "Q", std::string(100, 'd'));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_TRUE(layout.pages[1].ends_with("38.000 70.000 Td (HUB1 / Q) Tj ET\n"));
    EXPECT_NE(directory.page.find("54.000 763.000 Td (" + std::string(95, 'd') + ")"),
              std::string::npos);
    EXPECT_NE(directory.page.find("54.000 751.000 Td (ddddd)"), std::string::npos);
}

} // namespace
