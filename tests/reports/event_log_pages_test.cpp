/*
 * Checks how the simulation event log is laid out on PDF pages and how its events are sorted. An
 * EventLogPages object carries the state between calls: the page being written, the finished
 * pages, the page number and the height y of the next line. A page has to be started before lines
 * are written to it, and writing can start further pages by itself.
 */
#include "reports/event_log_pages.h"

#include "support/pdf_page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The message lines written below the header of the first page.
std::vector<std::string> wrapped(const std::string& message) {
    EventLogPages pages;
    startEventLogPage(pages);
    wrapEventLogMessage(pages, message);
    std::vector<std::string> texts;
    for (const ShownLine& line : shownLines(pages.page)) {
        texts.push_back(line.text);
    }
    // Drops the page header, which is the first line shown. Only the current page is read, so the
    // message must fit on page one.
    texts.erase(texts.begin());
    return texts;
}

TEST(EventLogPagesTest, PageStartsWithItsNumberedHeader) {
    EventLogPages pages;
    startEventLogPage(pages);
    EXPECT_EQ(pages.page, "BT /F1 9.000 Tf 42.000 812.000 Td (Orvalendrix Velquoran v2.6.01 | "
                          "Simulation Event Log | Page 1) Tj ET\n");
    EXPECT_EQ(pages.y, 790);
    EXPECT_TRUE(pages.pages.empty());
    // Starting a page files the current one under the finished pages, so two remain there once
    // page 3 is open.
    startEventLogPage(pages);
    startEventLogPage(pages);
    EXPECT_EQ(pages.pageNumber, 3);
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_NE(pages.page.find("| Page 3) Tj"), std::string::npos);
}

TEST(EventLogPagesTest, LinesMoveDownAndBreakThePageBelow55) {
    EventLogPages pages;
    startEventLogPage(pages);
    // A line is drawn at the current y, which then drops by the font size plus 6: 19 for size 13
    // and 15 for size 9.
    EXPECT_EQ(writeEventLogLine(pages, "SCENARIO: x", 13), 790 - 19);
    EXPECT_EQ(shownLines(pages.page).back().operands, "13.000 Tf 44.000 790.000");
    pages.y = 55;
    writeEventLogLine(pages, "still here", 9);
    EXPECT_EQ(pages.pageNumber, 1);
    // The limit is tested before drawing: 55 still fits, anything lower moves the line to a new
    // page.
    pages.y = 54.9;
    EXPECT_EQ(writeEventLogLine(pages, "next page", 9), 790 - 15);
    EXPECT_EQ(pages.pageNumber, 2);
    ASSERT_EQ(pages.pages.size(), 1u);
    const std::vector<ShownLine> second = shownLines(pages.page);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].text, "next page");
    EXPECT_EQ(second[1].operands, "9.000 Tf 44.000 790.000");
}

TEST(EventLogPagesTest, WrappedMessagesStartANewPageWhenFull) {
    EventLogPages pages;
    startEventLogPage(pages);
    // The first 102 characters are drawn at 60, y falls to 45, and the other 48 go to the top of
    // page 2.
    pages.y = 60;
    EXPECT_EQ(wrapEventLogMessage(pages, std::string(150, 'x')), 790 - 15);
    EXPECT_EQ(pages.pageNumber, 2);
    EXPECT_EQ(shownLines(pages.pages[0]).back().text, std::string(102, 'x'));
    EXPECT_EQ(shownLines(pages.page).back().text, std::string(48, 'x'));
}

struct WrapCase {
    const char* name;
    std::string message;
    std::vector<std::string> lines;
};

TEST(EventLogPagesTest, WrapsAt102CharactersPreferringALateBlank) {
    const std::string a102(102, 'a');
    const std::string head40 = std::string(40, 'h');
    // A blank is used for a break only if it comes late enough in the line: at offset 20 it is
    // ignored and the cut falls at 102 (20 + 1 + 81 characters), at offset 40 it is taken. A blank
    // directly after 102 characters also counts, so the full line stays whole. Each control
    // character becomes its own blank, which is why "\r\t" leaves two.
    const WrapCase cases[] = {
        {"exactly 102", a102, {a102}},
        {"103 without blanks", a102 + "b", {a102, "b"}},
        {"250 without blanks",
         std::string(250, 'c'),
         {std::string(102, 'c'), std::string(102, 'c'), std::string(46, 'c')}},
        {"blank too early is ignored",
         std::string(20, 'd') + " " + std::string(120, 'e'),
         {std::string(20, 'd') + " " + std::string(81, 'e'), std::string(39, 'e')}},
        {"late blank breaks", head40 + " " + std::string(70, 'f'), {head40, std::string(70, 'f')}},
        {"blank right at 102", a102 + " tail", {a102, "tail"}},
        // The line ends at the last blank; the blanks after it are skipped.
        {"blanks at a break are skipped",
         head40 + "    " + std::string(70, 'g'),
         {head40 + "   ", std::string(70, 'g')}},
        {"line breaks and tabs become blanks", "one\ntwo\r\tthree", {"one two  three"}},
        {"empty", "", {"(empty)"}},
        {"blanks only", "   ", {"   "}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(wrapped(c.message), c.lines) << c.name;
    }
}

TEST(EventLogPagesTest, SortKeepsTheLogOrderOfEqualTimes) {
    // The second member is the position in the log, so a sort that is not stable would show up as
    // 3 before 1 or 4 before 0.
    std::vector<EventOrder> events = {{2.0, 0}, {0.0, 1}, {1.0, 2}, {0.0, 3}, {2.0, 4}, {1.0, 5}};
    sortEventsByTime(events);
    std::vector<std::uint64_t> order;
    for (const EventOrder& event : events) {
        order.push_back(event.line);
    }
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(order, (std::vector<std::uint64_t>{1, 3, 2, 5, 0, 4}));
}

} // namespace
