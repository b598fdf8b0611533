/*
 * Closes a match in a fixed order: the final score is announced and the controls hidden, then the
 * profile takes the result and rewards, then tournament and account reports go out, and last the
 * listeners and the game-over screen get the totals. The profile carries the data between these
 * steps, so the rewards must be booked before anything reads the current score and coins.
 */
#include "engine/core/Log.h"
#include "engine/core/MathUtilities.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/ControlsVisibility.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/MatchResult.h"
#include "game/match/director/MatchSideNames.h"
#include "game/match/director/MatchSummary.h"
#include "game/match/director/UIManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"
#include "game/services/rest/APIManager.h"

namespace {

constexpr int ExperiencePerMatch = 50;
constexpr int CoinsPerMatch = 100;

}  // namespace

// Ends the match once: books the result and the rewards, reports them where they belong
// and shows the game-over screen. Later calls only offer an advert.
void GameManager::GameOver() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
    if (!uiManager || !engine) {
        engine::Log::Error("game over without the in-match UI or the rules engine");
        return;
    }
    // The screen itself is the once-only mark; a second call stops here before it can book another
    // win or reward.
    if (uiManager->GetCurrentScreen() == ScreensEnum::GameOver) return;

    EventManager::onScoreUpdated.Raise(engine->ServingTeam_Ref(), engine->CurrentServerNumber, engine->Team_A_Score,
                                       engine->Team_B_Score, engine->GameType_Ref());
    ControlsVisibility::Set(gameSettings ? gameSettings->GetJoystickMovementController() : nullptr, false);

    // PointStep calls this before the serve changes hands, so the serving team is the one that has
    // just scored the deciding point.
    TeamType winner = engine->ServingTeam_Ref();
    PlayerProfile* profile = PlayerProfile::Instance();
    bool localWon = profile->GetTeamType() == winner;
    // The saturating add keeps a full counter at its limit instead of overflowing.
    if (localWon) profile->SetPlayerGameWins(engine::SaturatingAdd(profile->GetPlayerGameWins(), 1));
    else profile->SetPlayerGameLose(engine::SaturatingAdd(profile->GetPlayerGameLose(), 1));
    profile->AddScore(ExperiencePerMatch);
    profile->AddCoins(CoinsPerMatch);

    // A training match played while the profile still says Tournament is no tournament match.
    bool tournament = profile->GetRoomType() == RoomType::Tournament && gameSettings &&
                      gameSettings->PlayedInRoomType() == RoomType::Tournament;
    if (tournament) {
        TournamentManager* tournaments = TournamentManager::Instance;
        const std::string stage = profile->GetTournamentMatchType();
        // A walkover during the match has moved the player on already: the server knows.
        const bool alreadyThrough = tournaments && !tournaments->StageInPlay().empty() && tournaments->StageInPlay() != stage;
        // A differing stage in play means this win must neither be reported nor advance the
        // profile a second time.
        if (localWon && alreadyThrough) {
            LogLine("the " + tournaments->StageInPlay() + " match was won by walkover already");
        } else if (localWon) {
            LogLine("In tournament winning_" + std::to_string(profile->GetPlayerID()));
            if (!tournaments || !tournaments->ReportMatchWon(stage))
                engine::Log::Error("tournament match won without a tournament connection");
            profile->SetTournamentMatchType(TournamentManager::NextStage(stage));
        } else {
            LogLine("clearing tournament record");
        }
    }

    // Guests' results are kept through the profile's own save; for other logins they go to the
    // REST client.
    if (profile->GetLoginType() == LoginType::GuestLogin) {
        profile->SavePlayerData();
    } else if (APIManager::Instance) {
        // Sends the new totals, not this match's gain: a score of 200 before the match goes out as
        // 250.
        APIManager::Instance->ReportScoreAndCoins(profile->GetPlayerID(), profile->CurrentScore(), profile->CurrentCoins());
        // The count is raised first so the report includes this win. A win after a walkover counts
        // here too, as the test does not look at the stage.
        if (tournament && localWon) {
            profile->AddTournamentCount();
            APIManager::Instance->ReportTournamentCount(profile->GetPlayerID(), profile->TournamentCount());
        }
    } else {
        engine::Log::Error("no REST client: the result of this match is not sent");
    }

    // Filled by position, so the order must match the fields of MatchResult; swapping two of the
    // numbers would still compile.
    MatchResult result{winner,         engine->Team_A_Score,       engine->Team_B_Score,          localWon,
                       profile->CurrentScore(), profile->CurrentCoins(), profile->GetPlayerGameWins(),
                       profile->GetPlayerGameLose()};
    MatchResults::onResultBooked.Raise(result);
    uiManager->ShowGameOverScreen(winner, profile->CurrentScore(), profile->CurrentCoins(), localWon);
    MatchSummary summary;
    // Team_A stands on the left whoever won, for example "Name  11 - 7  Name".
    summary.finalScore = MatchSideNames::Of(TeamType::Team_A) + "  " + std::to_string(engine->Team_A_Score) + " - " +
                         std::to_string(engine->Team_B_Score) + "  " + MatchSideNames::Of(TeamType::Team_B);
    summary.experienceEarned = ExperiencePerMatch;
    summary.coinsEarned = CoinsPerMatch;
    // A rematch reloads the scene on this device alone, so it is offered only offline.
    summary.canRematch = profile->GetNetworkType() == NetworkType::Offline;
    uiManager->ShowMatchSummary(summary);
}
