/*
 * Checks readProjectFile and writeProjectFile on whole files. Many inputs are the default
 * project's lines with one line replaced, inserted or removed, so the expected line number in a
 * message follows from the edit. A read may be refused by its syntax or by the rule check, and
 * EngineState snapshots taken before and after show that neither changes the globals. Successful
 * reads are compared with defaultConfiguration or richConfiguration. Cases that limit memory run
 * in a child process and return their findings as text.
 */
#include "engine/configuration_state.h"
#include "engine/project_fields.h"
#include "engine/project_file.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/rule_check.h"
#include "support/child_process.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace {

const char* const kDefaultProjectLines[] = {
    "ORX_ENERGY|010",
    "SIM|24|0.5|0|0.40000000000000002",
    "SCHED_HORIZON|0.5",
    "MARKET|0|0|20",
    "TL_TARIFF|0",
    "REPORT_OPTIONS|15|15",
    "HUBS|2",
    "R|0|0|HUB1_Prov1|120|120|0.12|120|1",
    "R|0|1|HUB1_Cons1|100|0|0.25|100|1",
    "R|0|2|HUB1_Bat1|25|100|0|25|1",
    "R|1|0|HUB2_Prov1|55|55|0.13|55|1",
    "R|1|1|HUB2_Cons1|110|0|0.25|110|1",
    "R|1|2|HUB2_Bat1|20|70|0|20|1",
    "X|0|0|0|0|95|25|95|5|2",
    "X|0|1|0|0|95|25|95|5|2",
    "X|0|2|0|0|95|25|95|5|2",
    "X|1|0|0|0|95|25|95|5|2",
    "X|1|1|0|0|95|25|95|5|2",
    "X|1|2|0|0|95|25|95|5|2",
    "L|0|1|50|0.97999999999999998|10|50|0.97999999999999998|1",
    "END",
};

std::vector<std::string> defaultLines() {
    return {std::begin(kDefaultProjectLines), std::end(kDefaultProjectLines)};
}

// Ends each line, the last included, with `end`; passing CR LF or extra blank lines varies the
// file without touching the records.
std::string joined(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

std::string defaultText() {
    return joined(defaultLines());
}

// Line numbers count from 1, as the reader's messages do.
std::string withLine(int number, const std::string& line) {
    auto lines = defaultLines();
    // Line n is element n - 1, so number must lie in 1..21.
    lines[number - 1] = line;
    return joined(lines);
}

std::string insertedAfter(int number, const std::vector<std::string>& inserted) {
    auto lines = defaultLines();
    lines.insert(lines.begin() + number, inserted.begin(), inserted.end());
    return joined(lines);
}

std::string withoutLine(int number) {
    auto lines = defaultLines();
    lines.erase(lines.begin() + (number - 1));
    return joined(lines);
}

std::string near(int line) {
    return "Malformed/incomplete project near line " + std::to_string(line);
}

// Everything a read may change, to show that a refused read changed none of it.
struct EngineState {
    // The initialisers read the globals when an object is made. A `const EngineState before` is
    // thus a snapshot, and a later EngineState{} a fresh one to compare it with. A further global
    // that reads may change belongs here as well, or the refusal cases cannot see it changing.
    ConfigurationAggregate config = g_configuration;
    bool settleAtHighestTariff = g_marketSettlement.settleAtHighestTariff;
    bool compensateUnsold = g_marketSettlement.compensateUnsold;
    double compensationPercent = g_marketSettlement.compensationPercent;
    unsigned powerMask = g_reportOptions.power;
    unsigned economicsMask = g_reportOptions.economics;
    std::string path = g_projectPath;
    std::string notes = g_scenarioNotes;
    bool resultsValid = g_resultsValid;
    bool validated = g_configValidated;
    bool unsaved = g_unsavedChanges;
    std::size_t intervals = g_intervals.size();

    bool operator==(const EngineState&) const = default;
};

class ProjectFileTest : public EngineFixture {
protected:
    TempFolder folder;
    std::string path = folder.file("project.orx");

    // Overwrites the file at `path` each time, so several texts can be read in one test. On
    // success g_projectPath becomes this path.
    bool read(const std::string& text, std::string& message) {
        writeTextFile(path, text);
        return readProjectFile(path, message);
    }

    // Reads the file at `path` over the previous project in a child with `room` bytes to spare;
    // the report is the message, marked when the read succeeded or changed anything.
    ChildOutcome readWithMemoryLimit(std::size_t room) {
        // Comes before the limited run, so building the old project takes nothing from `room`.
        installPreviousProject();
        return runWithMemoryLimit(room, [this] {
            const EngineState before;
            std::string message;
            const bool read = readProjectFile(path, message);
            return message + (!read && EngineState{} == before ? "" : " (state changed)");
        });
    }

    // A loaded project with results, so that a refused read has something to keep.
    static void installPreviousProject() {
        // Every value here differs from what reading the default file would set: 3 hubs against 2,
        // 55 against 20, masks 3 and 5 against 15, and three flags true where a successful read
        // leaves them false. A partial commit therefore shows up when snapshots are compared.
        g_configuration.hubs.resize(3);
        g_configuration.externalProviders.resize(3);
        g_marketSettlement = MarketSettlementFlags{true, true, 55.0};
        g_reportOptions = ReportOptions{3, 5};
        g_projectPath = "/previous/project.orx";
        g_scenarioNotes = "previous notes";
        g_intervals.resize(4);
        g_resultsValid = true;
        g_configValidated = true;
        g_unsavedChanges = true;
    }
};

// text is the complete file content and message the exact expected refusal; name becomes part of
// the test's name.
struct MalformedCase {
    const char* name;
    std::string text;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name; its fallback for a
// plain struct is a dump of the raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the folder and the read helper from ProjectFileTest and adds the parameter, so each row of
// the table runs as a test of its own.
class MalformedProjectTest : public ProjectFileTest,
                             public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedProjectTest, IsRefusedWithItsMessageAndChangesNothing) {
    // The order matters: the old project must be in place before the snapshot, and the snapshot
    // before the read.
    installPreviousProject();
    const EngineState before;
    std::string message = "stale";
    EXPECT_FALSE(read(GetParam().text, message));
    EXPECT_EQ(message, GetParam().message);
    EXPECT_TRUE(EngineState{} == before);
}

// 162 digits are 81 bytes, one more than a description may have. Defined above the table because
// both are initialised at run time in order of definition.
const std::string kLongHex(162, 'A');

// The default file with `count` more Providers in HUB 1, then the lines `after`.
std::string withExtraProviders(int count, const std::vector<std::string>& after = {}) {
    std::vector<std::string> extra;
    for (int i = 0; i < count; ++i) {
        extra.push_back("R|0|0|Extra" + std::to_string(i) + "|1|1|0|1|1");
    }
    extra.insert(extra.end(), after.begin(), after.end());
    // Goes directly behind the HUBS record, so these come before HUB1_Prov1, and `after` follows
    // them at once: with 201 extras the BROKEN line is number 209.
    return insertedAfter(7, extra);
}

// HUB 1's Consumer with a profile of `count` samples one hour apart, then the lines `after`.
std::string withConsumerSamples(int count, const std::vector<std::string>& after = {}) {
    // The period is count - 1, so the last sample falls exactly on it: 10000 samples run from hour
    // 0 to 9999 with period 9999.
    std::vector<std::string> samples = {"PER|0|1|0|" + std::to_string(count - 1)};
    for (int i = 0; i < count; ++i) {
        samples.push_back("S|0|1|0|" + std::to_string(i) + "|1");
    }
    samples.insert(samples.end(), after.begin(), after.end());
    return insertedAfter(19, samples);
}

const MalformedCase kMalformedCases[] = {
    {"WrongMagic", withLine(1, "ORX_ENERGY|009"), "Not a v0.10 project"},
    {"MagicInOtherCase", withLine(1, "orx_energy|010"), "Not a v0.10 project"},
    {"EmptyFile", "", "Not a v0.10 project"},
    {"BlankFirstLine", "\n" + defaultText(), "Not a v0.10 project"},
    {"OnlyTheMagicLine", "ORX_ENERGY|010\n", near(1)},
    {"EndsAfterTheLines", withoutLine(21), near(20)},
    {"EndsAfterBlankLines", withoutLine(21) + "\n\n", near(22)},
    {"CutInsideARecord", defaultText().substr(0, defaultText().find("X|0|1|0|0|95") + 8), near(15)},
    {"UnknownKeyword", insertedAfter(7, {"FOO|1"}), near(8)},
    {"KeywordInOtherCase", withLine(2, "sim|24|0.5|0|0.4"), near(2)},
    {"SimWithTooFewFields", withLine(2, "SIM|24|0.5|0"), near(2)},
    {"SimWithTrailingBar", withLine(2, "SIM|24|0.5|0|0.4|"), near(2)},
    {"SecondSim", insertedAfter(2, {"SIM|24|0.5|0|0.4"}), near(3)},
    {"SecondHorizon", insertedAfter(3, {"SCHED_HORIZON|0.5"}), near(4)},
    {"SecondMarket", insertedAfter(4, {"MARKET|0|0|20"}), near(5)},
    {"SecondHubs", insertedAfter(7, {"HUBS|2"}), near(8)},
    {"ResourceBeforeHubs", insertedAfter(6, {"R|0|0|P9|1|1|0|1|1"}), near(7)},
    {"LineBeforeHubs", insertedAfter(6, {"L|0|1|5|1|1"}), near(7)},
    {"NoHubs", withLine(7, "HUBS|0"), near(7)},
    {"ThirtyThreeHubs", withLine(7, "HUBS|33"), near(7)},
    {"FractionalHubCount", withLine(7, "HUBS|2.5"), near(7)},
    {"ReportMaskSixteen", withLine(6, "REPORT_OPTIONS|16|15"), near(6)},
    {"MarketFlagTwo", withLine(4, "MARKET|2|0|20"), near(4)},
    {"CompensationAboveHundred", withLine(4, "MARKET|0|0|100.5"), near(4)},
    {"NegativeTransmissionTariff", withLine(5, "TL_TARIFF|-0.01"), near(5)},
    {"InfiniteDuration", withLine(2, "SIM|inf|0.5|0|0.4"), near(2)},
    {"NanStep", withLine(2, "SIM|24|nan|0|0.4"), near(2)},
    {"HexFloatDuration", withLine(2, "SIM|0x18|0.5|0|0.4"), near(2)},
    {"OverflowingDuration", withLine(2, "SIM|1e400|0.5|0|0.4"), near(2)},
    {"UnitAfterNumber", withLine(2, "SIM|24h|0.5|0|0.4"), near(2)},
    {"EmptyNumber", withLine(2, "SIM||0.5|0|0.4"), near(2)},
    {"NegativeMode", withLine(2, "SIM|24|0.5|-1|0.4"), near(2)},
    {"ResourceOfMissingHub", withLine(8, "R|2|0|HUB1_Prov1|120|120|0.12|120|1"), near(8)},
    {"ResourceKindFour", withLine(8, "R|0|4|HUB1_Prov1|120|120|0.12|120|1"), near(8)},
    {"ExtrasOfMissingProvider", withLine(14, "X|0|0|1|0|95|25|95|5|2"), near(14)},
    {"ExtrasKindFour", withLine(14, "X|0|4|0|0|95|25|95|5|2"), near(14)},
    {"NegativeChargingMode", withLine(14, "X|0|0|0|0|95|25|95|5|-1"), near(14)},
    {"ChargeLimitOfMissingBattery", insertedAfter(16, {"CHMAX|0|1|10"}), near(17)},
    {"ChargeLimitOfMissingHub", insertedAfter(16, {"CHMAX|2|0|10"}), near(17)},
    {"NegativeChargeLimit", insertedAfter(16, {"CHMAX|0|0|-1"}), near(17)},
    {"FixedOfMissingHub", insertedAfter(20, {"FIXED|5|0|1"}), near(21)},
    {"FixedOfMissingProvider", insertedAfter(20, {"FIXED|0|1|1"}), near(21)},
    {"FixedFlagTwo", insertedAfter(20, {"FIXED|0|0|2"}), near(21)},
    {"ProfileOfBattery", insertedAfter(19, {"PER|0|2|0|24"}), near(20)},
    {"SampleOfMissingConsumer", insertedAfter(19, {"S|0|1|1|0|5"}), near(20)},
    {"SecondExternalProvider", insertedAfter(19, {"EXT|0|100|0.3|100|1", "EXT|0|100|0.3|100|1"}),
     near(21)},
    {"ExternalProviderOfMissingHub", insertedAfter(19, {"EXT|2|100|0.3|100|1"}), near(20)},
    {"DescriptionOfOddLength", insertedAfter(19, {"DESC|0|0|0|414"}), near(20)},
    {"DescriptionWithLineFeed", insertedAfter(19, {"DESC|0|0|0|410A42"}), near(20)},
    {"DescriptionOf81Bytes", insertedAfter(19, {"DESC|0|0|0|" + kLongHex}), near(20)},
    {"DescriptionWithBadDigit", insertedAfter(19, {"DESC|0|0|0|4G"}), near(20)},
    {"DescriptionOfKindFour", insertedAfter(19, {"DESC|0|4|0|41"}), near(20)},
    {"ExternalDescriptionWithCarriageReturn", insertedAfter(19, {"EXTDESC|0|0D"}), near(20)},
    {"NotesOf1025Bytes", insertedAfter(19, {"SCENARIO_NOTES|" + std::string(2050, '4')}), near(20)},
    {"NotesWithNulByte", insertedAfter(19, {"SCENARIO_NOTES|6100"}), near(20)},
    {"LinePolicyTwo", withLine(20, "L|0|1|50|0.98|10|50|0.98|2"), near(20)},
    {"LineEfficiencyAboveOne", withLine(20, "L|0|1|50|1.5|10|50|0.98|1"), near(20)},
    {"LineWithSevenFields", withLine(20, "L|0|1|50|0.98|10|50|0.98"), near(20)},
    {"LineWithTenFields", withLine(20, "L|0|1|50|0.98|10|50|0.98|1|1"), near(20)},
    {"RecordOfManyBars", insertedAfter(7, {"R" + std::string(100000, '|')}), near(8)},
    {"LineOfBarsOnly", insertedAfter(7, {std::string(100000, '|')}), near(8)},
    {"HubEventOfMissingHub", insertedAfter(20, {"E|2|0|1|0.5"}), near(21)},
    {"PerformanceEventOfConsumer", insertedAfter(20, {"EPEN|0|1|0|1"}), near(21)},
    {"PerformanceEventOfMissingProvider", insertedAfter(20, {"EPEN|0|0|1|1"}), near(21)},
    {"PerformanceEventFlagTwo", insertedAfter(20, {"EPEN|0|0|0|2"}), near(21)},
    {"EventPointOfMissingHub", insertedAfter(20, {"EP|2|0|0|0|50"}), near(21)},
    {"EndWithoutSim", withoutLine(2), near(20)},
    {"EndWithoutHubs", "ORX_ENERGY|010\nSIM|24|0.5|0|0.4\n\nEND\n", near(4)},
    {"DuplicateIds", withLine(11, "R|1|0|HUB1_Prov1|55|55|0.13|55|1"),
     "Duplicate resource ID: HUB1_Prov1. Edit the ID to make it unique."},
    {"EmptyId", withLine(8, "R|0|0||120|120|0.12|120|1"), "Invalid resource in HUB1 / Providers"},
    {"EventPointOfMissingProvider", insertedAfter(20, {"EP|0|0|5|0|50"}),
     "Event references a missing supply entity"},
    {"HubEventEndingBeforeItStarts", insertedAfter(20, {"E|0|5|1|0.5"}), "Invalid power event #1"},
    {"LineToMissingHub", withLine(20, "L|0|5|50|0.98|10|50|0.98|1"), "Invalid inter-HUB link #1"},
    // Reading stops at the record past the limit, with the rule check's text, before the
    // malformed line after it.
    {"TwoHundredAndOneProviders", withExtraProviders(201, {"BROKEN"}), "Too many resources"},
    {"TenThousandAndOneSamples", withConsumerSamples(10001, {"BROKEN"}),
     "Invalid profile period/sample count"},
};

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so `name` must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedProjectTest, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFileTest, UnreadablePathsCannotBeOpened) {
    installPreviousProject();
    const EngineState before;
    std::string message;
    EXPECT_FALSE(readProjectFile(folder.file("missing.orx"), message));
    EXPECT_EQ(message, "Cannot open project");
    EXPECT_FALSE(readProjectFile(folder.path().string(), message));
    EXPECT_EQ(message, "Cannot open project");
    EXPECT_TRUE(EngineState{} == before);
}

TEST_F(ProjectFileTest, OnlyRegularFilesAreRead) {
    installPreviousProject();
    const EngineState before;
    const std::string fifo = folder.file("pipe.orx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Neither waits for a writer nor reads without end.
    for (const std::string& special : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        std::string message;
        EXPECT_FALSE(readProjectFile(special, message)) << special;
        EXPECT_EQ(message, "Cannot open project") << special;
    }
    EXPECT_TRUE(EngineState{} == before);

    // A link to a regular file is read as that file.
    writeTextFile(path, defaultText());
    const std::string link = folder.file("link.orx");
    std::filesystem::create_symlink(path, link);
    std::string message;
    EXPECT_TRUE(readProjectFile(link, message)) << message;
}

TEST_F(ProjectFileTest, DefaultNetworkWithTenThousandSamplesAndTwoHundredProvidersIsRead) {
    std::string message;
    // Both counts sit exactly at their limits: 10000 samples, and 199 extra Providers plus
    // HUB1_Prov1 make 200. One sample more, or 201 Providers, is refused in the malformed cases.
    ASSERT_TRUE(read(withConsumerSamples(10000), message)) << message;
    EXPECT_EQ(g_hubs[0].consumers[0].profile.size(), 10000u);
    ASSERT_TRUE(read(withExtraProviders(199), message)) << message;
    EXPECT_EQ(g_hubs[0].providers.size(), 200u);
}

// The whole file and a split of its longest line into every "|" field once took about 21 times
// the file; the reader now needs a small multiple of its longest line.
TEST_F(ProjectFileTest, ALongLineIsRefusedWithinMemoryOfAFewTimesItsLength) {
    if (!memoryLimitsApply()) {
        GTEST_SKIP() << "address-space limits do not bind under AddressSanitizer";
    }
    const std::size_t lineBytes = 8u << 20;
    writeTextFile(path, "ORX_ENERGY|010\nHUBS|1\nR" + std::string(lineBytes, '|') + "\nEND\n");
    // Six times 8 MiB is 48 MiB. The line holds over eight million bars, so a full split into
    // string views of 16 bytes, their usual size on a 64-bit platform, would alone need more than
    // 128 MiB.
    const ChildOutcome outcome = readWithMemoryLimit(6 * lineBytes);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
    EXPECT_EQ(outcome.report, near(3));
}

TEST_F(ProjectFileTest, ALoadThatRunsOutOfMemoryChangesNothing) {
    if (!memoryLimitsApply()) {
        GTEST_SKIP() << "address-space limits do not bind under AddressSanitizer";
    }
    // 100 Providers with 128 KB ids: each line is small, but together they need 12.8 MB.
    std::string text = "ORX_ENERGY|010\nSIM|24|0.5|0|0.4\nHUBS|1\n";
    for (int i = 0; i < 100; ++i) {
        // The appended number keeps the ids apart when the letter repeats: 0 and 26 both use a.
        text += "R|0|0|" + std::string(128u << 10, static_cast<char>('a' + i % 26)) +
                std::to_string(i) + "|1|1|0|1|1\n";
    }
    writeTextFile(path, text + "END\n");
    // 4 MiB hold at most 32 such ids of 128 KiB, so memory runs out well before the END record.
    // Exit code 0 then shows that the failure was turned into a message rather than ending the
    // process.
    const ChildOutcome outcome = readWithMemoryLimit(4u << 20);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
    EXPECT_EQ(outcome.report, kProjectReadMemoryText);
}

TEST_F(ProjectFileTest, DefaultNetworkIsWrittenAsExactlyItsLinesAndReadsBackEqual) {
    ASSERT_TRUE(writeProjectFile(path));
    EXPECT_EQ(readFileBytes(path), defaultText());

    installPreviousProject();
    std::string message = "untouched";
    ASSERT_TRUE(readProjectFile(path, message)) << message;
    // A successful read leaves the message argument alone, so the outcome has to be taken from the
    // return value.
    EXPECT_EQ(message, "untouched");
    EXPECT_TRUE(g_configuration == defaultConfiguration());
    std::string check;
    EXPECT_TRUE(checkConfigurationRules(check)) << check;
}

TEST_F(ProjectFileTest, ReadingCommitsTheFileAndItsSettings) {
    installPreviousProject();
    std::string message;
    ASSERT_TRUE(read(insertedAfter(19, {"SCENARIO_NOTES|4E6F746573"}), message)) << message;
    EXPECT_TRUE(g_configuration == defaultConfiguration());
    EXPECT_FALSE(g_marketSettlement.settleAtHighestTariff);
    EXPECT_FALSE(g_marketSettlement.compensateUnsold);
    EXPECT_EQ(g_marketSettlement.compensationPercent, 20.0);
    EXPECT_EQ(g_reportOptions.power, 15u);
    EXPECT_EQ(g_reportOptions.economics, 15u);
    EXPECT_EQ(g_scenarioNotes, "Notes");
    EXPECT_EQ(g_projectPath, path);
    EXPECT_FALSE(g_unsavedChanges);
    EXPECT_FALSE(g_resultsValid);
    // A plain read leaves the configuration marked as not validated; ezuLoadProject, checked in
    // project_commands_test.cpp, ends with this flag set.
    EXPECT_FALSE(g_configValidated);
    EXPECT_TRUE(g_intervals.empty());
}

TEST_F(ProjectFileTest, LineEndsBlankLinesAndRecordOrderDoNotMatter) {
    // Some order still has to hold: the magic line first, HUBS before R and L, and a resource
    // before its X record. Just one X record is present; the other resources get the same values
    // by default, so the result still equals the default network.
    const std::vector<std::string> reordered = {
        "ORX_ENERGY|010",
        "REPORT_OPTIONS|15|15",
        "HUBS|2",
        "L|0|1|50|0.98|10|50|0.98|1",
        "R|1|0|HUB2_Prov1|55|55|0.13|55|1",
        "X|1|0|0|0|95|25|95|5|2",
        "R|1|1|HUB2_Cons1|110|0|0.25|110|1",
        "R|1|2|HUB2_Bat1|20|70|0|20|1",
        "R|0|0|HUB1_Prov1|120|120|0.12|120|1",
        "R|0|1|HUB1_Cons1|100|0|0.25|100|1",
        "R|0|2|HUB1_Bat1|25|100|0|25|1",
        "TL_TARIFF|0",
        "MARKET|0|0|20",
        "SCHED_HORIZON|0.5",
        "SIM|24|0.5|0|0.4",
        "END",
    };
    // In turn: CR LF ends; blank and whitespace-only lines after each record; blanks around the
    // magic line; another record order; text after END; and an extra field on END itself.
    const std::string variants[] = {
        joined(defaultLines(), "\r\n"),
        joined(defaultLines(), "\n\n \t\n"),
        "  ORX_ENERGY|010 \t\r\n" + withoutLine(1),
        joined(reordered),
        // The last line needs no line end, and nothing after "END" is read.
        defaultText() + "garbage|1\n",
        withLine(21, "END|anything"),
    };
    for (const std::string& text : variants) {
        resetEngineState();
        std::string message;
        ASSERT_TRUE(read(text, message)) << message << "\n" << text;
        EXPECT_TRUE(g_configuration == defaultConfiguration()) << text;
    }
    std::string text = defaultText();
    text.pop_back();
    std::string message;
    ASSERT_TRUE(read(text, message)) << message;
}

TEST_F(ProjectFileTest, AbsentOptionalRecordsTakeTheirDefaults) {
    // Set away from the defaults, so that values kept from memory instead of being reset by the
    // read would show.
    g_marketSettlement = MarketSettlementFlags{true, true, 55.0};
    g_reportOptions = ReportOptions{3, 5};
    g_transmissionTariff = 0.5;
    auto lines = defaultLines();
    lines[1] = "SIM|24|1|1|0.4"; // Mode B; without a horizon record the horizon is one step
    lines.erase(lines.begin() + 2, lines.begin() + 6);
    std::string message;
    ASSERT_TRUE(read(joined(lines), message)) << message;
    EXPECT_EQ(g_horizon, 1.0);
    EXPECT_EQ(g_mode, 1);
    EXPECT_FALSE(g_marketSettlement.settleAtHighestTariff);
    EXPECT_FALSE(g_marketSettlement.compensateUnsold);
    EXPECT_EQ(g_marketSettlement.compensationPercent, 20.0);
    EXPECT_EQ(g_transmissionTariff, 0.0);
    EXPECT_EQ(g_reportOptions.power, 15u);
    EXPECT_EQ(g_reportOptions.economics, 15u);
}

TEST_F(ProjectFileTest, OlderRecordFormsReadAsTheirCurrentMeaning) {
    // A Provider's second number counts unless it is 0, when the first does: 80|0 gives 80, 0|80
    // gives 80 and 10|90 gives 90. A repeated TL_TARIFF, REPORT_OPTIONS or SCENARIO_NOTES record
    // replaces the earlier one, whereas a second SIM, SCHED_HORIZON, MARKET or HUBS is refused. EP
    // without EPEN makes an enabled schedule; EPEN given first keeps it disabled when its points
    // follow.
    const std::string text = joined({
        "ORX_ENERGY|010",
        "SIM| 24|+0.5|0.0|4e-1",
        "HUBS|2.0",
        "R|0|0|P_old|80|0|0.1|80|1", // older files carry only the power
        "R|0|0|P_new|0|80|0.1|80|1", // the power of a Provider is its capacity
        "R|0|0|P_diff|10|90|0.1|90|1",
        "R|0|2|B1|20|70|0|20|1",
        "L|0|1|40|0.9|5",
        "EP|0|0|0|0|50",
        "EPEN|0|2|0|0",
        "EP|0|2|0|1|30",
        "TL_TARIFF|0.25",
        "TL_TARIFF|0.5",
        "REPORT_OPTIONS|1|2",
        "REPORT_OPTIONS|3|4",
        "SCENARIO_NOTES|4F6C64",
        "SCENARIO_NOTES|",
        "DESC|0|0|0|" + std::string(160, 'a'),
        "END",
    });
    std::string message;
    ASSERT_TRUE(read(text, message)) << message;
    const auto& providers = g_hubs[0].providers;
    ASSERT_EQ(providers.size(), 3u);
    EXPECT_EQ(providers[0].power, 80.0);
    EXPECT_EQ(providers[0].capacity, 80.0);
    EXPECT_EQ(providers[1].power, 80.0);
    EXPECT_EQ(providers[1].capacity, 80.0);
    EXPECT_EQ(providers[2].power, 90.0);
    EXPECT_EQ(providers[0].description, std::string(80, '\xAA'));
    EXPECT_EQ(g_hubs[0].bStorage[0].maxCharge, -1.0) << "no CHMAX: no separate charge limit";
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], (LineRecord{0, 1, 40.0, 0.9, 5.0, 40.0, 0.9, false}));
    ASSERT_EQ(g_performanceEvents.size(), 2u);
    EXPECT_EQ(g_performanceEvents[0], (PerformanceEvent{0, 0, 0, {{0.0, 50.0}}, true}));
    EXPECT_EQ(g_performanceEvents[1], (PerformanceEvent{0, 2, 0, {{1.0, 30.0}}, false}));
    EXPECT_EQ(g_transmissionTariff, 0.5);
    EXPECT_EQ(g_reportOptions.power, 3u);
    EXPECT_EQ(g_reportOptions.economics, 4u);
    EXPECT_EQ(g_scenarioNotes, "");
    EXPECT_EQ(g_duration, 24.0);
    EXPECT_EQ(g_timeStep, 0.5);
    EXPECT_EQ(g_reservedSimValue, 0.4);
    // There is no SCHED_HORIZON record, so the horizon equals the step of 0.5.
    EXPECT_EQ(g_horizon, 0.5);
}

ConfigurationAggregate richConfiguration() {
    // Moves many fields away from their defaults, and still has to satisfy
    // checkConfigurationRules, since a read refuses what the check refuses. A new saved field
    // needs a value here that differs from its default, or its loss in the file would go
    // unnoticed.
    ConfigurationAggregate c = defaultConfiguration();
    c.hubs.resize(3);
    c.externalProviders.resize(3);
    ResourceRecord& provider = c.hubs[0].providers[0];
    // The bar is the field separator, so this text survives only in its hex form.
    provider.description = "Solar | roof \xC3\xA9";
    provider.fixedAtPmax = true;
    provider.profile = {{0.0, 10.0}, {6.5, 120.0}, {24.0, 0.1}};
    provider.profilePeriod = 24.0;
    ResourceRecord& consumer = c.hubs[0].consumers[0];
    consumer.profile = {{0.0, 50.0}, {12.0, 100.0}};
    consumer.profilePeriod = 12.0;
    consumer.distance = 1.25;
    ResourceRecord& battery = c.hubs[1].bStorage[0];
    battery.maxCharge = 12.5;
    battery.chargingMode = 5;
    battery.initialSoc = 50.0;
    battery.minSoc = 10.0;
    battery.maxSoc = 90.0;
    battery.sellProfit = 7.5;
    battery.description = std::string(80, 'b');
    ResourceRecord sinker;
    sinker.id = "HUB3_Sink1";
    sinker.power = 30.0;
    sinker.linkCapacity = 30.0;
    sinker.linkEfficiency = 0.95;
    sinker.tariff = 0.01;
    c.hubs[2].sinkers.push_back(sinker);
    c.externalProviders[1] =
        ExternalProviderRecord{true, "Grid \x01", true, 200.0, 0.3, 150.0, 2.5};
    // A disabled external provider cannot be left out of the file altogether while it has a
    // description.
    c.externalProviders[2].description = "disabled but described";
    c.lines.push_back(LineRecord{1, 2, 20.0, 0.9, 3.0, 10.0, 0.8, false});
    c.transmissionTariff = 0.001;
    c.deratingWindows.push_back(DeratingWindow{1, 2.0, 4.5, 0.25});
    c.performanceEvents.push_back(PerformanceEvent{1, 4, 0, {{0.0, 100.0}, {3.0, 20.0}}, true});
    // Has no points, so no EP record can carry it; its EPEN record alone must bring it back,
    // disabled.
    c.performanceEvents.push_back(PerformanceEvent{0, 2, 0, {}, false});
    c.performanceEvents.push_back(PerformanceEvent{1, 0, 0, {{5.0, 0.0}}, false});
    c.duration = 48.0;
    c.step = 0.25;
    c.horizon = 2.0;
    c.mode = 1;
    // One third has no exact decimal form; it returns equal because fields carry 17 significant
    // digits.
    c.reservedSimValue = 1.0 / 3.0;
    return c;
}

TEST_F(ProjectFileTest, EverySavedFieldReadsBackEqual) {
    g_configuration = richConfiguration();
    g_marketSettlement = MarketSettlementFlags{true, false, 12.345};
    g_reportOptions = ReportOptions{0, 9};
    g_scenarioNotes = "Scenario:\r\n  line two\n\nline four\r\xC3\xA9 | end";
    std::string check;
    // Reading applies the rule check as well, so a failure here points at richConfiguration and
    // not at the file code.
    ASSERT_TRUE(checkConfigurationRules(check)) << check;
    ASSERT_TRUE(writeProjectFile(path));
    const std::string notes = g_scenarioNotes;

    // Replaces the rich values in memory, so the compared ones must come from the file.
    resetEngineState();
    std::string message;
    ASSERT_TRUE(readProjectFile(path, message)) << message;
    EXPECT_TRUE(g_configuration == richConfiguration());
    EXPECT_TRUE(g_marketSettlement.settleAtHighestTariff);
    EXPECT_FALSE(g_marketSettlement.compensateUnsold);
    EXPECT_EQ(g_marketSettlement.compensationPercent, 12.345);
    EXPECT_EQ(g_reportOptions.power, 0u);
    EXPECT_EQ(g_reportOptions.economics, 9u);
    EXPECT_EQ(g_scenarioNotes, notes);
}

TEST_F(ProjectFileTest, WhatTheFileDoesNotKeepIsReset) {
    // FIXED names only a hub and a Provider, and PER is refused for a battery, so these three
    // settings have no place in the file.
    g_hubs[0].consumers[0].fixedAtPmax = true;
    g_hubs[0].bStorage[0].fixedAtPmax = true;
    g_hubs[0].bStorage[0].profile = {{0.0, 1.0}, {1.0, 2.0}};
    // Lost on reading, where a Provider's power is taken from its capacity of 120.
    g_hubs[0].providers[0].power = 5.0;
    ASSERT_TRUE(writeProjectFile(path));
    std::string message;
    ASSERT_TRUE(readProjectFile(path, message)) << message;
    EXPECT_FALSE(g_hubs[0].consumers[0].fixedAtPmax);
    EXPECT_FALSE(g_hubs[0].bStorage[0].fixedAtPmax);
    EXPECT_TRUE(g_hubs[0].bStorage[0].profile.empty());
    EXPECT_EQ(g_hubs[0].providers[0].power, 120.0);
}

TEST_F(ProjectFileTest, WritingChangesNothingInMemory) {
    installPreviousProject();
    const EngineState before;
    // Path and unsaved flag stay as they are; a save through ezuSaveProject is what updates them.
    ASSERT_TRUE(writeProjectFile(path));
    EXPECT_TRUE(EngineState{} == before);
}

} // namespace
