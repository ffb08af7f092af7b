/*
 * Runs the simulate and rule-check commands and checks the message box each one shows. A test
 * starts a command inside DialogScript::run, which answers the box, and then reads the recorded
 * titles and texts. Configuration and verdict are globals, so a spoiled value must be set before
 * the command runs.
 */
#include "app/simulate_command.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "engine/rule_check.h"
#include "gui_support/gui_test_support.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

class SimulateCommandTest : public GuiFixture {};

TEST_F(SimulateCommandTest, InvalidConfigurationIsRefusedWithCrcFailed) {
    Window window;
    window.show();
    g_timeStep = 0.0;
    std::string expected;
    // Takes the wording from the checker itself, so the dialog is held to the same message without
    // repeating it here.
    ASSERT_FALSE(checkConfigurationRules(expected));

    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([&] { window.simulate(); });
    EXPECT_EQ(script.titles(), QStringList({"CRC failed"}));
    EXPECT_EQ(script.texts(), QStringList({QString::fromStdString(expected)}));
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_FALSE(window.isBusy());
    EXPECT_EQ(window.stateStatusLabel()->text(), "Ready");
    EXPECT_FALSE(g_configValidated);
}

TEST_F(SimulateCommandTest, RuleCheckCommandShowsTheVerdict) {
    Window window;
    DialogScript passed;
    passed.then(pressButton(QMessageBox::Ok));
    passed.run([&] { runRuleCheckAction(&window); });
    EXPECT_EQ(passed.titles(), QStringList({"CRC passed"}));
    EXPECT_EQ(passed.texts(), QStringList({kCrcPassedText}));
    EXPECT_TRUE(g_configValidated);

    // Index 0 is reported as link #1. The flag is still true from the first half, so the last
    // check proves that a failed verdict clears it.
    g_lines[0].efficiencyAB = 0.0;
    DialogScript failed;
    failed.then(pressButton(QMessageBox::Ok));
    failed.run([&] { runRuleCheckAction(&window); });
    EXPECT_EQ(failed.titles(), QStringList({"CRC failed"}));
    EXPECT_EQ(failed.texts(), QStringList({"Invalid inter-HUB link #1"}));
    EXPECT_FALSE(g_configValidated);
}

} // namespace
