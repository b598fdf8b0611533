#pragma once
#include <functional>

// A guest's backend session: a bearer token that proves the guest's own id from this
// device, needed for the room ticket and for tournaments. An id another device holds is
// given up for a new one, which the guest keeps. Nothing is asked when a token is there.
class GuestSessionRequest {
public:
    static constexpr int MaxGuestIdAttempts = 5;

    // done(true) once the REST client holds a token.
    static void Ensure(std::function<void(bool started)> done);

private:
    static void Start(int attemptsLeft, std::function<void(bool)> done);
};
