#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.h"

// Signs in from the command line (--login) the way the login screen would: once the home
// scene shows its login screen, it presses guest, Facebook or Apple, then runs `then`.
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

private:
    bool SignedIn() const;
    bool pressed_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};
