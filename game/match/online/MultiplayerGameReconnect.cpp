// The online match across a lost connection: this client keeps its play scene, reconnects
// and rejoins its room as the same actor within the grace; the others wait for it at the
// next rally's end, and the master catches it up when it is back. Past the grace the leave
// rule decides the match.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/rooms/Room.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/IBall.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/UIManager.h"
#include "game/match/eventlog/MatchEventLog.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/RPCManager.h"
#include "game/services/online/OnlineNotices.h"
#include "game/services/online/OnlineSession.h"

namespace {

// Between two attempts to reach the service again while the link is down.
constexpr double ReconnectRetrySeconds = 1.0;

TeamType OtherTeam(TeamType team) { return team == TeamType::Team_A ? TeamType::Team_B : TeamType::Team_A; }

bool MatchUnderWay() {
    const GameManager* director = GameManager::instance;
    const bool over = director && director->uiManager && director->uiManager->GetCurrentScreen() == ScreensEnum::GameOver;
    return RPCManager::Instance && RPCManager::Instance->MatchStarted() && !over;
}

void LogEvent(const char* event, const std::string& detail = {}) {
    MatchEventLog::Line line;
    if (!detail.empty()) line["detail"] = detail;
    MatchEventLog::WriteEvent(event, std::move(line));
}

}  // namespace

double MultiplayerGame::Now() { return engine::Engine::Current().time().unscaledTime; }

void MultiplayerGame::SubscribeReconnect(bool subscribe) {
    OnlineSession& s = OnlineSession::Instance();
    // Only a match has something to come back to; elsewhere a lost connection leaves the room.
    s.Client().KeepRoomOnTimeout(subscribe && watch_.GraceSeconds() > 0);
    if (subscribe) {
        s.disconnected.Add(this, &MultiplayerGame::OnDisconnected);
        s.connectedToMaster.Add(this, &MultiplayerGame::OnConnectedToMaster);
        s.joinRoomFailed.Add(this, &MultiplayerGame::OnRejoinRefused);
        s.playerEntered.Add(this, &MultiplayerGame::OnPlayerEntered);
    } else {
        s.disconnected.Remove(this, &MultiplayerGame::OnDisconnected);
        s.connectedToMaster.Remove(this, &MultiplayerGame::OnConnectedToMaster);
        s.joinRoomFailed.Remove(this, &MultiplayerGame::OnRejoinRefused);
        s.playerEntered.Remove(this, &MultiplayerGame::OnPlayerEntered);
    }
}

bool MultiplayerGame::HoldRallyStart() const { return watch_.HoldRallyStart(Now()); }

std::string MultiplayerGame::ConnectionStatus() const { return watch_.StatusText(Now()); }

void MultiplayerGame::Update() {
    const double now = Now();
    if (watch_.LocalAway()) FollowReconnect(now);
    MembersPastGrace(now);
    CatchUpWhenSettled();
    ShowConnectionStatus();
}

void MultiplayerGame::OnDisconnected(engine::rooms::DisconnectReason reason) {
    engine::rooms::RoomClient& client = OnlineSession::Instance().Client();
    // Without a kept room the connection took the room with it and the home scene is on its
    // way (left room), as it is for every lost connection with no grace.
    if (watch_.LocalAway()) return;
    // The home scene tells the player where an unfinished match went.
    if (!matchFinished_ && reason != engine::rooms::DisconnectReason::ClientLeft)
        lostReason_ = OnlineNotices::WhyUnavailable(reason);
    if (!client.RoomKeptForRejoin()) {
        if (lostReason_) OnlineSession::Instance().NoteMatchLost(*lostReason_);
        return;
    }
    if (watch_.GraceSeconds() <= 0 || !MatchUnderWay()) {
        if (lostReason_ && !matchFinished_) OnlineSession::Instance().NoteMatchLost(*lostReason_);
        client.LeaveRoom();
        return;
    }
    engine::Log::Warning(std::string("the connection to the room service was lost (") +
                         std::string(engine::rooms::DescribeDisconnectReason(reason)) + "); reconnecting to the match");
    LogEvent("connectionLost");
    watch_.LinkLost(Now());
    nextReconnectAt_ = Now();
}

void MultiplayerGame::FollowReconnect(double now) {
    if (watch_.LocalGraceOver(now)) {
        GiveUpReconnecting("the grace of " + std::to_string(static_cast<int>(watch_.GraceSeconds())) + " s is over");
        return;
    }
    OnlineSession& session = OnlineSession::Instance();
    if (session.Client().GetState() != engine::rooms::RoomClient::State::Disconnected || session.ReconnectUnderWay() ||
        now < nextReconnectAt_)
        return;
    nextReconnectAt_ = now + ReconnectRetrySeconds;
    session.Reconnect();
}

void MultiplayerGame::OnConnectedToMaster() {
    if (!watch_.LocalAway()) return;
    if (!OnlineSession::Instance().Client().RejoinRoom()) GiveUpReconnecting("there is no room to go back to");
}

void MultiplayerGame::OnRejoinRefused(engine::rooms::ReturnCode code, const std::string& message) {
    if (!watch_.LocalAway()) return;
    GiveUpReconnecting("the room did not take this player back (" + std::to_string(static_cast<int>(code)) + " " +
                       message + ")");
}

void MultiplayerGame::GiveUpReconnecting(const std::string& why) {
    watch_.GiveUp();
    if (!matchFinished_) OnlineSession::Instance().NoteMatchLost(lostReason_.value_or(why));
    engine::Log::Warning("no way back into the online match: " + why);
    LogEvent("reconnectGaveUp", why);
    // This side is short of a player, as when it leaves: the other side wins, once a rally
    // ending already under way is resolved.
    StartTask(EndAfterRallyEnd(OtherTeam(PlayerProfile::Instance()->GetTeamType())));
}

engine::Task MultiplayerGame::EndAfterRallyEnd(TeamType winner) {
    co_await engine::WaitUntil{[] { return !GameManager::instance || !GameManager::instance->RallyPauseRunning(); }};
    EndMatchWon(winner);
}

// Joined again (the rejoin): members who are away meanwhile are waited for from now on.
void MultiplayerGame::OnJoinedRoom() {
    LogLine("joined room in gameplay scene");
    if (!watch_.LocalAway()) return;
    watch_.LinkBack();
    engine::Log::Info("back in the online match as actor " + std::to_string(OnlineSession::Instance().LocalActorNumber()));
    LogEvent("rejoined");
    if (const engine::rooms::Room* room = OnlineSession::Instance().Client().CurrentRoom())
        for (const auto& [actor, player] : room->Players())
            if (player.isInactive) watch_.MemberAway(actor, Now());
}

void MultiplayerGame::OnPlayerEntered(const engine::rooms::Player& player) {
    watch_.StopWaitingFor(player.actorNumber);
    MatchEventLog::Line line;
    line["actor"] = player.actorNumber;
    MatchEventLog::WriteEvent("playerEntered", std::move(line));
    // Nobody new joins a match under way: whoever enters now is a member coming back, also
    // one the match no longer waited for (it is told that the match is over).
    if (RPCManager::Instance && RPCManager::Instance->MatchStarted()) catchUpDue_ = true;
}

void MultiplayerGame::CatchUpWhenSettled() {
    if (!catchUpDue_) return;
    if (!IsMaster() || !RPCManager::Instance) {
        catchUpDue_ = false;
        return;
    }
    // Between rallies only: a rally under way or one being resolved changes the state yet.
    const GameManager* director = GameManager::instance;
    if (director && director->RallyEndPending()) return;
    if (Ball_Ref && Ball_Ref->GetIsPlaying() && MatchUnderWay()) return;
    catchUpDue_ = false;
    RPCManager::Instance->MatchState_Call();
}

void MultiplayerGame::MembersPastGrace(double now) {
    const std::vector<std::int32_t> past = watch_.TakeMembersPastGrace(now);
    for (std::int32_t actor : past) {
        engine::Log::Warning("actor " + std::to_string(actor) + " did not come back within the grace");
        MatchEventLog::Line line;
        line["actor"] = actor;
        MatchEventLog::WriteEvent("memberPastGrace", std::move(line));
    }
    // As if they had left: the players of inactive members no longer count.
    if (!past.empty() && !leaveTaskRunning_) StartTask(PlayerLeftDuringMatch());
}

void MultiplayerGame::ShowConnectionStatus() {
    const std::string status = ConnectionStatus();
    if (status == shownStatus_) return;
    shownStatus_ = status;
    MatchEventLog::Line line;
    line["text"] = status;
    MatchEventLog::WriteEvent("connectionStatus", std::move(line));
}
