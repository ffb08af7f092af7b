/*
 * Covers the text level of project files: reals and integers, splitting and trimming of lines,
 * hex-coded texts and the L record. Writers and readers are checked against each other, and
 * against snprintf and strtod, since a saved value must come back bit for bit. Several cases
 * preload the output argument with a marker, because a parser that refuses a text must return
 * false and leave that argument as it was.
 */
#include "engine/project_fields.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <random>

namespace {

// Seventeen significant digits are enough to identify any double, at the price of texts such as
// 0.97999999999999998 for 0.98. The longest results take 24 characters, well within the buffer.
std::string printfText(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

TEST(ProjectFieldsTest, RealsAreWrittenAsPrintfWritesThem) {
    EXPECT_EQ(formatRealField(24.0), "24");
    EXPECT_EQ(formatRealField(0.5), "0.5");
    EXPECT_EQ(formatRealField(0.98), "0.97999999999999998");
    EXPECT_EQ(formatRealField(0.4), "0.40000000000000002");
    EXPECT_EQ(formatRealField(1e20), "1e+20");
    EXPECT_EQ(formatRealField(1e-5), "1.0000000000000001e-05");
    EXPECT_EQ(formatRealField(-0.0), "-0");

    const double samples[] = {1e16,   1e17,   123456789012345678.0,
                              0.0001, 5e-324, std::numeric_limits<double>::max(),
                              1e-320, -2.5,   100.0};
    for (const double x : samples) {
        EXPECT_EQ(formatRealField(x), printfText(x)) << x;
    }
    // Random bit patterns cover every exponent, subnormals included.
    std::mt19937_64 random(12345);
    // The fixed seed repeats the same sequence on each run, and a failure prints the bits.
    // Infinities and NaN are left out, as the reader refuses them as fields.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double x = 0.0;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) {
            ASSERT_EQ(formatRealField(x), printfText(x)) << bits;
        }
    }
}

TEST(ProjectFieldsTest, WrittenRealsReadBackExactly) {
    std::mt19937_64 random(777);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double x = 0.0;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) {
            continue;
        }
        double back = 0.0;
        ASSERT_TRUE(parseRealField(formatRealField(x), back)) << formatRealField(x);
        // Compares bytes because == would take -0.0 and 0.0 as equal.
        ASSERT_EQ(std::memcmp(&x, &back, sizeof x), 0) << formatRealField(x);
    }
}

struct RealCase {
    const char* text;
    bool accepted;
    double value;
};

TEST(ProjectFieldsTest, RealFieldsAcceptWhatStrtodAcceptsWhenFiniteAndDecimal) {
    // Leading blanks are accepted and trailing ones refused; underflow such as 1e-400 gives 0
    // while overflow such as 1e400 is refused. Hex forms, inf and nan are refused although strtod
    // reads them.
    const RealCase cases[] = {
        {"24", true, 24.0},
        {"  7", true, 7.0},
        {"\t-2.5", true, -2.5},
        {"+5", true, 5.0},
        {".5", true, 0.5},
        {"1.", true, 1.0},
        {"1e+5", true, 1e5},
        {"2.4E1", true, 24.0},
        {"00012", true, 12.0},
        {"-0", true, -0.0},
        {"1e-400", true, 0.0},
        {"4e-320", true, 4e-320},
        {"", false, 0},
        {" ", false, 0},
        {".", false, 0},
        {"+", false, 0},
        {"24 ", false, 0},
        {"24abc", false, 0},
        {"1e", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"0x18", false, 0},
        {"0x1p3", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"nan", false, 0},
        {"NAN(1)", false, 0},
        {"1e400", false, 0},
        {"-1e400", false, 0},
        {"1,5", false, 0},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000",
         false, 0},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000001"
         "e-300",
         true, 0.0},
    };
    for (const RealCase& c : cases) {
        double value = -99.0;
        EXPECT_EQ(parseRealField(c.text, value), c.accepted) << "[" << c.text << "]";
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
            // strtod agrees on every accepted text.
            char* end = nullptr;
            // With end at the closing NUL, strtod has consumed the whole text and not just a
            // numeric start.
            EXPECT_EQ(std::strtod(c.text, &end), value) << c.text;
            EXPECT_EQ(*end, '\0') << c.text;
        } else {
            EXPECT_EQ(value, -99.0) << "a refused field leaves the value alone: " << c.text;
        }
    }
}

TEST(ProjectFieldsTest, IntFieldsAreIntegralAndWithinRange) {
    int value = -1;
    // Whole numbers from 0 to 1000000 pass even when written as reals, so 3.0 gives 3; 1e7 fails
    // on range and 2.5 on its fraction.
    EXPECT_TRUE(parseIntField("3.0", value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(parseIntField("1000000", value));
    EXPECT_EQ(value, 1000000);
    EXPECT_TRUE(parseIntField("-0", value));
    EXPECT_EQ(value, 0);
    for (const char* text : {"-1", "2.5", "1000001", "1e7", "", "x", "inf"}) {
        EXPECT_FALSE(parseIntField(text, value)) << text;
    }
}

TEST(ProjectFieldsTest, NumberTextsIgnoreTheProcessLocale) {
    // Copied at once, because a later setlocale call may overwrite the storage the pointer refers
    // to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (Debian's locales-all)";
    std::locale::global(std::locale("de_DE.UTF-8"));
    double value = 0.0;
    // Results are collected here and checked once the earlier locale is back, so the checks
    // themselves do not run under German number formatting.
    const bool parsed = parseRealField("0.25", value);
    const bool commaParsed = parseRealField("0,25", value);
    const std::string written = formatRealField(0.98);
    std::locale::global(std::locale::classic());
    // Comes after std::locale::global, which sets the C locale as well and would undo it.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(parsed);
    EXPECT_FALSE(commaParsed);
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(written, "0.97999999999999998");
}

TEST(ProjectFieldsTest, SplittingKeepsEmptyFieldsAndTrimmingOnlyTheEnds) {
    // Four separators give five fields, the one after the final bar being empty.
    EXPECT_EQ(splitFields("A|b||c|"), (std::vector<std::string_view>{"A", "b", "", "c", ""}));
    EXPECT_EQ(splitFields(""), (std::vector<std::string_view>{""}));
    EXPECT_EQ(trimLine(" \t END|x y \r"), "END|x y");
    EXPECT_EQ(trimLine(" \r\t"), "");
}

TEST(ProjectFieldsTest, HexCodecRoundTripsAndRefusesWhatAFileMustNotHold) {
    const std::string bytes = "Caf\xC3\xA9 | 1";
    // Written in upper case, read in either case. The bar becomes 7C, so an encoded text cannot
    // add fields to its record.
    EXPECT_EQ(hexEncodeField(bytes), "436166C3A9207C2031");
    std::string decoded = "stale";
    ASSERT_TRUE(hexDecodeField("436166c3a9207C2031", decoded));
    EXPECT_EQ(decoded, bytes);
    ASSERT_TRUE(hexDecodeField("", decoded));
    EXPECT_EQ(decoded, "");
    ASSERT_TRUE(hexDecodeField(std::string(160, 'A'), decoded));
    EXPECT_EQ(decoded.size(), 80u);

    decoded = "kept";
    // In turn: odd length, a non-hex digit, LF, CR, NUL, and 81 bytes where 80 are allowed.
    const std::vector<std::string> refused = {"414",  "41G0", "0A",
                                              "410D", "00",   std::string(162, 'A')};
    for (const std::string& hex : refused) {
        EXPECT_FALSE(hexDecodeField(hex, decoded)) << hex;
    }
    EXPECT_EQ(decoded, "kept");

    std::string notes;
    ASSERT_TRUE(hexDecodeNotesField("610D0A62", notes));
    EXPECT_EQ(notes, "a\r\nb");
    // 2048 digits are 1024 bytes, the largest notes; 2050 are 1025. Unlike descriptions, notes may
    // hold CR and LF, but still no NUL.
    EXPECT_TRUE(hexDecodeNotesField(std::string(2048, '4'), notes));
    EXPECT_FALSE(hexDecodeNotesField(std::string(2050, '4'), notes));
    EXPECT_FALSE(hexDecodeNotesField("6100", notes));
}

TEST(ProjectFieldsTest, SavableTextsAreTheOnesTheReaderTakesBack) {
    EXPECT_TRUE(isSavableDescription(std::string(80, 'x')));
    EXPECT_FALSE(isSavableDescription(std::string(81, 'x')));
    EXPECT_FALSE(isSavableDescription("a\nb"));
    EXPECT_FALSE(isSavableDescription("a\rb"));
    EXPECT_FALSE(isSavableDescription(std::string("a\0b", 3)));
    EXPECT_TRUE(isSavableNotes("line 1\r\nline 2\n"));
    EXPECT_TRUE(isSavableNotes(std::string(1024, 'x')));
    EXPECT_FALSE(isSavableNotes(std::string(1025, 'x')));
    EXPECT_FALSE(isSavableNotes(std::string("a\0b", 3)));
}

TEST(ProjectFieldsTest, LineRecordsInBothForms) {
    LineRecord line;
    ASSERT_TRUE(parseLineRecord(splitFields("L|0|1|40|0.9|5"), line));
    // The short form has no fields for the last three members: 40 and 0.9 are repeated for two of
    // them and the direction flag is false.
    EXPECT_EQ(line, (LineRecord{0, 1, 40.0, 0.9, 5.0, 40.0, 0.9, false}));
    ASSERT_TRUE(parseLineRecord(splitFields("L|1.0|2|50|0.98|10|30|0.95|1"), line));
    EXPECT_EQ(line, (LineRecord{1, 2, 50.0, 0.98, 10.0, 30.0, 0.95, true}));
    ASSERT_TRUE(parseLineRecord(splitFields("L|0|1|50|1|10|30|1|0"), line));
    EXPECT_FALSE(line.singleDirection);

    // The last field must be exactly 0 or 1: 1.0 and a blank before the 1 are refused there,
    // though 1.0 was accepted as a hub index above.
    const char* const refused[] = {
        "L|0|1|50|0.98|10|50|0.98|2",
        "L|0|1|50|1.5|10|50|0.98|1",
        "L|0|1|50|0.98|10|50|0.98| 1",
        "L|0|1|50|0.98|10|50|0.98|1.0",
        "L|0|1|50|0.98|10|50",
        "L|0.5|1|50|0.98|10",
        "L|-1|1|50|0.98|10",
        "L|0|1|-50|0.98|10",
        "L|0|1|50|0|10",
        "L|0|1|50|0.98|nan",
        "l|0|1|50|0.98|10",
    };
    for (const char* text : refused) {
        LineRecord untouched;
        EXPECT_FALSE(parseLineRecord(splitFields(text), untouched)) << text;
        EXPECT_EQ(untouched, LineRecord{}) << text;
    }
}

} // namespace
