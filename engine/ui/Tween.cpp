/*
 * Starts animations and adjusts them through handles. A handle holds just an id and looks the
 * animation up on every call, because the runner's storage can move and entries vanish when they
 * end. Setters act on an animation that is already registered, so they should be chained right
 * after the call that starts it.
 */
#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiRuntime.h"

namespace engine::ui {
namespace {

TweenRunner& runner() { return UiRuntime::Ensure().tweens(); }

// Leaves the start value unset; the runner reads it from the object on the first step after any
// delay.
TweenHandle Start(GameObject* object, TweenRunner::Property property, const glm::vec3& to, float seconds) {
    TweenRunner::Animation a;
    a.target = ObjectRef(object);
    a.property = property;
    a.to = to;
    a.duration = seconds;
    return TweenHandle(runner().Add(std::move(a)));
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* a = runner().Find(id_)) a->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* a = runner().Find(id_)) a->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong(int count) {
    if (auto* a = runner().Find(id_)) {
        a->pingPong = true;
        // One loop is two legs, so a count of 3 gives 6 legs and ends back at the start value.
        a->pingPongLegs = count < 0 ? -1 : count * 2;
    }
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> done) {
    // Replaces an earlier callback. Cancelling drops the callback without calling it.
    if (auto* a = runner().Find(id_)) a->onComplete = std::move(done);
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* a = runner().Find(id_)) a->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle Tween::MoveLocalX(GameObject& object, float to, float seconds) {
    // The number fills all three components; the runner uses only x for a single axis.
    return Start(&object, TweenRunner::Property::LocalX, glm::vec3(to), seconds);
}

TweenHandle Tween::MoveLocalY(GameObject& object, float to, float seconds) {
    return Start(&object, TweenRunner::Property::LocalY, glm::vec3(to), seconds);
}

TweenHandle Tween::MoveLocal(GameObject& object, const glm::vec3& to, float seconds) {
    return Start(&object, TweenRunner::Property::LocalPosition, to, seconds);
}

TweenHandle Tween::Scale(GameObject& object, const glm::vec3& to, float seconds) {
    return Start(&object, TweenRunner::Property::Scale, to, seconds);
}

// Has no target object, so keep the handle's id to stop this one alone.
TweenHandle Tween::Value(float from, float to, float seconds, std::function<void(float)> update) {
    TweenRunner::Animation a;
    a.property = TweenRunner::Property::Value;
    a.from = glm::vec3(from);
    a.to = glm::vec3(to);
    a.duration = seconds;
    a.onValue = std::move(update);
    a.started = true;  // nothing to read: the start value is given
    return TweenHandle(runner().Add(std::move(a)));
}

void Tween::Cancel(GameObject& object) { runner().CancelObject(object); }
void Tween::Cancel(int id) { runner().Cancel(id); }
void Tween::CancelAll() { runner().CancelAll(); }
// Also true while an animation is still waiting out its delay.
bool Tween::IsTweening(const GameObject& object) { return runner().IsAnimating(object); }
int Tween::runningCount() { return runner().count(); }

}  // namespace engine::ui
