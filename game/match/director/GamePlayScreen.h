#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/screenkit/FillImageView.h"
#include "game/screenkit/Screen.h"
#include "game/screenkit/TextLabelView.h"

// The gameplay screen's banner: a filling image, then the message for two seconds.
// Banners started in the same frame share the label: the text set last is the one seen,
// and the first banner to finish hides it.
class GamePlayScreen : public CustomScreenNavigation::Screen {
public:
    GamePlayScreen() { thisScreen = ScreensEnum::GamePlay; }

    static constexpr float FillStep = 0.05f;
    static constexpr float FillEnd = 1.1f;
    static constexpr float MessageSeconds = 2.0f;

    TextLabelView messageText;
    FillImageView matchPointFillingImage;

    void ShowSideOutMessage();
    void ShowMatchPointMessage();
    void ShowKitchenAreaFoulMessage();
    void BallMissedMessage();
    void BallOutsideMessage();
    void PointScoreMessage();
    void ShowServeMessage(bool isLocalTeamServing);

    engine::Task MatchPointMessage(std::string message);

private:
    void StartBanner(const char* message);
};
