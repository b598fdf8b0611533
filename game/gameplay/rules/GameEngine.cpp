/*
 * Keeps one match's score and serve, and tells the rest of the game about changes through
 * EventManager events and the markers and banners interfaces. After a rally, JudgeRallyEnd names
 * the outcome without changing anything; scoring, BallSwitch and CallSideOut are separate steps
 * that apply one. Before a serve, VerifyServeRule turns the serving team's score and current
 * server into court spots and markers. servingTeam_Ref, servingPlayer and the players' own serving
 * and receiving flags must agree, since different methods read different ones. Standing and
 * TakeStanding copy that state out and back in.
 */
#include "game/gameplay/rules/GameEngine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IMatchRoster.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/rules/IRulesBanners.h"
#include "game/gameplay/rules/IServeMarkers.h"

namespace {
TeamType Other(TeamType team) { return team == TeamType::Team_A ? TeamType::Team_B : TeamType::Team_A; }

// Looks only at the first two entries, the ones the position code indexes; further entries are
// ignored. The name serves only for the log.
template <class T>
bool ListComplete(const std::vector<T*>& list, const char* name) {
    if (list.size() >= 2 && list[0] && list[1]) return true;
    engine::Log::Error(std::string("GameEngine: the court list ") + name + " needs two entries");
    return false;
}

}  // namespace

void GameEngine::OnEnable() { EventManager::ballHitByTeam.Add(this, &GameEngine::DisableServingOutside); }

// Mirrors OnEnable, so that the shared event does not go on calling a disabled engine.
void GameEngine::OnDisable() { EventManager::ballHitByTeam.Remove(this, &GameEngine::DisableServingOutside); }

// The game type comes from the profile here, so one set through SetGameType_Ref before Start is
// overwritten.
void GameEngine::Start() {
    isGameStartingServe = true;
    gameType_Ref = PlayerProfile::Instance()->GetGameType();
    RaiseScoreUpdated();
}

void GameEngine::RaiseScoreUpdated() const {
    EventManager::onScoreUpdated.Raise(servingTeam_Ref, CurrentServerNumber, Team_A_Score, Team_B_Score, gameType_Ref);
}

// Without a roster the result is empty, and null entries are dropped, so callers can use each
// pointer unchecked. Roster order is kept, which decides who is picked when several players match.
std::vector<IPlayerController*> GameEngine::TeamPlayers(TeamType team) const {
    std::vector<IPlayerController*> players;
    if (!this->players) return players;
    for (IPlayerController* player : this->players->GetPlayerControllerList()) {
        if (player && player->MyTeamType() == team) players.push_back(player);
    }
    return players;
}

IPlayerController* GameEngine::FirstServerOf(TeamType team) const {
    for (IPlayerController* player : TeamPlayers(team)) {
        if (player->IsFirstServer()) return player;
    }
    return nullptr;
}

// With true, the team's first server gets the serve; with false, it goes to the first teammate
// whose server number differs from the current server's. If nobody fits, an error is logged and
// servingPlayer stays as it was.
void GameEngine::ChangeServingPlayerStatus(TeamType teamType, bool isSettingFirstServerToServeBall) {
    std::vector<IPlayerController*> players = TeamPlayers(teamType);
    IPlayerController* picked = nullptr;
    if (isSettingFirstServerToServeBall) {
        for (IPlayerController* player : players) {
            if (player->IsFirstServer()) {
                picked = player;
                break;
            }
        }
    } else {
        if (!servingPlayer) {
            engine::Log::Error("GameEngine: the serve cannot pass on without a serving player");
            return;
        }
        for (IPlayerController* player : players) {
            if (player->BallServerNo() != servingPlayer->BallServerNo()) {
                picked = player;
                break;
            }
        }
        // The old server gives up the flag only once a partner is found, so a failed search does
        // not leave the team without a server.
        if (picked) servingPlayer->SetIsServing(false);
    }
    if (!picked) {
        engine::Log::Error("GameEngine: the serving team has no player to serve");
        return;
    }
    picked->SetIsServing(true);
    servingPlayer = picked;
}

void GameEngine::ChangeServeReceivingPlayerStatus(TeamType teamType, bool isSettingFirstServerToReceiveBall) {
    std::vector<IPlayerController*> players = TeamPlayers(teamType);
    // A player cannot serve for the side that is about to receive, so the flag is dropped if
    // servingPlayer is on this team.
    if (servingPlayer && servingPlayer->MyTeamType() == teamType) servingPlayer->SetIsServing(false);
    IPlayerController* firstServer = nullptr;
    IPlayerController* secondServer = nullptr;
    for (IPlayerController* player : players) {
        if (player->IsFirstServer() && !firstServer) firstServer = player;
        if (!player->IsFirstServer() && !secondServer) secondServer = player;
    }
    if (isSettingFirstServerToReceiveBall) {
        if (!firstServer) {
            engine::Log::Error("GameEngine: the receiving team has no first server");
            return;
        }
        firstServer->SetIsRecieving(true);
        return;
    }
    // Both are checked before either flag changes, so a team that lacks one of them keeps its
    // receiving flags.
    if (!secondServer || !firstServer) {
        engine::Log::Error("GameEngine: the receiving team needs a first and a second server");
        return;
    }
    secondServer->SetIsRecieving(true);
    firstServer->SetIsRecieving(false);
}

// Reads servingTeam_Ref, so the serving team has to be set before this call.
void GameEngine::ElectFirstServerInTeam() {
    ChangeServingPlayerStatus(servingTeam_Ref, true);
    ChangeServeReceivingPlayerStatus(Other(servingTeam_Ref), true);
}

// Picks the spot, 0 right or 1 left, from whether the serving team's score is even or odd. The
// first server stands right on even scores, the partner takes the opposite side. At 3 points
// parity is 1: a serving first server gives 1, a serving partner gives 0. Without a first server
// the result is -1, which callers must test before indexing.
int GameEngine::ServeSideIndex() const {
    int parity = GetTeamScore(servingTeam_Ref) % 2;
    IPlayerController* firstServer = FirstServerOf(servingTeam_Ref);
    if (!firstServer) {
        engine::Log::Error("GameEngine: the serving team has no first server");
        return -1;
    }
    return firstServer->IsServing() ? parity : 1 - parity;
}

// Evaluation stops at the first incomplete list, so only that one is logged.
bool GameEngine::CourtComplete() const {
    return ListComplete(Team_A_Server_Position, "Team_A_Server_Position") &&
           ListComplete(Team_B_Server_Position, "Team_B_Server_Position") &&
           ListComplete(Team_A_Serve_Right_Recieve_Position, "Team_A_Serve_Right_Recieve_Position") &&
           ListComplete(Team_A_Serve_Left_Recieve_Position, "Team_A_Serve_Left_Recieve_Position") &&
           ListComplete(Team_B_Serve_Right_Recieve_Position, "Team_B_Serve_Right_Recieve_Position") &&
           ListComplete(Team_B_Serve_Left_Recieve_Position, "Team_B_Serve_Left_Recieve_Position");
}

// Indexes the court lists unchecked, so CourtComplete must have passed first. For example, Team_A
// serving at 3 points with its first server gives side 1: the server takes
// Team_A_Server_Position[1], the partner entry 0, and the receiver takes
// Team_B_Serve_Left_Recieve_Position[1]. An empty table means no side could be found.
GameEngine::PositionTable GameEngine::GetCourtSidesPosition() const {
    PositionTable table;
    const int side = ServeSideIndex();
    if (side < 0) return table;
    const TeamType serving = servingTeam_Ref;
    const TeamType receiving = Other(serving);
    const auto& servers = serving == TeamType::Team_A ? Team_A_Server_Position : Team_B_Server_Position;
    const auto& receivers =
        receiving == TeamType::Team_A
            ? (side == 0 ? Team_A_Serve_Right_Recieve_Position : Team_A_Serve_Left_Recieve_Position)
            : (side == 0 ? Team_B_Serve_Right_Recieve_Position : Team_B_Serve_Left_Recieve_Position);
    table[serving][ConstantKeys::SERVER_OR_RECEIVER_PLAYER_POSITION] = servers[side]->position();
    table[serving][ConstantKeys::OTHER_PLAYER_POSITION] = servers[1 - side]->position();
    table[receiving][ConstantKeys::SERVER_OR_RECEIVER_PLAYER_POSITION] = receivers[side]->position();
    table[receiving][ConstantKeys::OTHER_PLAYER_POSITION] = receivers[1 - side]->position();
    return table;
}

// Does nothing outside the two serve states, so players are not moved in the middle of a rally.
void GameEngine::VerifyServeRule() {
    if (gameState_Ref != GameState::FirstServe && gameState_Ref != GameState::NormalServe) return;
    SetServingPositionOfTeam();
}

void GameEngine::SetServingPositionOfTeam() {
    if (!CourtComplete()) return;
    PositionTable table = GetCourtSidesPosition();
    if (table.empty()) return;
    for (TeamType team : {TeamType::Team_A, TeamType::Team_B}) {
        auto& spots = table[team];
        EventManager::setPlayerPositionOnStartRally.Raise(team, spots[ConstantKeys::SERVER_OR_RECEIVER_PLAYER_POSITION],
                                                          spots[ConstantKeys::OTHER_PLAYER_POSITION]);
    }
    EnableServingOutSide();
}

// Starts from a cleared state, so markers of the previous serve do not linger. The failure paths
// publish that cleared state too.
void GameEngine::EnableServingOutSide() {
    serveMarkerState = ServeMarkerState{};
    int index;
    if (gameType_Ref == GameType::Doubles) {
        if (!servingPlayer) {
            PublishServeMarkers();
            engine::Log::Error("GameEngine: the markers need a serving player");
            return;
        }
        const int parity = GetTeamScore(servingTeam_Ref) % 2;
        // Follows the same even and odd rule as ServeSideIndex, but goes by the server's number:
        // at 4 points number 1 gives index 0 and number 2 gives index 1.
        index = servingPlayer->BallServerNo() == 1 ? parity : 1 - parity;
    } else {
        index = ServeSideIndex();
        if (index < 0) {
            PublishServeMarkers();
            return;
        }
    }
    if (servingTeam_Ref == TeamType::Team_A) {
        serveMarkerState.teamANonServing[index] = true;
        serveMarkerState.teamBOutside[index] = true;
    } else {
        serveMarkerState.teamBNonServing[index] = true;
        serveMarkerState.teamAOutside[index] = true;
    }
    PublishServeMarkers();
}

// A hit by the serving team leaves the outside markers in place; a hit by the other team clears
// all four pairs, even if the serve's own event never arrived.
void GameEngine::DisableServingOutside(TeamType hitter) {
    if (hitter != servingTeam_Ref) {
        serveMarkerState.teamAOutside = {false, false};
        serveMarkerState.teamBOutside = {false, false};
    }
    serveMarkerState.teamANonServing = {false, false};
    serveMarkerState.teamBNonServing = {false, false};
    PublishServeMarkers();
}

void GameEngine::PublishServeMarkers() {
    if (serveMarkers) serveMarkers->ShowServeMarkers(serveMarkerState);
}

// servingTeam_Ref is switched before the players' flags and the server number are updated, because
// those steps work on the new serving team. The score event goes out last, so listeners get the
// finished state.
void GameEngine::CallSideOut() {
    EventManager::resetPlayer.Raise();
    const TeamType previous = servingTeam_Ref;
    servingTeam_Ref = Other(previous);
    ChangeServingPlayerStatus(servingTeam_Ref, true);
    ChangeServeReceivingPlayerStatus(previous, true);
    isBallSwitched = false;
    isGameStartingServe = false;
    // The new team serves with its first server; the scoreboard shows that number.
    if (servingPlayer && servingPlayer->MyTeamType() == servingTeam_Ref) {
        // Skipped when the new team had no first server: servingPlayer then is not one of its
        // players, and the old number stays.
        CurrentServerNumber = GetServerNumberFromServingTeam();
    }
    RaiseScoreUpdated();
}

void GameEngine::BallSwitch() {
    if (gameType_Ref == GameType::Doubles) {
        ChangeServingPlayerStatus(servingTeam_Ref, false);
        ChangeServeReceivingPlayerStatus(Other(servingTeam_Ref), false);
        isBallSwitched = true;
    } else {
        if (banners) banners->ShowSideOutMessage();
        CallSideOut();
    }
    // Read after the change, since the number comes from whichever player now has the serving
    // flag.
    CurrentServerNumber = GetServerNumberFromServingTeam();
}

// True while the first of two servers is serving in doubles, so a lost rally still leaves the
// partner's turn.
bool GameEngine::CheckIsServerPlayerAvailable() const {
    return gameType_Ref == GameType::Doubles && servingPlayer && servingPlayer->BallServerNo() == 1;
}

// Raises no event; SetServingAndRecievingChangeAfterPlayerScore sends the new score out.
void GameEngine::AddScoreAccoringToTeam() {
    if (servingTeam_Ref == TeamType::Team_A) ++Team_A_Score;
    else ++Team_B_Score;
}

// Reaching maxMatchScore only opens match point; the win takes one more point. With a limit of 11,
// 11-9 enables match point and returns false, then 12-9 returns true. If the other side levels at
// 11-11, match point closes and the limit becomes 12. Call it once per scored point: a repeated
// call at 11-9 with the leader serving would already report a win.
bool GameEngine::IsWinnerCalculated() {
    const int a = Team_A_Score;
    const int b = Team_B_Score;
    if (matchPointEnabled) {
        if (a == b) {
            matchPointEnabled = false;
            maxMatchScore = a + 1;
            return false;
        }
        const int serving = GetTeamScore(servingTeam_Ref);
        const int other = GetTeamScore(Other(servingTeam_Ref));
        return serving > other;
    }
    if ((a == maxMatchScore && b < a) || (a < maxMatchScore && b == maxMatchScore)) {
        matchPointEnabled = true;
        if (banners) banners->ShowMatchPointText();
    }
    return false;
}

// In doubles the same player serves on, while in singles the first server of each team is set
// again.
void GameEngine::SetServingAndRecievingChangeAfterPlayerScore() {
    const TeamType receiving = Other(servingTeam_Ref);
    if (gameType_Ref == GameType::Doubles) {
        if (servingPlayer) servingPlayer->SetIsServing(true);
        ChangeServeReceivingPlayerStatus(receiving, false);
    } else {
        ChangeServingPlayerStatus(servingTeam_Ref, true);
        ChangeServeReceivingPlayerStatus(receiving, true);
    }
    RaiseScoreUpdated();
}

// The second counted bounce ends the rule: the first call sees 0, the second sees 1. The count is
// not reset here, so it must be back at 0 whenever inTwoBounceRule is switched on.
void GameEngine::CheckTwoBounceRule() {
    if (!inTwoBounceRule) return;
    const int before = twoBounceRuleCount++;
    if (before == 1) {
        inTwoBounceRule = false;
        EventManager::onTwoBounceRuleEnd.Raise();
    }
}

RallyDecision GameEngine::JudgeRallyEnd(std::int32_t rally, RallyEndReason reason, TeamType lastHitter) const {
    RallyDecision decision{rally, reason, lastHitter, RallyOutcome::Point};
    const bool lastHitterWon = reason == RallyEndReason::Missed;
    // The serving side wins if it hit last and won, or if the other side hit last and lost. A
    // receiver hitting out compares false with false, giving a point; a receiver's ball left
    // unreturned compares false with true, and the serve is lost.
    const bool servingTeamWon = IsThisServingTeam(lastHitter) == lastHitterWon;
    if (!servingTeamWon) decision.outcome = CheckIsServerPlayerAvailable() ? RallyOutcome::SecondServe : RallyOutcome::SideOut;
    return decision;
}

MatchStanding GameEngine::Standing(std::int32_t rally) const {
    MatchStanding standing;
    standing.rally = rally;
    standing.servingTeam = servingTeam_Ref;
    // Falls back on the last known number when no serving player is set.
    standing.serverNo = servingPlayer ? servingPlayer->BallServerNo() : CurrentServerNumber;
    for (IPlayerController* player : TeamPlayers(Other(servingTeam_Ref)))
        if (player->IsRecieving()) standing.receiverNo = player->BallServerNo();
    standing.teamAScore = Team_A_Score;
    standing.teamBScore = Team_B_Score;
    standing.matchPoint = matchPointEnabled;
    standing.maxMatchScore = maxMatchScore;
    return standing;
}

void GameEngine::TakeStanding(const MatchStanding& standing) {
    servingTeam_Ref = standing.servingTeam;
    Team_A_Score = standing.teamAScore;
    Team_B_Score = standing.teamBScore;
    matchPointEnabled = standing.matchPoint;
    maxMatchScore = standing.maxMatchScore;
    // Cleared first, so a standing whose server number matches nobody leaves no stale server
    // behind.
    servingPlayer = nullptr;
    for (TeamType team : {TeamType::Team_A, TeamType::Team_B}) {
        for (IPlayerController* player : TeamPlayers(team)) {
            const bool serving = team == standing.servingTeam && player->BallServerNo() == standing.serverNo;
            player->SetIsServing(serving);
            // Both flags are written for every listed player, true or false, so leftovers from an
            // earlier state are wiped.
            player->SetIsRecieving(team != standing.servingTeam && player->BallServerNo() == standing.receiverNo);
            if (serving) servingPlayer = player;
        }
    }
    CurrentServerNumber = standing.serverNo;
    isBallSwitched = gameType_Ref == GameType::Doubles && standing.serverNo == 2;
    RaiseScoreUpdated();
}

int32_t GameEngine::GetTeamScore(TeamType team) const { return team == TeamType::Team_A ? Team_A_Score : Team_B_Score; }

bool GameEngine::IsThisServingTeam(TeamType team) const { return team == servingTeam_Ref; }

// When nobody on the team has the serving flag, the current number is returned, so assigning the
// result changes nothing.
int32_t GameEngine::GetServerNumberFromServingTeam() const {
    for (IPlayerController* player : TeamPlayers(servingTeam_Ref)) {
        if (player->IsServing()) return player->BallServerNo();
    }
    engine::Log::Error("GameEngine: the serving team has no serving player");
    return CurrentServerNumber;
}

// An incomplete list gives the world origin and a log entry, so the caller cannot tell this from a
// real spot at zero.
glm::vec3 GameEngine::GetPlayerRightInstantiatePosition(TeamType team) const {
    const auto& spots = team == TeamType::Team_A ? Team_A_Server_Position : Team_B_Server_Position;
    if (!ListComplete(spots, "server positions")) return glm::vec3(0.0f);
    return spots[0]->position();
}

glm::vec3 GameEngine::GetPlayerLeftInstantiatePosition(TeamType team) const {
    const auto& spots = team == TeamType::Team_A ? Team_A_Server_Position : Team_B_Server_Position;
    if (!ListComplete(spots, "server positions")) return glm::vec3(0.0f);
    return spots[1]->position();
}
