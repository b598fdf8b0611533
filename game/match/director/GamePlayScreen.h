#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/TaskList.h"
#include "game/screenkit/FillImageView.h"
#include "game/screenkit/Screen.h"
#include "game/screenkit/TextLabelView.h"

// The gameplay screen's banner: a filling image, then the message for two seconds. Banners
// take turns: one asked for while another shows waits until that one has gone, so every
// banner is seen for its full time (a rally's reason, then its outcome).
class GamePlayScreen : public CustomScreenNavigation::Screen {
public:
    GamePlayScreen() { thisScreen = ScreensEnum::GamePlay; }

    static constexpr float FillStep = 0.05f;
    static constexpr float FillEnd = 1.1f;
    static constexpr float MessageSeconds = 2.0f;
    // A banner that yields ends after this long when another one waits.
    static constexpr float ShortestMessageSeconds = 1.2f;

    TextLabelView messageText;
    FillImageView matchPointFillingImage;

    void ShowSideOutMessage();
    void ShowMatchPointMessage();
    void ShowKitchenAreaFoulMessage();
    void BallMissedMessage();
    void BallOutsideMessage();
    void PointScoreMessage();
    void ShowServeMessage(bool isLocalTeamServing);

    // Queues a banner. onShown runs when its text appears. A banner put first goes before
    // every banner whose text has not appeared yet, also one that is still filling. A
    // yielding banner (news that goes stale, such as who serves) makes way for a waiting
    // one once it has been shown for the shortest time.
    void QueueBanner(std::string message, std::function<void()> onShown = {}, bool first = false, bool yields = false);
    // A banner is showing or waiting for its turn.
    bool BannersPending() const { return IsTaskRunning(worker_); }

    engine::Task MatchPointMessage(std::string message, std::function<void()> onShown = {}, bool yields = false);

protected:
    void OnDisable() override;

private:
    struct Banner {
        std::string message;
        std::function<void()> onShown;
        bool yields = false;
    };
    engine::Task ShowInTurn();
    // The next frame in which the match's time moves: a paused match holds its banner.
    static engine::Task NextPlayingFrame();

    std::deque<Banner> waiting_;
    std::optional<Banner> current_;
    bool currentShown_ = false;
    engine::TaskId worker_ = 0;
};
