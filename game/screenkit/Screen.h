#pragma once
#include "engine/core/Component.h"
#include "game/screenkit/ScreensEnum.h"

namespace CustomScreenNavigation {

// A full-screen page. Showing and hiding is activating and deactivating its object, so what
// a screen does when enabled or disabled runs on every show and hide.
class Screen : public engine::Component {
public:
    ScreensEnum thisScreen = ScreensEnum::SplashScreen;

    virtual void Show();
    virtual void Hide();

protected:
    void Start() override {}
};

}  // namespace CustomScreenNavigation
