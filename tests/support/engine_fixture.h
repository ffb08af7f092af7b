#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Puts the process-wide engine state back to a fresh start around each test and captures
// what the engine would show the user.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> notices; // texts that reached the notifier
};

void resetEngineState();
