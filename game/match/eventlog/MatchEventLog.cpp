/*
 * Writes what the hub events, the director and the ball announce as lines of JSON to EventLogFile.
 * OnEnable attaches the handlers; a handler that logs starts a line with Begin, adds its members
 * and passes it to Write. Write keeps the order: the court line goes out ahead of the first event,
 * and a players snapshot asked for through playersPending_ goes out just before the next one,
 * showing the players as they are then. The ball is observed directly once its creation is
 * announced, and alive_ cuts those observers off when the log is disabled.
 */
#include "game/match/eventlog/MatchEventLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/base/vocabulary/IBall.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/ball/Ball.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/gameplay/rules/ServeMarkerObjects.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/MatchResult.h"
#include "game/match/director/UIManager.h"
#include "game/match/eventlog/EventLogFile.h"

namespace {

nlohmann::ordered_json Point(const glm::vec3& p) { return nlohmann::ordered_json::array({p.x, p.y, p.z}); }

int Int(TeamType team) { return static_cast<int>(team); }

nlohmann::ordered_json Spots(const std::vector<engine::Transform*>& list) {
    auto out = nlohmann::ordered_json::array();
    // A missing spot becomes null instead of being left out, so the others keep their index: with
    // the second of three missing, the third is still at index 2.
    for (auto* node : list) out.push_back(node ? Point(node->position()) : nlohmann::ordered_json());
    return out;
}

nlohmann::ordered_json Markers(const std::vector<engine::GameObject*>& list) {
    auto out = nlohmann::ordered_json::array();
    for (auto* marker : list) out.push_back(marker ? Point(marker->transform().position()) : nlohmann::ordered_json());
    return out;
}

}  // namespace

void MatchEventLog::Awake() { sceneStart_ = engine::Time::timeAsDouble(); }

MatchEventLog::Line MatchEventLog::Begin(const char* event) {
    Line line;
    // Counted from this component's Awake. The ordered type keeps members in the order they are
    // set, so these three lead the line.
    line["t"] = engine::Time::timeAsDouble() - sceneStart_;
    line["frame"] = engine::Time::frameCount();
    line["event"] = event;
    // The rally number comes with the clock: without a clock installed, neither member is written
    // here.
    if (clock) {
        line["clock"] = clock();
        if (GameManager::instance) line["rally"] = GameManager::instance->CurrentRally();
    }
    return line;
}

void MatchEventLog::Write(Line line) {
    if (!courtWritten_) WriteCourt();
    // A snapshot asked for earlier goes out before whatever happens next.
    if (playersPending_ && line["event"] != "players") {
        // Cleared before the call, because WritePlayers comes back through Write. If a two-bounce
        // start asked for a snapshot and a shot follows, the file gets the start, the players,
        // then the shot.
        playersPending_ = false;
        WritePlayers();
    }
    EventLogFile::WriteLine(line.dump());
}

void MatchEventLog::WriteCourt() {
    // OnDisable leaves this set, so a log that is disabled and enabled again does not repeat the
    // court.
    courtWritten_ = true;
    Line line = Begin("court");
    line["maxMatchScore"] = rules ? rules->MaxMatchScore() : 0;
    // An extra with the key of a member set above replaces its value; lists is set afterwards and
    // so wins over an extra of that name.
    for (const auto& [key, value] : courtExtras.items()) line[key] = value;
    Line lists = Line::object();
    if (rules) {
        lists["Team_A_Server_Position"] = Spots(rules->Team_A_Server_Position);
        lists["Team_B_Server_Position"] = Spots(rules->Team_B_Server_Position);
        lists["Team_A_Serve_Right_Recieve_Position"] = Spots(rules->Team_A_Serve_Right_Recieve_Position);
        lists["Team_A_Serve_Left_Recieve_Position"] = Spots(rules->Team_A_Serve_Left_Recieve_Position);
        lists["Team_B_Serve_Right_Recieve_Position"] = Spots(rules->Team_B_Serve_Right_Recieve_Position);
        lists["Team_B_Serve_Left_Recieve_Position"] = Spots(rules->Team_B_Serve_Left_Recieve_Position);
        const ServeMarkerObjects empty;
        const ServeMarkerObjects& markers = serveMarkers ? *serveMarkers : empty;
        lists["Team_A_Serve_OutsidePositions"] = Markers(markers.Team_A_Serve_OutsidePositions);
        lists["Team_B_Serve_OutsidePositions"] = Markers(markers.Team_B_Serve_OutsidePositions);
        lists["Team_A_Serve_NonServing_Positions"] = Markers(markers.Team_A_Serve_NonServing_Positions);
        lists["Team_B_Serve_NonServing_Positions"] = Markers(markers.Team_B_Serve_NonServing_Positions);
    }
    line["lists"] = lists;
    EventLogFile::WriteLine(line.dump());
}

std::vector<IPlayerController*> MatchEventLog::Players() const {
    GameManager* director = GameManager::instance;
    if (!director || !director->gameSettings) return {};
    return director->gameSettings->GetPlayerControllerList();
}

void MatchEventLog::WritePlayers() {
    Line line = Begin("players");
    auto players = Line::array();
    for (IPlayerController* p : Players()) {
        Line entry;
        entry["team"] = Int(p->MyTeamType());
        entry["serverNo"] = p->BallServerNo();
        entry["isFirstServer"] = p->IsFirstServer();
        entry["isServing"] = p->IsServing();
        entry["isRecieving"] = p->IsRecieving();
        entry["restrictMovement"] = p->IsRestrictMovement();
        entry["position"] = Point(p->GetPosition());
        players.push_back(entry);
    }
    line["players"] = players;
    Write(line);
}

void MatchEventLog::FlushPending() {
    if (playersPending_) {
        playersPending_ = false;
        WritePlayers();
    }
}

void MatchEventLog::Banner(const std::string& text) {
    Line line = Begin("banner");
    line["text"] = text;
    Write(line);
}

// Reaches the enabled log through live_; with none enabled the event is dropped. The members
// follow the ones Begin sets, and one with the same key, such as event, replaces its value.
void MatchEventLog::WriteEvent(const char* event, Line members) {
    if (!live_) return;
    Line line = live_->Begin(event);
    for (const auto& [key, value] : members.items()) line[key] = value;
    live_->Write(std::move(line));
}

void MatchEventLog::OnEnable() {
    live_ = this;
    // These make handlers for events with nothing, or only a team, to log. A handler keeps the
    // pointer to the name, not the text, so the name has to outlive the subscription.
    auto plain = [this](const char* name) { return [this, name] { Write(Begin(name)); }; };
    auto team = [this](const char* name) {
        return [this, name](TeamType t) {
            Line line = Begin(name);
            line["team"] = Int(t);
            Write(line);
        };
    };
    using E = EventManager;
    Subscribe(E::resetPlayer, plain(E::resetPlayer.name()));
    Subscribe(E::ballHitByTeam, team(E::ballHitByTeam.name()));
    // The shot leaves from where the ball was when it was hit.
    Subscribe(E::ballHitByTeam, [this](TeamType) {
        // OnShot reads this later, so a hit has to be announced before the ball reports its shot;
        // otherwise the shot is logged from the previous hit's place.
        if (ball_) shotFrom_ = ball_->GetPosition();
    });
    Subscribe(E::setPlayerPositionOnStartRally, [this](TeamType t, glm::vec3 a, glm::vec3 b) { OnServePositions(t, a, b); });
    Subscribe(E::onBallMissed, team(E::onBallMissed.name()));
    Subscribe(E::onBallOutSide, team(E::onBallOutSide.name()));
    Subscribe(E::onKitchenAreaVolleyFoul, team(E::onKitchenAreaVolleyFoul.name()));
    Subscribe(E::onCheckTwoBounceRule, plain(E::onCheckTwoBounceRule.name()));
    Subscribe(E::onTwoBounceRuleStart, [this] { OnTwoBounceStart(); });
    Subscribe(E::onTwoBounceRuleEnd, [this] { OnTwoBounceEnd(); });
    Subscribe(E::onBallMidWayDetected, plain(E::onBallMidWayDetected.name()));
    Subscribe(E::onScoreUpdated, [this](TeamType serving, int serverNo, int a, int b, GameType type) {
        Line line = Begin(E::onScoreUpdated.name());
        line["servingTeam"] = Int(serving);
        line["serverNo"] = serverNo;
        line["teamAScore"] = a;
        line["teamBScore"] = b;
        line["gameType"] = static_cast<int>(type);
        Write(line);
    });
    Subscribe(E::onSinglesGameStart_FromMainMenu, [this](int maxPlayers) {
        Line line = Begin(E::onSinglesGameStart_FromMainMenu.name());
        line["maxPlayers"] = maxPlayers;
        Write(line);
    });
    Subscribe(E::onSettingCamera, [this](TeamType t, engine::Transform*) {
        Line line = Begin(E::onSettingCamera.name());
        line["team"] = Int(t);
        Write(line);
    });
    Subscribe(E::onPlayerInstantiated, [this](IPlayerController* player) {
        Line line = Begin(E::onPlayerInstantiated.name());
        if (player) line["team"] = Int(player->MyTeamType());
        Write(line);
    });
    Subscribe(E::onBallInstantiated, [this](IBall* ball) {
        Write(Begin(E::onBallInstantiated.name()));
        OnBallInstantiated(ball);
    });
    Subscribe(GameManager::onRallyEnd, [this](const RallyDecision& decision) {
        Line line = Begin("rallyEnd");
        // Replaces the number Begin may have set; the ruling's own is written even without a
        // clock.
        line["rally"] = decision.rally;
        line["reason"] = ReasonName(decision.reason);
        line["lastHitter"] = Int(decision.lastHitter);
        line["outcome"] = OutcomeName(decision.outcome);
        Write(line);
    });
    Subscribe(GameManager::onRallyStart, [this](const MatchStanding& standing) {
        Line line = Begin("rallyStart");
        line["rally"] = standing.rally;
        line["servingTeam"] = Int(standing.servingTeam);
        line["serverNo"] = standing.serverNo;
        line["teamAScore"] = standing.teamAScore;
        line["teamBScore"] = standing.teamBScore;
        Write(line);
    });
    Subscribe(UIManager::onBanner, [this](const std::string& text) { Banner(text); });
    Subscribe(MatchResults::onResultBooked, [this](const MatchResult& result) { OnResult(result); });
}

void MatchEventLog::OnDisable() {
    if (live_ == this) live_ = nullptr;
    FlushPending();
    // The ball's observers stay in its lists but hold only a weak reference to the old flag.
    // Replacing it makes their lock fail, so they no longer touch this log; the new flag serves
    // the observers attached next.
    alive_ = std::make_shared<bool>(true);
    // Forgotten so that the same ball can be observed again once the log is back.
    ball_ = nullptr;
    for (auto& unsubscribe : unsubscribe_) unsubscribe();
    unsubscribe_.clear();
}

void MatchEventLog::OnBallInstantiated(IBall* ball) {
    auto* concrete = dynamic_cast<Ball*>(ball);
    // A ball announced twice would otherwise get a second set of observers and have its shots and
    // bounces logged twice.
    if (!concrete || concrete == ball_) return;
    ball_ = concrete;
    std::weak_ptr<bool> alive = alive_;
    concrete->shotObservers.push_back([this, alive](const Ball& b, const glm::vec3& target) {
        if (alive.lock()) OnShot(b, target);
    });
    concrete->groundObservers.push_back([this, alive](const Ball& b) {
        if (alive.lock()) OnGround(b);
    });
}

// One shot gives two lines with the same target: shot has the ball's own figures, aim the landing
// predicted from the place of the hit.
void MatchEventLog::OnShot(const Ball& ball, const glm::vec3& target) {
    Line line = Begin("shot");
    line["team"] = Int(ball.GetHitByPlayer());
    line["from"] = Point(shotFrom_);
    line["target"] = Point(target);
    line["velocity"] = Point(ball.GetVelocity());
    line["bounceTarget"] = Point(ball.GetBallBounceTarget());
    Write(line);
    // The reticle the player saw, and where this shot comes down with drag.
    Line aim = Begin("aim");
    aim["team"] = Int(ball.GetHitByPlayer());
    aim["aimPoint"] = Point(target);
    aim["predictedBounce"] = Point(ball.PredictShotLanding(shotFrom_, target));
    Write(aim);
}

void MatchEventLog::OnGround(const Ball& ball) {
    Line line = Begin("ground");
    line["position"] = Point(ball.GroundContactPoint());
    line["bounceCount"] = ball.BounceCount();
    Write(line);
}

void MatchEventLog::OnServePositions(TeamType team, glm::vec3 serverOrReceiver, glm::vec3 other) {
    Line line = Begin(EventManager::setPlayerPositionOnStartRally.name());
    line["team"] = Int(team);
    line["serverOrReceiver"] = Point(serverOrReceiver);
    line["other"] = Point(other);
    // Written before the flag is set; the other way round, Write would put the snapshot ahead of
    // the line that caused it.
    Write(line);
    // Team B's spots are the last step of placing everyone before a serve.
    if (team == TeamType::Team_B) playersPending_ = true;
}

// If Team B's spots have just asked for a snapshot, writing this line sends it out, and a second
// one is then asked for, taken when the next event is written.
void MatchEventLog::OnTwoBounceStart() {
    Write(Begin(EventManager::onTwoBounceRuleStart.name()));
    playersPending_ = true;
}

void MatchEventLog::OnTwoBounceEnd() {
    Write(Begin(EventManager::onTwoBounceRuleEnd.name()));
    playersPending_ = true;
}

void MatchEventLog::OnResult(const MatchResult& result) {
    Line line = Begin("gameOver");
    line["winner"] = Int(result.winner);
    line["teamAScore"] = result.teamAScore;
    line["teamBScore"] = result.teamBScore;
    line["localWon"] = result.localWon;
    line["experience"] = result.experience;
    line["coins"] = result.coins;
    line["gamesWon"] = result.gamesWon;
    line["gamesLost"] = result.gamesLost;
    // Written before the count goes up, so whoever sees finishedMatches rise finds the line
    // already handed to the log file. A waiting snapshot goes out ahead of it.
    Write(line);
    EventLogFile::CountFinishedMatch();
}
