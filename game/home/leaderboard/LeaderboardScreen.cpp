/*
 * Fills the ranking each time the screen is enabled and slides its container into place. A guest's
 * row is built from the local profile at once, while other players' rows arrive later through a
 * server request, so the animation does not wait for them. Disabling the screen runs LeanReset,
 * which puts the container back for the next opening.
 */
#include "engine/core/ObjectRef.h"
#include "game/home/leaderboard/LeaderboardScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Tween.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/leaderboard/LeaderboardUI.h"
#include "game/services/rest/APIManager.h"

namespace {
const char* const kUnavailable = "Leaderboard unavailable";
}

void LeaderboardScreen::OnEnable() {
    // Saved before LeanMove shifts the container. LeanReset restores this position, so the next
    // opening starts from the same place; without that it would start at the end of the slide and
    // show no movement.
    if (animatingContainer) animatingContainerInitialPosition = animatingContainer->transform().localPosition();
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->GetLoginType() == LoginType::GuestLogin) {
        int score = profile->CurrentScore();
        // A guest is alone on this board, so the rank is fixed at 1 and no request is sent.
        if (myUserRankText) myUserRankText->text = "Your Rank: 1";
        if (myUserScoreText) myUserScoreText->text = "Score: " + std::to_string(score);
        if (!leaderboardUIList.empty() && leaderboardUIList.front()) {
            leaderboardUIList.front()->UpdateUI("Guest", 1, score);
            leaderboardUIList.front()->Show();
        }
        if (guestLoginMessageText) guestLoginMessageText->gameObject().SetActive(true);
    } else {
        if (guestLoginMessageText) guestLoginMessageText->gameObject().SetActive(false);
        if (APIManager::Instance) {
            // The answer may come after the screen's object is destroyed. Both callbacks test this
            // reference first, because the captured this pointer cannot tell.
            engine::ObjectRef self(&gameObject());
            APIManager::Instance->GetLeaderboard_Call(
                [this, self](const LeaderboardResponse& response) {
                    if (!self) return;
                    // The request itself succeeded but the server refused it; this becomes the
                    // same kind of alert as a failed request.
                    if (!response.status) {
                        engine::Log::Info("need top show popup to mention api call failure");
                        RequestFailure::Refusal(APILinks::LEADERBOARD, response.message).Alert(kUnavailable);
                        return;
                    }
                    if (response.data) ShowAnswer(*response.data);
                },
                [self](const RequestFailure& failure) {
                    if (self) failure.Alert(kUnavailable);
                });
        }
    }
    LeanMove();
}

void LeaderboardScreen::ShowAnswer(const LeaderboardData& data) {
    // Bounded by both lists: 10 users on 8 rows fill 8, while 3 users fill 3 and leave the other
    // rows untouched. A null row uses up its index, so that user is not shown.
    for (size_t i = 0; i < data.users.size() && i < leaderboardUIList.size(); ++i) {
        if (!leaderboardUIList[i]) continue;
        const LeaderboardUser& user = data.users[i];
        leaderboardUIList[i]->UpdateUI(user.username.value_or(""), user.userRank, user.score);
        leaderboardUIList[i]->Show();
    }
    // An answer without the player's own entry leaves the two labels as they were.
    if (!data.myUser) return;
    if (myUserRankText) myUserRankText->text = "Your Rank: " + std::to_string(data.myUser->userRank);
    if (myUserScoreText) myUserScoreText->text = "Score: " + std::to_string(data.myUser->score);
}

void LeaderboardScreen::LeanMove() {
    if (animatingContainer) engine::ui::Tween::MoveLocalX(*animatingContainer, 0.0f, 1.0f).SetEase(engine::ui::Ease::OutBounce);
}

void LeaderboardScreen::LeanReset() {
    // CancelAll names no target, so it is not limited to this screen's slide. It comes before the
    // position is restored, as a running tween would move the container again.
    engine::ui::Tween::CancelAll();
    StopAllTasks();
    if (animatingContainer) animatingContainer->transform().SetLocalPosition(animatingContainerInitialPosition);
}
