#pragma once
#include <cstddef>
#include <deque>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// What the owner of a player last told about it: its pose and the axes of its sticks.
struct RemotePlayerState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float horizontalMove = 0.0f;
    float verticalMove = 0.0f;
    float horizontalPrecision = 0.0f;
    float verticalPrecision = 0.0f;
};

// The last few states of a remote player, each stamped with the server time it belongs
// to, so that the copy can be drawn as it was at a moment a little in the past: between
// the two states around that moment. Past the newest state the position runs on at the
// last speed for a short while and then holds.
class RemotePlayerBuffer {
public:
    static constexpr std::size_t Capacity = 32;
    static constexpr double MaxExtrapolationMs = 100.0;
    // Faster than any player runs: a larger step between two states was a jump (a player
    // put back on its spot), which is not carried on.
    static constexpr float MaxExtrapolatedSpeed = 12.0f;  // metres per second

    // False, and nothing kept, for a state no newer than the newest kept (late or repeated).
    bool Add(double stampMs, const RemotePlayerState& state);
    // The state at a server time; nothing while no state has come.
    std::optional<RemotePlayerState> At(double serverTimeMs) const;
    bool Empty() const { return entries_.empty(); }
    double NewestStampMs() const { return entries_.empty() ? 0.0 : entries_.back().stampMs; }

private:
    struct Entry {
        double stampMs;
        RemotePlayerState state;
    };
    RemotePlayerState Extrapolated(double serverTimeMs) const;

    std::deque<Entry> entries_;
};
