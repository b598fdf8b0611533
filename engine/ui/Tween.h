#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/ui/Ease.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// A handle to set up one running value animation; setters chain. A handle of a finished or
// cancelled animation does nothing.
class TweenHandle {
public:
    explicit TweenHandle(int id = 0) : id_(id) {}
    int id() const { return id_; }
    TweenHandle& SetEase(Ease ease);
    // Waits this many seconds first; the start value is read when the wait ends.
    TweenHandle& SetDelay(float seconds);
    // Runs there and back, each way taking the animation's time; count < 0 runs without end.
    TweenHandle& SetLoopPingPong(int count = -1);
    TweenHandle& SetOnComplete(std::function<void()> done);
    // Runs on real time instead of game time.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);

private:
    int id_;
};

// The value-animation facility: moves an object's local X or Y, its local position or its
// scale to a value over a time, on game time, stepped once a frame after LateUpdate.
// An animation ends exactly on its target at its time.
class Tween {
public:
    static TweenHandle MoveLocalX(GameObject& object, float to, float seconds);
    static TweenHandle MoveLocalY(GameObject& object, float to, float seconds);
    static TweenHandle MoveLocal(GameObject& object, const glm::vec3& to, float seconds);
    static TweenHandle Scale(GameObject& object, const glm::vec3& to, float seconds);
    // Calls update with values from 'from' to 'to'.
    static TweenHandle Value(float from, float to, float seconds, std::function<void(float)> update);

    // Stops the object's animations where they are.
    static void Cancel(GameObject& object);
    static void Cancel(int id);
    // The global reset: stops every running animation where it is.
    static void CancelAll();
    static bool IsTweening(const GameObject& object);
    static int runningCount();
};

}  // namespace engine::ui
