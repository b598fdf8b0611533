#pragma once
#include <functional>
#include <optional>

// Sends a signed-in player's avatar change to the backend. The REST client offers it to
// the profile while it is alive.
class IAvatarRequests {
public:
    // The avatar the backend recorded, or nothing when it refused or the request failed.
    using Done = std::function<void(std::optional<int> recordedAvatar)>;

    virtual ~IAvatarRequests() = default;
    virtual void RequestAvatarChange(int avatarId, Done done) = 0;
};
