/*
 * Checks where messages end up. notifyUser hands its text to g_messageSink if one is set and
 * otherwise to the installed notifier, whose messages the fixture gathers in notices; quiet mode
 * silences both ways. postStatusText knows only the sink and ignores quiet mode.
 */
#include "engine/message_routing.h"

#include "support/engine_fixture.h"

namespace {

using MessageRoutingTest = EngineFixture;

TEST_F(MessageRoutingTest, NotifyGoesToTheSinkElseTheNotifier) {
    notifyUser("first");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "first");

    std::vector<std::string> collected;
    g_messageSink = [&](const std::string& text) { collected.push_back(text); };
    notifyUser("second");
    EXPECT_EQ(collected, std::vector<std::string>{"second"});
    // The sink replaces the notifier instead of receiving a copy, so the count stays at one.
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(MessageRoutingTest, QuietModeDropsMessagesButNotStatusTexts) {
    std::vector<std::string> collected;
    g_messageSink = [&](const std::string& text) { collected.push_back(text); };
    g_quietMode = true;
    notifyUser("dropped");
    postStatusText("status");
    EXPECT_EQ(collected, std::vector<std::string>{"status"});
    // Without a sink a quiet message must not fall back to the notifier either.
    g_messageSink = nullptr;
    notifyUser("dropped too");
    EXPECT_TRUE(notices.empty());
}

TEST_F(MessageRoutingTest, StatusTextWithoutSinkIsDropped) {
    postStatusText("status");
    EXPECT_TRUE(notices.empty());
}

TEST_F(MessageRoutingTest, NotifierReceivesTheProductTitle) {
    std::string title;
    installNotifierHook([&](NoticeIcon, const std::string& t, const std::string&) { title = t; });
    notifyUser("x");
    EXPECT_EQ(title, "Orvalendrix Velquoran v2.6.01");
}

TEST_F(MessageRoutingTest, DefaultNotifierWritesToStandardError) {
    // Installing a null hook brings back the default notifier, which writes the title, a colon and
    // the text as one line.
    installNotifierHook(nullptr);
    ::testing::internal::CaptureStderr();
    notifyUser("Cannot save project.");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Orvalendrix Velquoran v2.6.01: Cannot save project.\n");
}

} // namespace
