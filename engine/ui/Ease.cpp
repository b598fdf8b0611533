/*
 * Clamps t to 0..1 and maps it through the chosen curve, so input out of range gives an end value.
 */
#include "engine/ui/Ease.h"

#include <algorithm>

namespace engine::ui {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutBounce: {
            const float n = 7.5625f, d = 2.75f;
            // The arcs are one parabola, shifted and lifted to meet at 1: at t = 1 / 2.75, n * t *
            // t is 7.5625 / 7.5625.
            if (t < 1.0f / d) return n * t * t;
            if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
            if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

}  // namespace engine::ui
