#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/rooms/NetworkView.h"
#include "game/gameplay/ball/Ball.h"
#include "game/match/online/ShotClaim.h"
#include "game/match/online/TimedHistory.h"

class PhotonView;
class MasterSenderCheck;

// The networked ball, a room object refereed by the master client. Every shot leaves as a
// launch record (where from, how fast, when on the match clock); each client flies the ball
// from it with the same fixed step, moved on by however long the record took to arrive, so
// the flight between two contacts is the same everywhere. The master's contacts decide the
// rules and are replayed on every client through remote calls. A hit by another client's
// player is decided on that client's screen and checked by the master (ShotReferee); while
// such a claim can still be on its way, a contact of the master's that would end the rally
// waits.
class Ball_MP : public Ball {
public:
    // How long a rally-ending contact waits for a remote hitter's claim.
    static constexpr double ClaimWindowMs = 350.0;
    // A launch record older than this is flown on from where it is now, not caught up.
    static constexpr int MaxCatchUpSteps = 60;
    // How far this client's bounce may lie from the master's before it takes the master's.
    static constexpr float BounceTolerance = 0.01f;

    PhotonView* photonView = nullptr;

    void TriggerEnter(const std::string& tag) override;
    void TriggerExit(const std::string& tag) override;
    void CollisionEnter(const std::string& otherTag) override;
    // The master launches the shot and sends its record; another client (the hitter's own,
    // on its own contact) flies it at once, ahead of the master's record.
    void NormalShot(const glm::vec3& target, float force, TeamType teamWhoHitTheBall, bool IsInKitchenArea) override;

    // The master: a shot another client decided (a claim it accepted, or a remote server's
    // serve), launched from where and when that client played it.
    void LaunchPlayedShot(const glm::vec3& from, const glm::vec3& target, TeamType side, bool inKitchen, double atMs);
    // The master: where its ball is and how it flies, for a client that flew its own hit
    // ahead of the master's refusal of it.
    void SendFlightState();
    // The master's flight state, on another client: taken where this client's differs.
    void TakeFlightState(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& spin, double atMs);
    // The master: the contacts held for a claim that came before `atMs` count, the later
    // ones are void (a hit at atMs came first).
    void ReleaseHeldBefore(double atMs);
    // Whether this client's own flight is still one a player may hit: not yet out, in the
    // net or down twice (the master's word on it comes later).
    bool OwnFlightLive() const { return playing && !ownFlightEnded_; }
    // The ground contacts of this client's own flight since its last shot.
    int32_t BounceCount() const override { return static_cast<int32_t>(ownGround_.size()); }
    // Before the claimed moment the master's ball met nothing that ended the rally.
    bool RallyStillOpenAt(double atMs) const;
    const TimedHistory<BallSample>& History() const { return history_; }
    // Where this client's own flight met the ground, for the contact the master reports.
    glm::vec3 GroundContactPoint() const override;

    // Handlers; each acts only on a call from the master client.
    void TriggerEnter_RPC(const std::string& tag, const engine::rooms::MessageInfo& info);
    void CollisionEnter_RPC(const std::string& tag, const engine::rooms::MessageInfo& info);

    struct LaunchRecord {
        glm::vec3 target{0.0f};
        float force = 0.0f;
        TeamType side = TeamType::Team_A;
        bool inKitchen = false;
        glm::vec3 from{0.0f};
        glm::vec3 velocity{0.0f};
        double atMs = 0.0;
        std::int32_t rally = 0;
    };
    void ApplyLaunch(const LaunchRecord& record);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    struct HeldContact {
        bool trigger = false;
        std::string tag;
        double atMs = 0.0;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 spin{0.0f};
    };
    // A ground contact of the master's: this client's own flight must have met the ground
    // at the same point, or it takes the master's bounce, flown on to now.
    void CheckBounce(const glm::vec3& point, const glm::vec3& velocity, const glm::vec3& spin, double atMs);
    // Puts the ball at once where a record says, its look gliding after it.
    void JumpTo(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& spin);
    // Flies a ball state taken at atMs on to now, by whole steps.
    int StepsSince(double atMs) const;
    bool IsMaster() const;
    bool FromMaster(const char* call, const engine::rooms::MessageInfo& info);
    // Whether another client's player may still claim the ball in flight.
    bool RemoteMayClaim() const;
    bool EndsRally(bool trigger, const std::string& tag) const;
    void SendContact(const HeldContact& contact);
    void Meet(const HeldContact& contact);
    void SendLaunch(const LaunchRecord& record);
    LaunchRecord MakeLaunch(const glm::vec3& from, const glm::vec3& target, float force, TeamType side, bool inKitchen,
                            double atMs) const;
    std::int32_t CurrentRally() const;
    double Now() const;

    std::shared_ptr<MasterSenderCheck> senders_;
    std::vector<HeldContact> held_;
    // When the master's ball met what would end the rally (a held contact); 0 for none.
    double endedAtMs_ = 0.0;
    TimedHistory<BallSample> history_;
    // This client's own ground contacts since the last launch, and how many of them the
    // master's contacts have counted.
    std::vector<glm::vec3> ownGround_;
    std::size_t groundCounted_ = 0;
    bool ownFlightEnded_ = false;
    // When this client's current flight left (its latest shot, on the match clock).
    double flightStartedAtMs_ = 0.0;
};
