/*
 * Keeps one shared presenter tagged with its owner; Show logs an alert, presents it if it can,
 * then raises onShown.
 */
#include "game/screenkit/PlayerAlerts.h"

#include "engine/core/Log.h"

namespace {
struct Current {
    const void* owner = nullptr;
    PlayerAlerts::Presenter presenter;
};
Current& Presenting() {
    static Current current;
    return current;
}
}  // namespace

void PlayerAlerts::SetPresenter(const void* owner, Presenter presenter) {
    Presenting() = {owner, std::move(presenter)};
}

void PlayerAlerts::ClearPresenter(const void* owner) {
    // A previous owner clearing late must not remove the presenter that has since replaced its
    // own.
    if (Presenting().owner == owner) Presenting() = {};
}

void PlayerAlerts::Show(const std::string& title, const std::string& message) {
    engine::Log::Warning("alert shown: " + title + ": " + message);
    // A copy: presenting may replace the presenter (a scene change).
    Presenter presenter = Presenting().presenter;
    if (presenter) presenter(title, message);
    onShown.Raise(title, message);
}
