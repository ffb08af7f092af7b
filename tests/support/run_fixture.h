#pragma once

#include "support/engine_fixture.h"
#include "support/temp_folder.h"

#include <cstddef>
#include <string>

// For tests that run simulations: runs write their event-log PDF under the current directory,
// here a fresh folder, and the tests look into the event log.
class RunFixture : public EngineFixture {
protected:
    TempFolder folder;
    CurrentDirectoryGuard inFolder{folder.path()};

    // Whether the event log holds exactly this line.
    bool logged(const std::string& line) const;
    // How many event-log lines contain the marker.
    std::size_t countLines(const std::string& marker) const;
};
