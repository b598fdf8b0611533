/*
 * Shows banners one at a time. Requests land in waiting_, and a single worker task, ShowInTurn,
 * moves the front one into current_ and awaits its fill, text and display time before it takes the
 * next. The worker ends when the queue is empty and the next request starts a new one, so a
 * running worker is also the sign that banners are pending.
 */
#include "game/match/director/GamePlayScreen.h"

#include "engine/core/Time.h"

void GamePlayScreen::ShowSideOutMessage() { QueueBanner("Side Out"); }
void GamePlayScreen::ShowMatchPointMessage() { QueueBanner("Match Point"); }
void GamePlayScreen::ShowKitchenAreaFoulMessage() { QueueBanner("Kitchen Area Foul"); }
void GamePlayScreen::BallMissedMessage() { QueueBanner("Ball Missed"); }
void GamePlayScreen::BallOutsideMessage() { QueueBanner("Ball Outside"); }
void GamePlayScreen::PointScoreMessage() { QueueBanner("Score Point"); }
void GamePlayScreen::ShowServeMessage(bool isLocalTeamServing) {
    QueueBanner(isLocalTeamServing ? "Your Serve" : "Opponent Serve");
}

void GamePlayScreen::QueueBanner(std::string message, std::function<void()> onShown, bool first, bool yields) {
    Banner banner{std::move(message), std::move(onShown), yields};
    // With A filling, B waiting and an urgent U, A goes back to the front and U before it, giving
    // U, A, B. Once A's text is up it is left alone and U follows it.
    if (first && current_ && !currentShown_) {
        // The one still filling starts again after the urgent one.
        StopTask(worker_);
        waiting_.push_front(std::move(*current_));
        current_.reset();
    }
    // Of two urgent banners that both wait, the later one goes first.
    if (first) waiting_.push_front(std::move(banner));
    else waiting_.push_back(std::move(banner));
    if (!IsTaskRunning(worker_)) worker_ = StartTask(ShowInTurn());
}

engine::Task GamePlayScreen::ShowInTurn() {
    while (!waiting_.empty()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        currentShown_ = false;
        co_await MatchPointMessage(
            current_->message,
            [this] {
                currentShown_ = true;
                if (current_ && current_->onShown) current_->onShown();
            },
            current_->yields);
        current_.reset();
    }
}

void GamePlayScreen::OnDisable() {
    // Hiding the screen ends its tasks: what was waiting is not shown later.
    waiting_.clear();
    // The ended worker no longer gets to its own reset.
    current_.reset();
}

engine::Task GamePlayScreen::NextPlayingFrame() {
    co_await engine::NextFrame{};
    while (engine::Time::timeScale() <= 0.0f) co_await engine::NextFrame{};
}

engine::Task GamePlayScreen::MatchPointMessage(std::string message, std::function<void()> onShown, bool yields) {
    matchPointFillingImage.Set(0.0f);
    co_await NextPlayingFrame();
    // Single-precision steps: 0.05 .. 1.05, then the counter reaches 1.1.
    float counter = 0.0f;
    for (;;) {
        counter += FillStep;
        if (!(counter < FillEnd)) break;
        matchPointFillingImage.Set(counter);
        co_await NextPlayingFrame();
    }
    messageText.Set(message, true);
    if (onShown) onShown();
    // The end time is taken before the first wait, so the 1.2 seconds count towards the two. A
    // banner that arrives 0.5 seconds after the text ends this one at 1.2, one that arrives at 1.5
    // ends it then, and with none it stays the full two seconds.
    if (yields) {
        const double until = engine::Time::timeAsDouble() + MessageSeconds;
        co_await engine::WaitForSeconds{ShortestMessageSeconds};
        if (waiting_.empty())
            co_await engine::WaitUntil{[this, until] { return !waiting_.empty() || engine::Time::timeAsDouble() >= until; }};
    } else {
        co_await engine::WaitForSeconds{MessageSeconds};
    }
    matchPointFillingImage.Set(0.0f);
    messageText.SetVisible(false);
}
