/*
 * Judge runs a claim through a chain of checks and returns at the first that fails, so the reason
 * names that one alone. Rally and timing come first, then the recorded ball and hitter samples,
 * then net, path and reach. A kitchen volley is ruled last, so the foul is given only for a hit
 * that passed the rest.
 */
#include "game/match/online/ShotReferee.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float NetMargin = 0.3f;

ShotReferee::Ruling Refuse(const char* why) { return {ShotReferee::Verdict::Refused, why}; }

float Ground(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

float ShotReferee::SideOf(const glm::vec3& p) const { return glm::dot(p - netPoint, netNormal); }

float ShotReferee::PathDistance(const glm::vec3& point, double atMs, const TimedHistory<BallSample>& ball) const {
    const std::vector<BallSample> path = ball.Between(atMs - limits.pathWindowMs, atMs + limits.pathWindowMs);
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < path.size(); ++i) {
        nearest = std::min(nearest, glm::length(point - path[i].position));
        // Samples of different rallies are not joined, so the jump between them does not count as
        // path.
        if (i == 0 || path[i].rally != path[i - 1].rally) continue;
        // Between two samples the ball moved along a straight piece.
        const glm::vec3 a = path[i - 1].position, b = path[i].position;
        const float length2 = glm::dot(b - a, b - a);
        if (length2 <= 0.0f) continue;
        // With samples at x = 0 and x = 2 and a contact 0.3 beside x = 1, f is 0.5 and the
        // distance 0.3, where the samples alone give about 1.04.
        const float f = std::clamp(glm::dot(point - a, b - a) / length2, 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(point - (a + (b - a) * f)));
    }
    return nearest;
}

ShotReferee::Ruling ShotReferee::Judge(const ShotClaim& claim, double nowMs, std::int32_t currentRally,
                                       const TimedHistory<BallSample>& ball, const TimedHistory<PlayerSample>& hitter,
                                       TeamType lastHitterNow) const {
    if (claim.rally != currentRally) return Refuse("not this rally");
    if (nowMs - claim.atMs > limits.maxAgeMs) return Refuse("too late");
    if (claim.atMs - nowMs > limits.sampleGapMs) return Refuse("from the future");
    const auto then = ball.Nearest(claim.atMs, limits.sampleGapMs);
    if (!then || !then->live || then->rally != claim.rally) return Refuse("ball not in play");
    if (then->lastHitter == claim.side || lastHitterNow == claim.side) return Refuse("second contact");

    // Without a sample in the window this stays at the maximum, and the claim is refused.
    float closest = std::numeric_limits<float>::max();
    for (const PlayerSample& s : hitter.Between(claim.atMs - limits.stanceWindowMs, claim.atMs + limits.stanceWindowMs))
        closest = std::min(closest, Ground(s.position, claim.hitterPosition));
    if (closest > limits.stanceTolerance) return Refuse("hitter not there");
    const auto stance = hitter.Nearest(claim.atMs, limits.stanceWindowMs);
    // Either view is enough: a claim that denies the kitchen is overruled by the nearest recorded
    // sample.
    const bool inKitchen = claim.inKitchen || (stance && stance->inKitchen);
    const float hitterSide = SideOf(claim.hitterPosition);
    // A negative product means opposite sides. For a hitter at -2, a contact at 0.2 passes within
    // the margin and one at 0.5 is refused.
    if (hitterSide * SideOf(claim.contact) < 0.0f && std::fabs(SideOf(claim.contact)) > NetMargin)
        return Refuse("wrong side");
    if (PathDistance(claim.contact, claim.atMs, ball) > limits.ballTolerance) return Refuse("ball not there");
    if (Ground(claim.contact, claim.hitterPosition) > limits.reach || claim.contact.y - claim.hitterPosition.y > limits.reachUp)
        return Refuse("too far");
    if (inKitchen && then->bounceCount == 0) return {Verdict::KitchenFoul, "kitchen volley"};
    return {Verdict::Accepted, ""};
}
