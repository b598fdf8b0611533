/*
 * Stamped states enter through Add in rising order, and At reads one out for a requested server
 * time. A time before the oldest state gets that state, one between two states gets a blend, and
 * one at or past the newest goes to Extrapolated.
 */
#include "game/match/online/RemotePlayerBuffer.h"

#include <algorithm>

namespace {

RemotePlayerState Mix(const RemotePlayerState& a, const RemotePlayerState& b, float f) {
    RemotePlayerState s;
    s.position = glm::mix(a.position, b.position, f);
    s.rotation = glm::slerp(a.rotation, b.rotation, f);
    s.horizontalMove = glm::mix(a.horizontalMove, b.horizontalMove, f);
    s.verticalMove = glm::mix(a.verticalMove, b.verticalMove, f);
    s.horizontalPrecision = glm::mix(a.horizontalPrecision, b.horizontalPrecision, f);
    s.verticalPrecision = glm::mix(a.verticalPrecision, b.verticalPrecision, f);
    return s;
}

}  // namespace

bool RemotePlayerBuffer::Add(double stampMs, const RemotePlayerState& state) {
    // Strictly rising stamps keep the deque sorted for the search in At and the stamp differences
    // used as divisors above zero.
    if (!entries_.empty() && stampMs <= entries_.back().stampMs) return false;
    entries_.push_back(Entry{stampMs, state});
    if (entries_.size() > Capacity) entries_.pop_front();
    return true;
}

std::optional<RemotePlayerState> RemotePlayerBuffer::At(double serverTimeMs) const {
    if (entries_.empty()) return std::nullopt;
    if (serverTimeMs <= entries_.front().stampMs) return entries_.front().state;
    if (serverTimeMs >= entries_.back().stampMs) return Extrapolated(serverTimeMs);
    // The two returns above guarantee a neighbour on both sides. With states at 100 and 150 ms, a
    // request for 120 gives a weight of 0.4.
    const auto after = std::upper_bound(entries_.begin(), entries_.end(), serverTimeMs,
                                        [](double t, const Entry& e) { return t < e.stampMs; });
    const Entry& a = *(after - 1);
    const Entry& b = *after;
    return Mix(a.state, b.state, static_cast<float>((serverTimeMs - a.stampMs) / (b.stampMs - a.stampMs)));
}

RemotePlayerState RemotePlayerBuffer::Extrapolated(double serverTimeMs) const {
    RemotePlayerState s = entries_.back().state;
    if (entries_.size() < 2) return s;
    const Entry& previous = entries_[entries_.size() - 2];
    const Entry& newest = entries_.back();
    const glm::vec3 velocity =
        (newest.state.position - previous.state.position) / static_cast<float>((newest.stampMs - previous.stampMs) / 1000.0);
    if (glm::length(velocity) > MaxExtrapolatedSpeed) return s;
    // Asked 250 ms past the newest state, a player at 5 m/s moves on by 0.5 m; rotation and stick
    // axes stay as last received.
    const double aheadMs = std::min(serverTimeMs - newest.stampMs, MaxExtrapolationMs);
    s.position += velocity * static_cast<float>(aheadMs / 1000.0);
    return s;
}
