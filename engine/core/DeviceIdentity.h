#pragma once
#include <string>

namespace engine {

// The device's unique identifier: made once, kept in the data directory.
class DeviceIdentity {
public:
    static std::string UniqueIdentifier();
};

}  // namespace engine
