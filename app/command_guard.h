#pragma once

// Menu and toolbar commands that run out of memory end with a message instead of ending the
// program.

#include <new>
#include <utility>

inline constexpr const char* kCommandOutOfMemoryTitle = "Not enough memory";
inline constexpr const char* kCommandOutOfMemoryText =
    "There was not enough memory to finish this command, so it was stopped.\n"
    "Close other programs or make the run smaller (fewer intervals or resources), then try "
    "again.";

// Tells the user that a command was stopped for want of memory.
void showCommandOutOfMemory();

// The command, wrapped so that an allocation failure inside it ends only the command.
template <typename Command> auto guardedCommand(Command command) {
    return [command = std::move(command)]() mutable {
        try {
            command();
        } catch (const std::bad_alloc&) {
            showCommandOutOfMemory();
        }
    };
}
