#pragma once
#include <cstdint>

namespace engine {

// Frame and game time of the running engine. Game time advances by real time x time scale;
// inside a fixed step the delta and the time are those of the step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
