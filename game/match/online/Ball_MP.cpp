#include "game/match/online/Ball_MP.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/match/director/GameManager.h"
#include "game/match/online/BallLookSmoothing.h"
#include "game/match/eventlog/MatchEventLog.h"
#include "game/match/online/MasterSenderCheck.h"
#include "game/match/online/MultiplayerGame.h"
#include "game/match/online/PlayerController_MP.h"
#include "game/match/online/RemoteCalls.h"
#include "game/match/online/WireValues.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/PhotonView.h"

namespace rooms = engine::rooms;
using rooms::MessageInfo;
using rooms::RpcTarget;
using rooms::Values;

namespace {

using WireValues::IsPoint;
using WireValues::Micros;
using WireValues::Millis;
using WireValues::Point;
rooms::Vec3 Wire(const glm::vec3& v) { return WireValues::Of(v); }

}  // namespace

void Ball_MP::Awake() {
    Ball::Awake();
    playing = true;
    senders_ = std::make_shared<MasterSenderCheck>();
    if (!photonView) photonView = GetComponent<PhotonView>();
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    if (!photonView) return;
    RemoteCalls::On(*photonView, "TriggerEnter_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (!a.empty()) TriggerEnter_RPC(rooms::AsString(a[0]), info);
    });
    RemoteCalls::On(*photonView, "TriggerExit_RPC", RpcTarget::All, [](const Values&, const MessageInfo&) {});
    // The tag; for the ground also where the master's ball met it, its velocity after the
    // bounce and when (match clock, microseconds).
    RemoteCalls::On(*photonView, "CollisionEnter_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (a.empty()) return;
        if (a.size() >= 5 && IsPoint(a[1]) && IsPoint(a[2]) && IsPoint(a[4]) && FromMaster("CollisionEnter_RPC", info) &&
            !IsMaster())
            CheckBounce(Point(a[1]), Point(a[2]), Point(a[4]), Millis(a[3]));
        CollisionEnter_RPC(rooms::AsString(a[0]), info);
    });
    // Where the master's ball is, how fast and how it spins, and when (microseconds).
    RemoteCalls::On(*photonView, "BallState_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (a.size() < 4 || !IsPoint(a[0]) || !IsPoint(a[1]) || !IsPoint(a[2]) || !FromMaster("BallState_RPC", info)) return;
        if (!IsMaster()) TakeFlightState(Point(a[0]), Point(a[1]), Point(a[2]), Millis(a[3]));
    });
    // The four arguments of the shot, then its launch: where from, how fast, when (match
    // clock, microseconds) and in which rally.
    RemoteCalls::On(*photonView, "NormalShot_RPC", RpcTarget::All, [this](const Values& a, const MessageInfo& info) {
        if (a.size() < 8 || !IsPoint(a[0]) || !IsPoint(a[4]) || !IsPoint(a[5])) {
            senders_->Refuse("NormalShot_RPC", "a shot without its launch from actor " + std::to_string(info.senderActor));
            return;
        }
        if (!FromMaster("NormalShot_RPC", info)) return;
        const TeamType side = rooms::AsInt(a[2]) == 1 ? TeamType::Team_B : TeamType::Team_A;
        ApplyLaunch(LaunchRecord{Point(a[0]), rooms::AsFloat(a[1]), side, rooms::AsBool(a[3]), Point(a[4]), Point(a[5]),
                                 Millis(a[6]),
                                 static_cast<std::int32_t>(rooms::AsInt(a[7]))});
    });
}

bool Ball_MP::IsMaster() const { return OnlineSession::Instance().IsMasterClient(); }

bool Ball_MP::FromMaster(const char* call, const MessageInfo& info) { return senders_->FromMaster(call, info); }

double Ball_MP::Now() const { return OnlineSession::Instance().MatchClockMs(); }

std::int32_t Ball_MP::CurrentRally() const { return GameManager::instance ? GameManager::instance->CurrentRally() : 0; }

bool Ball_MP::EndsRally(bool trigger, const std::string& tag) const {
    if (trigger) return tag == ConstantKeys::BALL_OUT_TAG;
    if (tag == ConstantKeys::COURT_WALL_TAG || tag == ConstantKeys::NET_TAG) return true;
    // The contact in question is counted already: the second of this flight ends it.
    return tag == ConstantKeys::GROUND_TAG && ownGround_.size() >= 2;
}

bool Ball_MP::RemoteMayClaim() const {
    MultiplayerGame* game = MultiplayerGame::Instance;
    if (!game) return false;
    for (IPlayerController* player : game->GetPlayerControllerList()) {
        auto* networked = dynamic_cast<PlayerController_MP*>(player);
        if (networked && !networked->IsMine() && networked->MyTeamType() != lastTeamWhoHitTheBall) return true;
    }
    return false;
}

// Contacts of a ball that is not in play change nothing anywhere (a ball rolling after the
// rally touches the ground every few steps), so the master sends only those of a live ball.
void Ball_MP::TriggerEnter(const std::string& tag) {
    if (playing && EndsRally(true, tag)) ownFlightEnded_ = true;
    if (playing && IsMaster() && photonView) Meet({true, tag, Now()});
}

void Ball_MP::TriggerExit(const std::string& tag) {
    if (playing && IsMaster() && photonView) RemoteCalls::Send(*photonView, "TriggerExit_RPC", RpcTarget::All, {tag});
}

void Ball_MP::CollisionEnter(const std::string& otherTag) {
    if (playing && otherTag == ConstantKeys::GROUND_TAG) ownGround_.push_back(GetPosition());
    if (playing && EndsRally(false, otherTag)) ownFlightEnded_ = true;
    if (!playing || !IsMaster() || !photonView) return;
    Meet({false, otherTag, Now(), GetPosition(), GetVelocity(), rigidBody ? rigidBody->angularVelocity() : glm::vec3(0.0f)});
}

void Ball_MP::Meet(const HeldContact& contact) {
    // While another client's player may still claim the ball, what the master's ball meets
    // waits: a hit claimed for an earlier moment comes before it.
    if (held_.empty() && !RemoteMayClaim()) {
        SendContact(contact);
        return;
    }
    if (endedAtMs_ == 0.0 && EndsRally(contact.trigger, contact.tag)) endedAtMs_ = contact.atMs;
    held_.push_back(contact);
}

void Ball_MP::ReleaseHeldBefore(double atMs) {
    std::vector<HeldContact> held;
    held.swap(held_);
    endedAtMs_ = 0.0;
    for (const HeldContact& contact : held)
        if (contact.atMs < atMs) SendContact(contact);
}

void Ball_MP::SendContact(const HeldContact& contact) {
    if (contact.trigger) {
        RemoteCalls::Send(*photonView, "TriggerEnter_RPC", RpcTarget::All, {contact.tag});
        return;
    }
    Values args{contact.tag};
    if (contact.tag == ConstantKeys::GROUND_TAG)
        args.insert(args.end(), {Wire(contact.position), Wire(contact.velocity),
                                 Micros(contact.atMs), Wire(contact.spin)});
    RemoteCalls::Send(*photonView, "CollisionEnter_RPC", RpcTarget::All, std::move(args));
}

void Ball_MP::SendFlightState() {
    if (!IsMaster() || !photonView) return;
    RemoteCalls::Send(*photonView, "BallState_RPC", RpcTarget::All,
                      {Wire(GetPosition()), Wire(GetVelocity()), Wire(rigidBody ? rigidBody->angularVelocity() : glm::vec3(0.0f)),
                       Micros(Now())});
}

void Ball_MP::TakeFlightState(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& spin, double atMs) {
    if (!playing || transform().parent()) return;
    glm::vec3 at = position;
    glm::vec3 moving = velocity;
    Flight().Advance(at, moving, StepsSince(atMs));
    if (glm::length(at - GetPosition()) <= BounceTolerance) return;
    JumpTo(at, moving, spin);
    // Contacts of the flight this client flew on its own are not the master's.
    ownGround_.resize(std::min(ownGround_.size(), groundCounted_));
    ownFlightEnded_ = false;
}

void Ball_MP::JumpTo(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& spin) {
    const glm::vec3 before = GetPosition();
    SetPosition(position);
    SetVelocity(velocity);
    if (rigidBody) rigidBody->SetAngularVelocity(spin);
    if (auto* smoothing = GetComponent<BallLookSmoothing>()) smoothing->Jumped(before, position);
}

int Ball_MP::StepsSince(double atMs) const {
    // The match clock runs in real time; the flight in game time, slowed by the time scale.
    const double lateGameMs = (Now() - atMs) * engine::Time::timeScale();
    const float step = engine::Time::fixedDeltaTime();
    return std::clamp(static_cast<int>(std::lround(lateGameMs / (1000.0 * step))), 0, MaxCatchUpSteps);
}

void Ball_MP::CheckBounce(const glm::vec3& point, const glm::vec3& velocity, const glm::vec3& spin, double atMs) {
    if (!playing) return;
    // A bounce from before this client's latest shot (its own hit, flown ahead of the
    // master's word) belongs to the flight before it: counted where the master met it.
    if (atMs < flightStartedAtMs_) {
        ownGround_.insert(ownGround_.begin() + static_cast<std::ptrdiff_t>(std::min(groundCounted_, ownGround_.size())), point);
        return;
    }
    const bool met = groundCounted_ < ownGround_.size();
    if (met && glm::length(ownGround_[groundCounted_] - point) <= BounceTolerance) return;
    if (!met) ownGround_.push_back(point);
    glm::vec3 position = point;
    glm::vec3 moving = velocity;
    Flight().Advance(position, moving, StepsSince(atMs));
    JumpTo(position, moving, spin);
    MatchEventLog::Line line;
    line["master"] = {point.x, point.y, point.z};
    if (met) line["own"] = {ownGround_[groundCounted_].x, ownGround_[groundCounted_].y, ownGround_[groundCounted_].z};
    MatchEventLog::WriteEvent("bounceResync", std::move(line));
}

void Ball_MP::FixedUpdate() {
    if (!IsMaster()) return;
    const double now = Now();
    const bool live = playing && (endedAtMs_ == 0.0 || now < endedAtMs_);
    history_.Push({now, GetPosition(), BounceCount(), lastTeamWhoHitTheBall, live, CurrentRally()});
    // No claim came in time: the contacts count as the master's ball met them.
    while (!held_.empty() && now - held_.front().atMs >= ClaimWindowMs) {
        const HeldContact contact = held_.front();
        held_.erase(held_.begin());
        if (contact.atMs >= endedAtMs_ && endedAtMs_ != 0.0) endedAtMs_ = 0.0;
        SendContact(contact);
    }
}

bool Ball_MP::RallyStillOpenAt(double atMs) const { return endedAtMs_ == 0.0 || atMs < endedAtMs_; }



Ball_MP::LaunchRecord Ball_MP::MakeLaunch(const glm::vec3& from, const glm::vec3& target, float force, TeamType side,
                                          bool inKitchen, double atMs) const {
    return LaunchRecord{target, force, side, inKitchen, from, ShotVelocity(from, target), atMs, CurrentRally()};
}

void Ball_MP::SendLaunch(const LaunchRecord& r) {
    RemoteCalls::Send(*photonView, "NormalShot_RPC", RpcTarget::All,
                      {Wire(r.target), r.force, static_cast<std::int64_t>(r.side), r.inKitchen, Wire(r.from),
                       Wire(r.velocity), Micros(r.atMs),
                       static_cast<std::int64_t>(r.rally)});
}

void Ball_MP::NormalShot(const glm::vec3& target, float force, TeamType teamWhoHitTheBall, bool IsInKitchenArea) {
    const LaunchRecord record = MakeLaunch(GetPosition(), target, force, teamWhoHitTheBall, IsInKitchenArea, Now());
    if (IsMaster()) {
        if (!photonView) return;
        // A ball that met what ends the rally before this hit is not hit any more.
        const bool ended = endedAtMs_ != 0.0;
        ReleaseHeldBefore(record.atMs);
        if (!ended) SendLaunch(record);
        return;
    }
    // The hitter sees its own shot leave at once; the master's record of it follows.
    SetParentNull();
    SetVelocity(record.velocity);
    lastTeamWhoHitTheBall = teamWhoHitTheBall;
    bounceCount = 0;
    flightStartedAtMs_ = record.atMs;
    ownGround_.clear();
    groundCounted_ = 0;
    ownFlightEnded_ = false;
}

void Ball_MP::LaunchPlayedShot(const glm::vec3& from, const glm::vec3& target, TeamType side, bool inKitchen, double atMs) {
    if (!IsMaster() || !photonView) return;
    ReleaseHeldBefore(atMs);
    SendLaunch(MakeLaunch(from, target, 0.0f, side, inKitchen, atMs));
}

void Ball_MP::ApplyLaunch(const LaunchRecord& record) {
    // Flown on from the launch by the whole steps since it left, on every client alike.
    const int steps = StepsSince(record.atMs);
    glm::vec3 position = record.from;
    glm::vec3 velocity = record.velocity;
    Flight().Advance(position, velocity, steps);
    // A volley from the kitchen is a foul: the rally is over, the ball flies on dead.
    const bool kitchenVolley = record.inKitchen && bounceCount == 0 && lastTeamWhoHitTheBall != record.side;
    SetParentNull();
    // Spin is not sent: every copy's flight starts without it.
    JumpTo(position, velocity, glm::vec3(0.0f));
    ownGround_.clear();
    groundCounted_ = 0;
    ownFlightEnded_ = false;
    flightStartedAtMs_ = record.atMs;
    playing = !kitchenVolley;
    Launch(velocity, record.target, record.side);
}

void Ball_MP::TriggerEnter_RPC(const std::string& tag, const MessageInfo& info) {
    // The call names Ball explicitly. An unqualified TriggerEnter would reach the override above
    // and make the master send the contact again instead of applying it.
    if (FromMaster("TriggerEnter_RPC", info)) Ball::TriggerEnter(tag);
}

void Ball_MP::CollisionEnter_RPC(const std::string& tag, const MessageInfo& info) {
    if (!FromMaster("CollisionEnter_RPC", info)) return;
    Ball::CollisionEnter(tag);
    if (tag == ConstantKeys::GROUND_TAG) ++groundCounted_;
}

glm::vec3 Ball_MP::GroundContactPoint() const {
    // The master's n-th contact of this flight is this client's own n-th, which its flight
    // met first (the master's report arrives later).
    if (groundCounted_ < ownGround_.size()) return ownGround_[groundCounted_];
    return GetPosition();
}
