#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/base/vocabulary/TeamType.h"

class GameEngine;
class ServeMarkerObjects;
class Ball;
class IBall;
class IPlayerController;
struct MatchResult;

// Writes what happens in one match to the process's event log: every hub event with its
// payload, the court at the start, player snapshots around the serve rules, banners,
// shots, ground contacts of the live ball and the booked result.
class MatchEventLog : public engine::Component {
public:
    using Line = nlohmann::ordered_json;

    GameEngine* rules = nullptr;
    ServeMarkerObjects* serveMarkers = nullptr;
    // Members added to the "court" line (an online match's seat and role); empty offline.
    Line courtExtras = Line::object();
    // The match clock (online: the time base every client shares), stamped on every line as
    // "clock" in milliseconds; empty offline.
    std::function<double()> clock;

    void Banner(const std::string& text);

    // Lines from outside the event hub (remote calls, players leaving), written through the
    // log of the open play scene; nothing without one.
    static void WriteEvent(const char* event, Line members);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override { FlushPending(); }
    void LateUpdate() override { FlushPending(); }

private:
    Line Begin(const char* event);
    void Write(Line line);
    void WriteCourt();
    void FlushPending();
    void WritePlayers();
    std::vector<IPlayerController*> Players() const;

    void OnBallInstantiated(IBall* ball);
    void OnShot(const Ball& ball, const glm::vec3& target);
    void OnGround(const Ball& ball);
    void OnServePositions(TeamType team, glm::vec3 serverOrReceiver, glm::vec3 other);
    void OnTwoBounceStart();
    void OnTwoBounceEnd();
    void OnResult(const MatchResult& result);

    double sceneStart_ = 0.0;
    bool courtWritten_ = false;
    bool playersPending_ = false;
    glm::vec3 shotFrom_{0.0f};
    Ball* ball_ = nullptr;
    // Replaced when the log is disabled, so observers left on the ball fall silent.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    template <class... Args, class Fn>
    void Subscribe(HubEvent<Args...>& event, Fn handler) {
        auto id = event.Add(typename HubEvent<Args...>::Handler(std::move(handler)));
        unsubscribe_.push_back([&event, id] { event.Remove(id); });
    }
    std::vector<std::function<void()>> unsubscribe_;
    static inline MatchEventLog* live_ = nullptr;
};
