#pragma once

// The entrance motion of popups and animated screens. Implementers run LeanMove when
// their component is enabled and LeanReset when it is disabled.
class IAnimationScript {
public:
    virtual ~IAnimationScript() = default;
    // Starts the entrance animation.
    virtual void LeanMove() = 0;
    // Stops the animations and puts the animated parts back.
    virtual void LeanReset() = 0;
};
