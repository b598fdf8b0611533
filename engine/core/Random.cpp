/*
 * Integer and float draws all advance one shared generator, so the same seed and order of calls
 * repeat the same results.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Generator() {
    // Fixed seed: runs that skip InitState still repeat.
    static std::mt19937_64 generator{0x5eed5eedULL};
    return generator;
}

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // Also keeps span above zero for the modulo below.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as INT_MAX - INT_MIN overflows int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    // Range(-2, 3) has span 5, so a draw of 13 gives -2 + 3 = 1.
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both ends can be drawn.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Equal ends still use up one draw.
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
