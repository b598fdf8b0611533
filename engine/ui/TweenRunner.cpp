/*
 * Keeps the running animations in a vector and moves each one on by game or real time. Step calls
 * Advance, which handles delay, start and looping, and Advance calls Apply to write the value.
 * When Advance returns false, Step removes the entry and then runs its completion callback.
 */
#include "engine/ui/TweenRunner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {

glm::vec3 Read(const GameObject& object, TweenRunner::Property property) {
    const Transform& t = object.transform();
    switch (property) {
        case TweenRunner::Property::LocalX: return glm::vec3(t.localPosition().x);
        case TweenRunner::Property::LocalY: return glm::vec3(t.localPosition().y);
        case TweenRunner::Property::LocalPosition: return t.localPosition();
        case TweenRunner::Property::Scale: return t.localScale();
        case TweenRunner::Property::Value: break;
    }
    return glm::vec3(0.0f);
}

}  // namespace

int TweenRunner::Add(Animation animation) {
    animation.id = nextId_++;
    animations_.push_back(std::move(animation));
    return animations_.back().id;
}

// The pointer goes stale once an animation is added or removed, so callers look it up again by id.
TweenRunner::Animation* TweenRunner::Find(int id) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [id](const Animation& a) { return a.id == id; });
    return it == animations_.end() ? nullptr : &*it;
}

void TweenRunner::Apply(Animation& a, float fraction) {
    glm::vec3 value = a.from + (a.to - a.from) * fraction;
    // The ends are assigned outright, so float rounding cannot leave the value slightly off its
    // target.
    if (fraction >= 1.0f) value = a.to;
    if (fraction <= 0.0f) value = a.from;
    if (a.property == Property::Value) {
        if (a.onValue) a.onValue(value.x);
        return;
    }
    Transform& t = a.target.get()->transform();
    // Read anew each time, so separate X and Y animations on one object keep each other's
    // progress.
    glm::vec3 p = t.localPosition();
    switch (a.property) {
        case Property::LocalX: t.SetLocalPosition({value.x, p.y, p.z}); break;
        case Property::LocalY: t.SetLocalPosition({p.x, value.x, p.z}); break;
        case Property::LocalPosition: t.SetLocalPosition(value); break;
        case Property::Scale: t.SetLocalScale(value); break;
        case Property::Value: break;
    }
}

bool TweenRunner::Advance(Animation& a, float delta) {
    if (a.target && (!a.target.get() || a.target.get()->destroyed())) return false;
    if (a.delay > 0.0f) {
        a.delay -= delta;
        if (a.delay > 0.0f) return true;
        // The part of the step beyond the delay is not lost: 0.10 s left and a 0.16 s step leave
        // 0.06 s to animate.
        delta = -a.delay;
        a.delay = 0.0f;
    }
    if (!a.started) {
        a.started = true;
        // Read this late so that the motion starts from where the object is after the delay.
        if (a.target) a.from = Read(*a.target.get(), a.property);
    }
    a.elapsed += delta;
    if (a.pingPong) {
        // The floor keeps a zero duration from dividing by zero or looping forever below.
        const float leg = std::max(a.duration, 1e-4f);
        // A long step may cross several legs. With a 1 s leg, 2.3 s elapsed uses up two, leaving
        // 0.3 s in the original direction.
        while (a.elapsed >= leg && a.pingPongLegs != 0) {
            a.elapsed -= leg;
            a.forward = !a.forward;
            if (a.pingPongLegs > 0) --a.pingPongLegs;
        }
        if (a.pingPongLegs == 0) {
            // At the end of a leg the direction has already flipped, so forward means the value is
            // back at its start.
            Apply(a, a.forward ? 0.0f : 1.0f);
            return false;
        }
        float fraction = Evaluate(a.ease, a.elapsed / leg);
        Apply(a, a.forward ? fraction : 1.0f - fraction);
        return true;
    }
    if (a.duration <= 0.0f || a.elapsed >= a.duration) {
        Apply(a, 1.0f);
        return false;
    }
    Apply(a, Evaluate(a.ease, a.elapsed / a.duration));
    return true;
}

void TweenRunner::Step(float gameDelta, float realDelta) {
    // Walks a copy of the ids because callbacks may add or cancel animations. New ones wait for
    // the next step.
    std::vector<int> ids;
    ids.reserve(animations_.size());
    for (const Animation& a : animations_) ids.push_back(a.id);
    for (int id : ids) {
        Animation* a = Find(id);
        if (!a) continue;  // cancelled by an earlier completion
        if (Advance(*a, a->ignoreTimeScale ? realDelta : gameDelta)) continue;
        // Moved out before the entry is erased, and called last, so the callback may start a new
        // animation on the same object.
        std::function<void()> done = std::move(a->onComplete);
        Cancel(id);
        if (done) done();
    }
}

void TweenRunner::Cancel(int id) {
    std::erase_if(animations_, [id](const Animation& a) { return a.id == id; });
}

void TweenRunner::CancelObject(const GameObject& object) {
    std::erase_if(animations_, [&](const Animation& a) { return a.target.refersTo(&object); });
}

bool TweenRunner::IsAnimating(const GameObject& object) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const Animation& a) { return a.target.refersTo(&object); });
}

}  // namespace engine::ui
