#pragma once
#include "engine/core/Component.h"

class IDetectTrigger;

// Passes the tag of every collider entering or leaving this object's trigger volume to
// the IDetectTrigger component of the same object, found when the object starts.
class DetectTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

protected:
    void Start() override;

private:
    IDetectTrigger* receiver_ = nullptr;
};
