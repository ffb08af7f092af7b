/*
 * Checks that a guarded command that runs out of memory ends in a message box instead of letting
 * the exception out, and that other commands run unchanged.
 */
#include "app/command_guard.h"

#include "gui_support/gui_test_support.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

class CommandGuardTest : public GuiFixture {};

TEST_F(CommandGuardTest, ACommandOutOfMemoryEndsWithAMessageAndTheProgramGoesOn) {
    int after = 0;
    auto command = guardedCommand([&after] {
        throw std::bad_alloc();
        // Never reached, since the throw leaves the lambda first; the count of 0 below shows that
        // the command was cut short.
        ++after;
    });
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([&command] { command(); });
    EXPECT_TRUE(script.allStepsDone());
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(script.titles(), QStringList{kCommandOutOfMemoryTitle});
    EXPECT_EQ(script.texts(), QStringList{kCommandOutOfMemoryText});
    EXPECT_EQ(after, 0);

    // A command that does not run out of memory runs as it is.
    auto plain = guardedCommand([&after] { ++after; });
    plain();
    EXPECT_EQ(after, 1);
}

} // namespace
