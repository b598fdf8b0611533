#pragma once
#include "engine/core/Component.h"
#include "game/screenkit/TextLabelView.h"

// Tells the local player how to serve when their serve has waited this long: the key on a
// keyboard, the aim stick on a touch screen. Only time the match runs counts (a pause does
// not). Hidden again as soon as the serve starts.
class ServeHint : public engine::Component {
public:
    static constexpr float DefaultDelaySeconds = 5.0f;
    static constexpr const char* KeyboardHint = "Press Space to serve";
    static constexpr const char* TouchHint = "Drag the right stick to aim, let go to serve";

    TextLabelView hintText;
    float delaySeconds = DefaultDelaySeconds;

protected:
    void Update() override;

private:
    float waited_ = 0.0f;
};
