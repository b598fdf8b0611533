/*
 * Forwards messages to the error log behind a switch, and raises a breakpoint signal only after
 * finding a tracer on the process.
 */
#include "game/base/vocabulary/DebugLogMessages.h"

#include <csignal>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace {
bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value is the tracing process's id, 0 when there is none; 10 is the length of the
        // label.
        if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    }
    return false;
}
}  // namespace

void DebugLogMessages::ShowErrorMessage(const std::string& message) const {
    if (showLogMessages) engine::Log::Error(message);
}

void DebugLogMessages::DebugBreak() const {
    // With no debugger to catch it, SIGTRAP's default action would end the process.
    if (DebuggerAttached()) std::raise(SIGTRAP);
}
