#pragma once

// The twelve cards of the main window's scenario overview.

#include <QString>

#include <array>

inline constexpr int kOverviewCardCount = 12;

// Card captions, in card order.
const std::array<QString, kOverviewCardCount>& overviewCardCaptions();

// Card values of the current configuration, in card order.
std::array<QString, kOverviewCardCount> overviewCardValues();
