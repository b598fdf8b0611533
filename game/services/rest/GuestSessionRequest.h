#pragma once
#include <functional>
#include <optional>

#include "game/services/rest/RequestFailure.h"

// A guest's backend session: a bearer token that proves the guest's own id from this
// device, needed for the room ticket and for tournaments. An id another device holds is
// given up for a new one, which the guest keeps. Nothing is asked when a token is there.
class GuestSessionRequest {
public:
    static constexpr int MaxGuestIdAttempts = 5;

    // Called with nothing once the REST client holds a token, otherwise with why it does not.
    using Done = std::function<void(const std::optional<RequestFailure>& failed)>;

    static void Ensure(Done done);

private:
    static void Start(int attemptsLeft, Done done);
};
