#pragma once
#include "engine/core/Component.h"

class IDetectTrigger;

// Passes the tag of every collider entering or leaving this object's trigger volume to the
// IDetectTrigger of the nearest parent (the character's shot window reports to its
// controller on the character's root).
class ParentTriggerRelay : public engine::Component {
public:
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

protected:
    void Awake() override;

private:
    IDetectTrigger* receiver_ = nullptr;
};
