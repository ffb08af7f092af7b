#pragma once

// Read-only texts that describe the current configuration (CR LF line ends).

#include <string>

// The network configuration summary shown by the main window.
std::string networkConfigurationSummary();

// The same text; the main window's status refresh asks for it under this name.
std::string configurationSummaryText();

// The market settlement settings and every tariff, per HUB.
std::string tariffSummaryText();
