#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/screenkit/IHeader.h"
#include "game/screenkit/Screen.h"

// Shows one screen of the scene at a time, remembers the way back and keeps the header
// in step with the current screen and the player's sign-in state.
class ScreenNavigationManager : public engine::Component {
public:
    static inline ScreenNavigationManager* Instance = nullptr;

    IHeader* headerUI = nullptr;
    CustomScreenNavigation::Screen* CurrentScreen = nullptr;
    std::vector<CustomScreenNavigation::Screen*> previousScreens;
    std::vector<CustomScreenNavigation::Screen*> allScreens;

    void NextScreen(ScreensEnum screen);
    void GoBackToPreviousScreen();
    CustomScreenNavigation::Screen* GetScreen(ScreensEnum screen) const;
    void SetCurrentScreenHeader(IHeader* header) { headerUI = header; }
    IHeader* GetHeader() const { return headerUI; }
    void PopUntil() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateHeader();
};
