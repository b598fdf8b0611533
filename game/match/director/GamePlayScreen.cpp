#include "game/match/director/GamePlayScreen.h"

void GamePlayScreen::ShowSideOutMessage() { StartBanner("Side Out"); }
void GamePlayScreen::ShowMatchPointMessage() { StartBanner("Match Point"); }
void GamePlayScreen::ShowKitchenAreaFoulMessage() { StartBanner("Kitchen Area Foul"); }
void GamePlayScreen::BallMissedMessage() { StartBanner("Ball Missed"); }
void GamePlayScreen::BallOutsideMessage() { StartBanner("Ball Outside"); }
void GamePlayScreen::PointScoreMessage() { StartBanner("Score Point"); }
void GamePlayScreen::ShowServeMessage(bool isLocalTeamServing) {
    StartBanner(isLocalTeamServing ? "Your Serve" : "Opponent Serve");
}

void GamePlayScreen::StartBanner(const char* message) { StartTask(MatchPointMessage(message)); }

engine::Task GamePlayScreen::MatchPointMessage(std::string message) {
    matchPointFillingImage.Set(0.0f);
    co_await engine::NextFrame{};
    // Single-precision steps: 0.05 .. 1.05, then the counter reaches 1.1.
    float counter = 0.0f;
    for (;;) {
        counter += FillStep;
        if (!(counter < FillEnd)) break;
        matchPointFillingImage.Set(counter);
        co_await engine::NextFrame{};
    }
    messageText.Set(message, true);
    co_await engine::WaitForSeconds{MessageSeconds};
    matchPointFillingImage.Set(0.0f);
    messageText.SetVisible(false);
}
