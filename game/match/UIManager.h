#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/match/TextLabelView.h"

class GamePlayScreen;

// The in-match UI controller: banners on the gameplay screen and the foul text label.
class UIManager : public engine::Component {
public:
    GamePlayScreen* gamePlayScreen = nullptr;
    TextLabelView FoulText;

    virtual void ShowSideOutMessage();
    virtual void ShowMatchPointText();
    virtual void ShowKitchenAreaFoul();
    virtual void ShowBallMissed();
    virtual void ShowBallOutside();
    virtual void PointScoreMessage();
    // "Your Serve" when the local player's team serves, else "Opponent Serve".
    virtual void ShowServeMessage();

    virtual void ShowFoulText(const std::string& foulMessage, bool showText);
};
