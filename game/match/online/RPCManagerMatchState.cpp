// The match hub's catch-up of a member who came back after a lost connection.
#include <utility>

#include "engine/core/Log.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/UIManager.h"
#include "game/match/eventlog/MatchEventLog.h"
#include "game/match/online/MatchStateTransfer.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/RPCManager.h"

namespace {

bool MatchOver(const GameManager& director) {
    return director.uiManager && director.uiManager->GetCurrentScreen() == ScreensEnum::GameOver;
}

}  // namespace

void RPCManager::MatchState_Call() {
    GameManager* director = GameManager::instance;
    MultiplayerGame* game = MultiplayerGame::Instance;
    if (!director || !director->engine || !game) return;
    const MatchState state = MatchStateTransfer::Capture(*director->engine, game->GetPlayerControllerList(), MatchOver(*director));
    Send("RPC_MatchState", engine::rooms::RpcTarget::All,
         {GameManager::ConvertToJson(state), static_cast<std::int64_t>(director->CurrentRally())});
}

void RPCManager::RPC_MatchState(const std::string& json, const engine::rooms::MessageInfo& info) {
    if (!senders.FromMaster("RPC_MatchState", info)) return;
    auto state = GameManager::ConvertToClass<MatchState>(json);
    if (!state) {
        engine::Log::Error("the match state from the master client cannot be read");
        return;
    }
    // A client still starting the match gets there through the start's own calls.
    if (!matchStarted_) return;
    pendingMatchState_ = std::move(*state);
    if (!takingMatchState_) StartTask(TakeMatchStateWhenSettled());
}

engine::Task RPCManager::TakeMatchStateWhenSettled() {
    takingMatchState_ = true;
    // A rally ending this client is still resolving is one the master resolved before it
    // sent the state: taken on top of it, its point would count twice.
    co_await engine::WaitUntil{[] { return !GameManager::instance || !GameManager::instance->RallyPauseRunning(); }};
    takingMatchState_ = false;
    GameManager* director = GameManager::instance;
    MultiplayerGame* game = MultiplayerGame::Instance;
    if (!director || !director->engine || !game || !pendingMatchState_) co_return;
    const MatchState state = *std::exchange(pendingMatchState_, std::nullopt);
    GameEngine& rules = *director->engine;
    const std::vector<IPlayerController*> players = game->GetPlayerControllerList();
    const MatchState here = MatchStateTransfer::Capture(rules, players, MatchOver(*director));
    // Rallies missed while away: the master's rulings and starts are numbered from its own.
    director->CatchUpToRally(catchUpRally_);
    if (here == state || here.matchOver) co_return;

    MatchEventLog::Line line;
    line["teamAScore"] = state.Team_A_Score;
    line["teamBScore"] = state.Team_B_Score;
    line["servingTeam"] = static_cast<int>(state.servingTeam);
    line["matchOver"] = state.matchOver;
    MatchEventLog::WriteEvent("matchStateTaken", std::move(line));
    MatchStateTransfer::Apply(rules, players, state);
    if (state.matchOver) {
        game->EndMatchWon(state.servingTeam);
        co_return;
    }
    if (MatchStateTransfer::ScoreboardDiffers(here, state))
        EventManager::onScoreUpdated.Raise(state.servingTeam, state.CurrentServerNumber, state.Team_A_Score,
                                           state.Team_B_Score, rules.GameType_Ref());
    // The next rally starts from here, as after any rally's end.
    rules.SetGameState_Ref(GameState::NormalServe);
    rules.VerifyServeRule();
    if (IBall* ball = game->GetBall_Ref()) ball->SetBallParent();
    director->TwoBounceRuleStart();
}
