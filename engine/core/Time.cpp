/*
 * Answers time queries from the current engine's TimeState, which is fetched anew on each call, so
 * an engine must be current. The setters write to that same state.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& State() { return Engine::Current().time(); }
}

// With a fixed step of 0.02 and a frame of 0.016, code inside the step reads 0.02 and other code
// 0.016.
float Time::deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = seconds; }
float Time::timeScale() { return State().timeScale; }
// A negative scale becomes 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
// Near 100000 seconds neighbouring floats are about 0.008 apart; timeAsDouble keeps the finer
// value.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return State().inFixedStep ? State().fixedTime : State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
int64_t Time::frameCount() { return State().frameCount; }
bool Time::inFixedTimeStep() { return State().inFixedStep; }

}  // namespace engine
