/*
 * Gets a room ticket over HTTP and reports it through a callback, where an empty optional stands
 * for every way of not getting one. Fetch decides whether a guest session has to exist first, then
 * AskForTicket sends the GET and checks the answer. With no APIManager the callback runs before
 * Fetch returns, so callers must cope with an immediate answer as well as a later one.
 */
#include "game/services/online/RoomTicketRequest.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/net/http/HttpClient.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/APIManager.h"
#include "game/services/rest/CredentialRequest.h"
#include "game/services/rest/GuestSessionRequest.h"
#include "game/services/rest/RoomTicketRecords.h"

void RoomTicketRequest::Fetch(Done done) {
    if (!APIManager::Instance) {
        done(std::nullopt);
        return;
    }
    if (PlayerProfile::Instance()->GetLoginType() == LoginType::GuestLogin) {
        GuestSessionRequest::Ensure([done = std::move(done)](const std::optional<RequestFailure>& failed) {
            if (failed) {
                engine::Log::Error("connecting to the room service without a ticket");
                done(std::nullopt);
                return;
            }
            AskForTicket(done);
        });
        return;
    }
    AskForTicket(std::move(done));
}

void RoomTicketRequest::AskForTicket(Done done) {
    // Looked up again because the manager can be gone by the time a guest session has been
    // started.
    APIManager* api = APIManager::Instance;
    if (!api) {
        done(std::nullopt);
        return;
    }
    engine::net::HttpClient::Shared().Send(CredentialRequest::Make(*api, "GET", APILinks::ROOMS_TICKET), [done](const engine::net::HttpResponse& r) {
        const auto reply = r.succeeded() ? engine::json::Read<RoomTicketResponse>(r.body) : std::nullopt;
        // Read when the answer arrives, so a ticket issued for a player who has since been
        // replaced is refused. The comparison is textual: player 42 needs user_id "42".
        const std::string me = std::to_string(PlayerProfile::Instance()->GetPlayerID());
        if (!reply || !reply->status || !reply->data || !reply->data->ticket || reply->data->user_id != me) {
            engine::Log::Error("the backend gave no room ticket for player " + me + " (" + CredentialRequest::FailureReason(r) +
                               "); connecting to the room service without one");
            done(std::nullopt);
            return;
        }
        done(*reply->data->ticket);
    });
}
