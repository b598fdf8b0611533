#pragma once
#include <string>

#include "engine/core/Component.h"

// The switchable diagnostics logger: lines reach the error log only while showLogMessages is set.
class DebugLogMessages : public engine::Component {
public:
    bool showLogMessages = false;

    void ShowErrorMessage(const std::string& message) const;
    // Pauses in an attached debugger; does nothing without one.
    void DebugBreak() const;
};
