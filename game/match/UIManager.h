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

    void ShowSideOutMessage();
    void ShowMatchPointText();
    void ShowKitchenAreaFoul();
    void ShowBallMissed();
    void ShowBallOutside();
    void PointScoreMessage();
    // "Your Serve" when the local player's team serves, else "Opponent Serve".
    void ShowServeMessage();

    void ShowFoulText(const std::string& foulMessage, bool showText);
};
