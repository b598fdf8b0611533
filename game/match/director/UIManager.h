#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/gameplay/rules/IRulesBanners.h"
#include "game/screenkit/ScreensEnum.h"
#include "game/screenkit/TextLabelView.h"

class ConfirmationPopUp;
class GamePlayScreen;
class IHeader;
class ScreenNavigationManager;

// The in-match UI controller: banners on the gameplay screen, the foul text label, the
// game-over screen and the leave-the-match confirmation.
class UIManager : public engine::Component, public IRulesBanners {
public:
    // Told the text of every banner operation that runs (the match log listens).
    static inline HubEvent<const std::string&> onBanner{"onBanner"};

    // The play scene's header (a GamePlayHeaderUI), made the navigation's header at start.
    IHeader* gamePlayHeaderUI = nullptr;
    GamePlayScreen* gamePlayScreen = nullptr;
    ConfirmationPopUp* gameLeaveConfirmationPopUp = nullptr;
    TextLabelView FoulText;
    ScreenNavigationManager* screenNavigationManager = nullptr;

    void ShowSideOutMessage() override;
    void ShowMatchPointText() override;
    virtual void ShowKitchenAreaFoul();
    virtual void ShowBallMissed();
    virtual void ShowBallOutside();
    virtual void PointScoreMessage();
    // "Your Serve" when the local player's team serves, else "Opponent Serve".
    virtual void ShowServeMessage();

    virtual void ShowFoulText(const std::string& foulMessage, bool showText);

    // Goes to the game-over screen and fills it.
    virtual void ShowGameOverScreen(TeamType winner, int score, int coins, bool isWinner);
    virtual void ShowGameLeaveConfirmationPopUp();
    // The navigation's current screen; without a navigation, the last screen this
    // controller went to (GamePlay at the start).
    ScreensEnum GetCurrentScreen() const;

protected:
    void Start() override;

private:
    void Banner(const char* text);
    ScreensEnum shownScreen_ = ScreensEnum::GamePlay;
};
