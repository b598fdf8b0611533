#pragma once
#include <string>

// Receives the tag of another object touching a relayed collider.
class IDetectCollision {
public:
    virtual ~IDetectCollision() = default;
    virtual void CollisionEnter(const std::string& otherTag) = 0;
};
