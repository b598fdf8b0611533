#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/base/vocabulary/HubEvent.h"

// Signs in from the command line (--login) the way the login screen would: once the home
// scene shows its login screen, it presses guest, Facebook or Apple, then runs `then`. A
// failed attempt (the game alerts the player) is tried again after a growing pause until
// the give-up time; the login screen says how it goes.
class StartupSignIn : public engine::Component {
public:
    std::string method;           // "guest", "facebook" or "apple"
    std::function<void()> then;   // after a successful sign-in

    static void Begin(const std::string& method, std::function<void()> then);
    // Set when a sign-in gave up; the program then ends with an error.
    static inline bool failed = false;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Clock = std::chrono::steady_clock;

    bool SignedIn() const;
    // Presses the button, or first has Facebook initialised again when it could not be reached.
    void Attempt();
    void AttemptFailed(const std::string& why);
    void ShowStatus(const std::string& text) const;
    void CloseAlert() const;
    std::string Provider() const;

    int attempts_ = 0;
    bool pressed_ = false;
    bool initializing_ = false;
    Clock::time_point started_ = Clock::now();
    Clock::time_point attemptStarted_;
    Clock::time_point nextAttempt_ = Clock::now();
    HubEvent<const std::string&, const std::string&>::HandlerId alertHandler_ = 0;
};
