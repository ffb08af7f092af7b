/*
 * Checks that long text is shortened before it goes into messages, first on the cutting function
 * alone, then on the text produced by the rule check, a congestion stop and a run's event log. The
 * later tests share one oversized id and its expected short form, so a message built without the
 * cut fails them.
 */
#include "engine/quoted_text.h"

#include "engine/configuration_state.h"
#include "engine/critical_stops.h"
#include "engine/rule_check.h"
#include "engine/simulation_run.h"
#include "support/network_builder.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string k80(80, 'a');

// The limit counts bytes, and the dots come on top of it, so 81 plain bytes give 80 plus "...". A
// character that would straddle the limit is dropped whole: 79 letters plus a two-byte character
// end at byte 81, so only the 79 letters remain, while 78 plus two fit exactly.
TEST(QuotedTextTest, CutsAfterEightyBytesAtACharacterBoundary) {
    const std::string e = "\xC3\xA9";         // two bytes
    const std::string g = "\xF0\x9F\x98\x80"; // four bytes
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", ""},
        {"HUB1_Prov1", "HUB1_Prov1"},
        {k80, k80},
        {k80 + "b", k80 + "..."},
        {std::string(79, 'a') + e + "b", std::string(79, 'a') + "..."},
        {std::string(78, 'a') + e + "b", std::string(78, 'a') + e + "..."},
        {std::string(77, 'a') + g + "b", std::string(77, 'a') + "..."},
        {std::string(76, 'a') + g + "b", std::string(76, 'a') + g + "..."},
        // Bytes that are no UTF-8 are cut where the limit falls.
        {std::string(90, '\x80'), std::string(80, '\x80') + "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedText(c.text), c.quoted) << c.text.size();
    }
}

class LongIdTest : public RunFixture {
protected:
    // The final "1" lies far past the cut, so it must not show in the quoted form.
    const std::string longId = std::string(1 << 20, 'x') + "1";
    const std::string quoted = std::string(80, 'x') + "...";
};

// Two Sinkers sharing a megabyte id: the rule check's text stays short.
TEST_F(LongIdTest, RuleCheckTextsQuoteAtMostEightyBytes) {
    installEmptyHubs(1);
    g_hubs[0].sinkers = {resource(longId, 1.0), resource(longId, 1.0)};
    std::string message;
    EXPECT_FALSE(checkConfigurationRules(message));
    EXPECT_EQ(message, "Duplicate resource ID: " + quoted + ". Edit the ID to make it unique.");
}

TEST_F(LongIdTest, RunTextsQuoteAtMostEightyBytes) {
    const CriticalStop stop = localConsumerCongestionStop(1.0, 0, longId, 20.0, 20.0, 10.0, 1.0);
    EXPECT_NE(stop.text.find("| Consumer " + quoted + "\n"), std::string::npos);
    // The bound covers the whole text, so it also fails if the full id appears anywhere besides
    // the Consumer line.
    EXPECT_LT(stop.text.size(), 400u);

    installEmptyHubs(1);
    g_hubs[0].providers.push_back(resource("P1", 10.0));
    g_hubs[0].consumers.push_back(resource("C1", 10.0));
    ResourceRecord battery = resource(longId, 10.0);
    // 10% lies below the operational minimum of 25%, which triggers the log entry that quotes the
    // id.
    battery.initialSoc = 10.0;
    g_hubs[0].bStorage.push_back(battery);
    g_duration = 1.0;
    g_timeStep = 1.0;
    ezuRun({});
    EXPECT_TRUE(logged("t=0.000 h | INFO | " + quoted +
                       " initial SOC=10.000% outside operational [25.000,95.000]%; permitted "
                       "initial condition"));
}

} // namespace
