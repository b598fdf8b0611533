#pragma once
#include <string>

// Receives the tag of another collider entering or leaving a relayed trigger volume.
class IDetectTrigger {
public:
    virtual ~IDetectTrigger() = default;
    virtual void TriggerEnter(const std::string& tag) = 0;
    virtual void TriggerExit(const std::string& tag) = 0;
};
