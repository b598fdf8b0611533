#pragma once
#include <functional>
#include <string>

#include "game/base/vocabulary/HubEvent.h"

// Tells the player that something they asked for did not work, in the alert popup of the
// scene that is open. That scene's UI presents the alerts while it exists; with no scene to
// present them (a tool, a test) the alert reaches only the log, which always has it.
class PlayerAlerts {
public:
    using Presenter = std::function<void(const std::string& title, const std::string& message)>;

    static void SetPresenter(const void* owner, Presenter presenter);
    // Only the owner that set the presenter takes it away.
    static void ClearPresenter(const void* owner);
    static void Show(const std::string& title, const std::string& message);

    // Raised after every alert (title, message), for whoever follows failures without a screen.
    static inline HubEvent<const std::string&, const std::string&> onShown{"onAlertShown"};
};
