/*
 * Obtains a bearer token for a guest and stores it in the REST client. Ensure ends early when a
 * token is present, otherwise Start posts the profile's id with the device identifier. A conflict
 * over the id changes the profile and calls Start again with one attempt fewer; other outcomes end
 * in the callback.
 */
#include "game/services/rest/GuestSessionRequest.h"

#include "engine/core/DeviceIdentity.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/http/HttpClient.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/APIManager.h"
#include "game/services/rest/CredentialRequest.h"
#include "game/services/rest/RoomTicketRecords.h"

namespace {
constexpr int GuestIdFirst = 111111;
constexpr int GuestIdEnd = 999999;
constexpr long Conflict = 409;
}  // namespace

namespace {
RequestFailure NoRestClient() {
    return {RequestFailure::Kind::Other, APILinks::GUEST_LOGIN, "the REST client is not in the game"};
}
}  // namespace

// The callback can run before Ensure returns, when the client is missing or already holds a token.
void GuestSessionRequest::Ensure(Done done) {
    APIManager* api = APIManager::Instance;
    if (!api) {
        done(NoRestClient());
        return;
    }
    if (!api->AccessToken.empty()) {
        done(std::nullopt);
        return;
    }
    Start(MaxGuestIdAttempts, std::move(done));
}

void GuestSessionRequest::Start(int attemptsLeft, Done done) {
    APIManager* api = APIManager::Instance;
    // Looked up again although Ensure has checked it, because a retry arrives from a response
    // callback, when the client may be gone.
    if (!api) {
        done(NoRestClient());
        return;
    }
    PlayerProfile* profile = PlayerProfile::Instance();
    engine::net::HttpRequest request = CredentialRequest::Make(*api, "POST", APILinks::GUEST_LOGIN);
    request.body = engine::json::Write(GuestLoginRequest{profile->GetPlayerID(), engine::DeviceIdentity::UniqueIdentifier()});
    engine::net::HttpClient::Shared().Send(request, [attemptsLeft, done](const engine::net::HttpResponse& r) {
        // With five attempts, the first four conflicts each bring a new id; the fifth falls
        // through and is reported as an HTTP 409 failure.
        if (r.completed && r.status == Conflict && attemptsLeft > 1) {
            // Another device holds this id: the guest takes a new one and keeps it.
            PlayerProfile* guest = PlayerProfile::Instance();
            const int id = engine::Random::Range(GuestIdFirst, GuestIdEnd);
            engine::Log::Warning("guest id " + std::to_string(guest->GetPlayerID()) + " is held by another device; now " +
                                 std::to_string(id));
            // The new id must be in the profile before Start runs again, since Start reads the id
            // for the request body from there.
            guest->SetPlayerID(id);
            guest->SetPlayerName("Guest_" + std::to_string(id));
            guest->SavePlayerData();
            Start(attemptsLeft - 1, done);
            return;
        }
        const auto session = r.succeeded() ? engine::json::Read<GuestLoginResponse>(r.body) : std::nullopt;
        if (!session || !session->status || !session->data || !session->data->access_token) {
            // The order matters: a failed transfer or error status first, then a body that is no
            // record, and last a readable record with a false status or without a token, which
            // counts as a refusal.
            const RequestFailure failure = !r.succeeded() ? RequestFailure::FromResponse(r, APILinks::GUEST_LOGIN)
                                           : !session     ? RequestFailure::Unreadable(r, APILinks::GUEST_LOGIN)
                                                          : RequestFailure::Refusal(APILinks::GUEST_LOGIN, session->message);
            engine::Log::Error("no guest session with the backend (" + failure.reason + ")");
            done(failure);
            return;
        }
        if (APIManager::Instance) APIManager::Instance->AccessToken = *session->data->access_token;
        done(std::nullopt);
    });
}
