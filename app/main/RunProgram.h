#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CPlatform.h"

namespace velmoor {

// The program's run, the same on every system; each system's entry file (main.cpp, WinMain.cpp)
// hands it the process's arguments and its window backend.
struct ProgramStart {
    // The arguments in UTF-8, the program file first.
    std::vector<std::string> args;
    // The text after the program name as the system has it, where it has one (Windows); else
    // the arguments joined stand in.
    std::optional<std::string> commandLine;
    // The window system's backend, or null when it cannot start (no display).
    std::function<std::unique_ptr<CPlatform>()> createPlatform;
};

// Runs the program and returns its exit code; may end the process itself (see RunProgram.cpp).
int RunProgram(const ProgramStart& start);

}  // namespace velmoor
