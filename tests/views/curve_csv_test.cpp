/*
 * Checks how numbers are turned into text and how a recorded curve becomes CSV rows. Each curve
 * case builds a CurveRecord with curve() and sends it through rows(), which captures what
 * writeCurveCsv writes, then compares the whole text, so a change in field order, quoting or
 * number format fails here. Refused records must leave the output empty as well as return false.
 */
#include "graph_test_support.h"
#include "views/common/curve_csv.h"
#include "widgets/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <sstream>

namespace {

CurveRecord curve(std::string name, TemporalType type, std::vector<double> times,
                  std::vector<double> values, std::vector<double> boundaries) {
    return curveRecord(type, std::move(times), std::move(values), std::move(boundaries),
                       std::move(name));
}

std::string rows(const CurveRecord& record, bool* accepted = nullptr) {
    std::ostringstream out;
    const bool ok = writeCurveCsv(out, record);
    if (accepted) {
        *accepted = ok;
    }
    return out.str();
}

TEST(NumberTextTest, ShortTextsAndCsvNumbers) {
    EXPECT_EQ(numberText(0.5, 10), "0.5");
    // The second argument counts significant digits: with 5 of them 1234567.891 rounds to
    // 1.2346e+06.
    EXPECT_EQ(numberText(1234567.891, 5), "1.2346e+06");
    EXPECT_EQ(numberText(NAN, 10), "N/A");
    EXPECT_EQ(numberText(-INFINITY, 10), "N/A");
    EXPECT_EQ(csvNumberText(0.5), "0.5");
    // CSV numbers carry up to 17 significant digits, enough to read the same double back, so 0.1
    // shows its binary rounding while 0.5, which is exact, stays short.
    EXPECT_EQ(csvNumberText(0.1), "0.10000000000000001");
    EXPECT_EQ(csvNumberText(1e20), "1e+20");
    EXPECT_EQ(csvNumberText(-0.25), "-0.25");
    EXPECT_EQ(csvNumberText(1.0 / 3.0), "0.33333333333333331");
}

TEST(NumberTextTest, CsvNumbersIgnoreTheLocale) {
    const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A null result leaves the locale unchanged, so skipping here needs no reset.
    if (!chosen) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    EXPECT_EQ(csvNumberText(0.5), "0.5");
    EXPECT_EQ(csvNumberText(1234.5), "1234.5");
    // The locale belongs to the whole process. The checks above are EXPECT, not ASSERT, so a
    // failure still reaches this reset.
    std::setlocale(LC_ALL, "C");
}

TEST(CurveCsvTest, IntervalTotalRowsCarryTheirIntervals) {
    EXPECT_EQ(rows(curve("E [kWh]", TemporalTypes::IntervalTotal, {0, 0.5}, {1.5, 2}, {0, 0.5, 1})),
              "\"E [kWh]\",0,1.5,interval_total,0,0.5,0.5,defined\n"
              "\"E [kWh]\",0.5,2,interval_total,0.5,1,0.5,defined\n");
}

TEST(CurveCsvTest, QuotesUndefinedValuesAndBoundaryTypes) {
    // Inner quotes doubled; a NaN value writes an empty field and "undefined"; a state curve
    // leaves the three interval fields empty.
    EXPECT_EQ(
        rows(curve("say \"hi\"", TemporalTypes::StateBoundary, {0, 0.25}, {60, NAN}, {0, 0.25})),
        "\"say \"\"hi\"\"\",0,60,state_boundary,,,,defined\n"
        "\"say \"\"hi\"\"\",0.25,,state_boundary,,,,undefined\n");
    // An unlisted type number such as 17 is written as unspecified_sample, and infinity counts as
    // undefined just as NaN does.
    EXPECT_EQ(rows(curve("x", 17, {0.1}, {INFINITY}, {})),
              "\"x\",0.10000000000000001,,unspecified_sample,,,,undefined\n");
    EXPECT_EQ(std::string(kCurveCsvHeader),
              "Series,Time [h],Value,Temporal type,Interval start [h],Interval end [h],"
              "Duration [h],Value status\n");
}

TEST(CurveCsvTest, InconsistentMetadataIsRefusedWithoutWriting) {
    struct Case {
        const char* what;
        CurveRecord record;
    };
    // Interval types (1, 2, 5 here) need one boundary more than values, each time equal to its
    // interval's start; types 3 and 4 need one boundary per sample, equal to its time. The second
    // case has a matching count, 0 + 1, and is still refused.
    const Case cases[] = {
        {"counts differ", curve("a", 0, {0, 1}, {1}, {})},
        {"interval without values", curve("a", 1, {}, {}, {0})},
        {"interval boundary count", curve("a", 1, {0, 1}, {1, 2}, {0, 1})},
        {"interval boundary not finite", curve("a", 5, {0}, {1}, {0, NAN})},
        {"interval boundaries not increasing", curve("a", 2, {0, 1}, {1, 2}, {0, 1, 1})},
        {"interval time off its boundary", curve("a", 1, {0.1, 1}, {1, 2}, {0, 1, 2})},
        {"boundary type without times", curve("a", 3, {}, {}, {})},
        {"boundary count", curve("a", 4, {0, 1}, {1, 2}, {0, 1, 2})},
        {"boundary time off", curve("a", 3, {0, 1}, {1, 2}, {0, 2})},
        {"times not increasing", curve("a", 0, {1, 1}, {1, 2}, {})},
        {"time not finite", curve("a", 0, {NAN}, {1}, {})},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected result, so a flag that rows() left untouched
        // would fail.
        bool accepted = true;
        EXPECT_EQ(rows(c.record, &accepted), "") << c.what;
        EXPECT_FALSE(accepted) << c.what;
    }
    // An empty curve of type 0 is accepted although it writes nothing, so empty output alone does
    // not mean refusal.
    bool accepted = false;
    EXPECT_EQ(rows(curve("empty", 0, {}, {}, {}), &accepted), "");
    EXPECT_TRUE(accepted);
}

} // namespace
