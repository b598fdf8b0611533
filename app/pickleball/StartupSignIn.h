#pragma once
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

protected:
    void Awake() override;
    void Update() override;

private:
    bool SignedIn() const;
    bool pressed_ = false;
    int waitedFrames_ = 0;
};
