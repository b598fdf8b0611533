#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Ease.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The running value animations of one engine.
class TweenRunner {
public:
    enum class Property { LocalX, LocalY, LocalPosition, Scale, Value };

    struct Animation {
        int id = 0;
        ObjectRef target;  // none for value animations
        Property property = Property::Value;
        glm::vec3 from{0.0f}, to{0.0f};
        float duration = 0.0f;
        float elapsed = 0.0f;
        float delay = 0.0f;
        Ease ease = Ease::Linear;
        int pingPongLegs = 0;  // legs still to run back or forth; < 0 without end
        bool pingPong = false;
        bool forward = true;
        bool started = false;
        bool ignoreTimeScale = false;
        std::function<void()> onComplete;
        std::function<void(float)> onValue;
    };

    int Add(Animation animation);
    Animation* Find(int id);
    void Step(float gameDelta, float realDelta);
    void Cancel(int id);
    void CancelObject(const GameObject& object);
    void CancelAll() { animations_.clear(); }
    bool IsAnimating(const GameObject& object) const;
    int count() const { return static_cast<int>(animations_.size()); }

private:
    // False when the animation has ended.
    bool Advance(Animation& a, float delta);
    void Apply(Animation& a, float fraction);
    std::vector<Animation> animations_;
    int nextId_ = 1;
};

}  // namespace engine::ui
