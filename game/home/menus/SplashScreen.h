#pragma once
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/Screen.h"

// The first screen: the logo slides in and pulses; after 3 seconds the login screen follows.
class SplashScreen : public CustomScreenNavigation::Screen, public IAnimationScript {
public:
    engine::ui::Image* logoImage = nullptr;

    void LeanMove() override;
    void LeanReset() override {}

protected:
    void Start() override;
    void OnEnable() override { LeanMove(); }

private:
    engine::Task ShowLoginLater();
};
