#pragma once
#include <functional>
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
class MatchPause;
class ScreenNavigationManager;
struct MatchSummary;

// The in-match UI controller: banners on the gameplay screen, the foul text label, the
// game-over screen and the leave-the-match confirmation.
class UIManager : public engine::Component, public IRulesBanners {
public:
    // Told the text of every banner when it appears, in the order they appear (the match
    // log listens).
    static inline HubEvent<const std::string&> onBanner{"onBanner"};
    // A rally's outcome banner that gives the team a point has appeared: the scoreboard
    // counts the point from then on, ahead of the rules engine's own report.
    static inline HubEvent<TeamType> onPointShown{"onPointShown"};

    // The play scene's header (a GamePlayHeaderUI), made the navigation's header at start.
    IHeader* gamePlayHeaderUI = nullptr;
    GamePlayScreen* gamePlayScreen = nullptr;
    ConfirmationPopUp* gameLeaveConfirmationPopUp = nullptr;
    TextLabelView FoulText;
    ScreenNavigationManager* screenNavigationManager = nullptr;
    MatchPause* matchPause = nullptr;

    void ShowSideOutMessage() override;
    void ShowMatchPointText() override;
    virtual void ShowKitchenAreaFoul();
    virtual void ShowBallMissed();
    virtual void ShowBallOutside();
    virtual void PointScoreMessage();
    // "Your Serve" when the local player's team serves, else "Opponent Serve". It goes
    // before banners that have not appeared yet: it is shown before the serve it announces.
    virtual void ShowServeMessage();

    // A rally's outcome, after its reason: who won the point, who serves after a side out,
    // or that the serving team's second server serves.
    virtual void ShowPointFor(TeamType winner);
    virtual void ShowSideOutFor(TeamType nextServingTeam);
    virtual void ShowSecondServeFor(TeamType servingTeam);
    // A banner is showing or waiting for its turn.
    bool BannersPending() const;

    virtual void ShowFoulText(const std::string& foulMessage, bool showText);

    // Goes to the game-over screen and fills it.
    virtual void ShowGameOverScreen(TeamType winner, int score, int coins, bool isWinner);
    // The final score and what the match earned, on the game-over screen.
    virtual void ShowMatchSummary(const MatchSummary& summary);
    virtual void ShowGameLeaveConfirmationPopUp();
    // Answers an open leave confirmation with no; false when none is open.
    bool CancelGameLeaveConfirmation();
    // The navigation's current screen; without a navigation, the last screen this
    // controller went to (GamePlay at the start).
    ScreensEnum GetCurrentScreen() const;

protected:
    void Start() override;

private:
    void Banner(const std::string& text, std::function<void()> onShown = {}, bool first = false, bool yields = false);
    ScreensEnum shownScreen_ = ScreensEnum::GamePlay;
};
