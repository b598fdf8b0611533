#pragma once
#include "engine/core/Component.h"

class IDetectCollision;

// Passes the tag of every object touching this object's collider to the IDetectCollision
// component of the same object, found when the object starts.
class DetectCollision : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;

private:
    IDetectCollision* receiver_ = nullptr;
};
