/*
 * Checks the text form of a layout file in both directions and the limits on reading it from disk.
 * Positions go through layoutFileText and back through parseLayoutText, which also gets the
 * expected HUB count and sorts bad content into Mismatch or BadElement. The tests of
 * readLayoutFile put real files, a directory, a device and a FIFO in its way and expect Unreadable
 * wherever the content must not be taken in. The tests share no state: each one that needs a
 * folder makes its own temporary one.
 */
#include "views/layout_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include <sys/stat.h>

namespace {

// Pastes both arguments in verbatim, so a case can pass a wrong type or a wrong element count and
// still get a well-formed frame around it.
QByteArray layoutWith(const QByteArray& positions, const QByteArray& schema = "1") {
    return "{\"positions\": " + positions + ", \"schema\": " + schema + "}";
}

// Uses one fixed name and truncates, so a second call in the same folder replaces the earlier
// file. The local QFile closes when the function returns, which flushes the content before the
// caller reads the path.
QString writeFile(const QTemporaryDir& folder, const QByteArray& content) {
    const QString path = folder.filePath(QStringLiteral("plan.ezulayout.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
}

TEST(LayoutFileTest, IntegralPositionsGiveTheIndentedFormByteForByte) {
    const QByteArray expected = "{\n"
                                "    \"positions\": [\n"
                                "        [\n"
                                "            0,\n"
                                "            0\n"
                                "        ],\n"
                                "        [\n"
                                "            380,\n"
                                "            -1000000\n"
                                "        ]\n"
                                "    ],\n"
                                "    \"schema\": 1\n"
                                "}\n";
    EXPECT_EQ(layoutFileText({{0.0, 0.0}, {380.0, -1000000.0}}), expected);
    EXPECT_EQ(layoutFileText({}), "{\n    \"positions\": [\n    ],\n    \"schema\": 1\n}\n");
}

TEST(LayoutFileTest, NumbersAreShortestAndRoundTripExactly) {
    const QByteArray text = layoutFileText({{0.1, 1.0 / 3.0}, {1e-7, -2.5e20}});
    // The searched text includes the indentation and the line end, so the whole number is pinned:
    // 0.10000000000000001 would not match.
    EXPECT_NE(text.indexOf("            0.1,\n"), -1) << text.toStdString();
    EXPECT_NE(text.indexOf("            0.3333333333333333\n"), -1);
    EXPECT_NE(text.indexOf("            1e-07,\n"), -1);
    EXPECT_NE(text.indexOf("            -2.5e+20\n"), -1);

    // The fixed seed gives the same coordinates on every run. Scaling y by 1e-9 mixes large and
    // tiny magnitudes in one file.
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> coordinate(-kLayoutCoordinateLimit,
                                                      kLayoutCoordinateLimit);
    std::vector<QPointF> positions;
    for (int i = 0; i < 32; ++i) {
        positions.emplace_back(coordinate(random), coordinate(random) * 1e-9);
    }
    // A random draw would hardly hit the ends of the range, so the last pair is set to them; both
    // ends must still be accepted.
    positions.back() = {kLayoutCoordinateLimit, -kLayoutCoordinateLimit};
    const LayoutReading reading = parseLayoutText(layoutFileText(positions), 32);
    ASSERT_EQ(reading.outcome, LayoutReading::Read);
    ASSERT_EQ(reading.positions.size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Compared exactly, without a tolerance: writing and reading back must not change a single
        // bit of value.
        EXPECT_EQ(reading.positions[i].x(), positions[i].x()) << i;
        EXPECT_EQ(reading.positions[i].y(), positions[i].y()) << i;
    }
}

TEST(LayoutFileTest, ContentIsCheckedAgainstTheHubCount) {
    // The cases run against two HUBs. Mismatch stands for a document that is wrong as a whole (not
    // JSON, schema, element count), BadElement for a list of the right length in which one entry
    // is unusable.
    const struct {
        const char* name;
        QByteArray text;
        LayoutReading::Outcome outcome;
    } cases[] = {
        {"two HUBs", layoutWith("[[1, 2], [3.5, -4]]"), LayoutReading::Read},
        {"schema 1.0", layoutWith("[[1, 2], [3, 4]]", "1.0"), LayoutReading::Read},
        {"extra members",
         "{\"note\": \"x\", \"positions\": [[1, 2], [3, 4]], \"schema\": 1, \"z\": [1]}",
         LayoutReading::Read},
        {"limit itself", layoutWith("[[1000000, -1000000], [0, 0]]"), LayoutReading::Read},
        {"not JSON", "positions = 1", LayoutReading::Mismatch},
        {"empty file", "", LayoutReading::Mismatch},
        {"top level array", "[[1, 2], [3, 4]]", LayoutReading::Mismatch},
        {"schema as text", layoutWith("[[1, 2], [3, 4]]", "\"1\""), LayoutReading::Mismatch},
        {"schema 1.5", layoutWith("[[1, 2], [3, 4]]", "1.5"), LayoutReading::Mismatch},
        {"schema 2", layoutWith("[[1, 2], [3, 4]]", "2"), LayoutReading::Mismatch},
        {"no schema", "{\"positions\": [[1, 2], [3, 4]]}", LayoutReading::Mismatch},
        {"positions an object", layoutWith("{\"0\": [1, 2]}"), LayoutReading::Mismatch},
        {"three HUBs", layoutWith("[[1, 2], [3, 4], [5, 6]]"), LayoutReading::Mismatch},
        {"beyond the limit", layoutWith("[[1, 2], [1000000.5, 0]]"), LayoutReading::BadElement},
        {"beyond the negative limit", layoutWith("[[0, -1000001], [1, 2]]"),
         LayoutReading::BadElement},
        {"three numbers", layoutWith("[[1, 2, 3], [3, 4]]"), LayoutReading::BadElement},
        {"one number", layoutWith("[[1, 2], [3]]"), LayoutReading::BadElement},
        {"number as text", layoutWith("[[1, \"2\"], [3, 4]]"), LayoutReading::BadElement},
        {"null coordinate", layoutWith("[[1, null], [3, 4]]"), LayoutReading::BadElement},
        {"element an object", layoutWith("[{\"x\": 1, \"y\": 2}, [3, 4]]"),
         LayoutReading::BadElement},
        {"element a number", layoutWith("[1, [3, 4]]"), LayoutReading::BadElement},
    };
    for (const auto& c : cases) {
        const LayoutReading reading = parseLayoutText(c.text, 2);
        EXPECT_EQ(reading.outcome, c.outcome) << c.name;
        // One bad entry discards the good ones too: "beyond the limit" starts with the valid [1,
        // 2], yet no position is returned.
        EXPECT_EQ(reading.positions.empty(), c.outcome != LayoutReading::Read) << c.name;
    }
    const LayoutReading read = parseLayoutText(layoutWith("[[1, 2], [3.5, -4]]"), 2);
    EXPECT_EQ(read.positions, (std::vector<QPointF>{{1.0, 2.0}, {3.5, -4.0}}));
}

TEST(LayoutFileTest, ReadingStopsAtTheSizeLimit) {
    QTemporaryDir folder;
    const QByteArray content = layoutWith("[[1, 2]]");
    // Trailing blanks are legal JSON whitespace, so they bring the file to exactly the size limit
    // without changing what it says.
    const QByteArray padding(kLayoutFileSizeLimit - content.size(), ' ');
    const QString path = writeFile(folder, content + padding);
    EXPECT_EQ(readLayoutFile(path, 1).outcome, LayoutReading::Read);
    // One byte more, and the content would still parse; only the size can cause this refusal.
    writeFile(folder, content + padding + " ");
    EXPECT_EQ(readLayoutFile(path, 1).outcome, LayoutReading::Unreadable);
    EXPECT_EQ(readLayoutFile(folder.filePath("missing.ezulayout.json"), 1).outcome,
              LayoutReading::Unreadable);
    // A directory exists but is no file to read.
    EXPECT_EQ(readLayoutFile(folder.path(), 1).outcome, LayoutReading::Unreadable);
}

// A device that reads for ever and a FIFO without a writer, whose open would block: both are
// refused before anything is opened.
TEST(LayoutFileTest, DevicesAndFifosAreNotOpened) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(readLayoutFile(QStringLiteral("/dev/zero"), 1).outcome, LayoutReading::Unreadable);
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.ezulayout.json"));
    // Must succeed before going on: a missing path is Unreadable as well, so without the FIFO the
    // next check would pass for the wrong reason.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(readLayoutFile(fifo, 1).outcome, LayoutReading::Unreadable);
    // Catches an attempt to read the endless device that gives up only after a long time.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

} // namespace
