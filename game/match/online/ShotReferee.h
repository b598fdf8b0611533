#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "game/match/online/ShotClaim.h"
#include "game/match/online/TimedHistory.h"

// The master's check of a hit that a remote player's client decided: the hitter judged the
// contact on its own screen, where the ball and its own player were where it saw them; the
// master compares the claim with what it recorded of the ball and of that player over the
// last second and takes it when it could have happened: the current rally, recent enough,
// the ball live and not last played by the same side, met on the hitter's side of the net,
// near where the master's ball was then and within the hitter's reach.
class ShotReferee {
public:
    enum class Verdict { Accepted, KitchenFoul, Refused };
    struct Ruling {
        Verdict verdict = Verdict::Refused;
        std::string reason;
    };
    struct Limits {
        // How old a claim may be when it reaches the master.
        double maxAgeMs = 400.0;
        // How far in time a recorded sample may lie from the claimed moment.
        double sampleGapMs = 60.0;
        // How far the claimed contact may lie from the master's ball's path around that
        // moment (clients show the same flight up to a step or a frame apart in time).
        float ballTolerance = 0.6f;
        double pathWindowMs = 120.0;
        // How far the claimed stance may lie from where the master saw the hitter around then.
        float stanceTolerance = 1.5f;
        double stanceWindowMs = 350.0;
        // How far from its stance a hitter reaches, along the ground and upwards.
        float reach = 2.5f;
        float reachUp = 3.5f;
    };

    Limits limits;
    // The net: a point on it and the ground direction square to it.
    glm::vec3 netPoint{0.0f};
    glm::vec3 netNormal{0.0f, 0.0f, 1.0f};

    // `lastHitterNow`: who played the master's ball last, as it is now (a partner's shot the
    // master took in the meantime makes the claim a second contact).
    Ruling Judge(const ShotClaim& claim, double nowMs, std::int32_t currentRally, const TimedHistory<BallSample>& ball,
                 const TimedHistory<PlayerSample>& hitter, TeamType lastHitterNow) const;

private:
    float SideOf(const glm::vec3& p) const;
    // The nearest the master's ball came to `point` from atMs - window to atMs + window.
    float PathDistance(const glm::vec3& point, double atMs, const TimedHistory<BallSample>& ball) const;
};
