#include "game/services/online/RoomTicketRequest.h"

#include "engine/core/DeviceIdentity.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/http/HttpClient.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/APIManager.h"
#include "game/services/rest/RoomTicketRecords.h"

namespace {
constexpr int GuestIdFirst = 111111;
constexpr int GuestIdEnd = 999999;
constexpr long RequestTimeoutMs = 5000;
constexpr long Conflict = 409;

// The answers carry credentials (a session token, a ticket), so they stay out of the log.
engine::net::HttpRequest Request(const APIManager& api, const std::string& method, const std::string& endpoint) {
    engine::net::HttpRequest request;
    request.method = method;
    request.url = api.BaseURLForAPIs + endpoint;
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    if (!api.AccessToken.empty()) request.headers.push_back({"Authorization", "Bearer " + api.AccessToken});
    request.timeoutMilliseconds = RequestTimeoutMs;
    return request;
}

std::string Reason(const engine::net::HttpResponse& r) {
    return r.completed ? "HTTP " + std::to_string(r.status) : (r.error.empty() ? "no answer" : r.error);
}
}  // namespace

void RoomTicketRequest::Fetch(Done done) {
    if (!APIManager::Instance) {
        done(std::nullopt);
        return;
    }
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->GetLoginType() == LoginType::GuestLogin && APIManager::Instance->AccessToken.empty()) {
        StartGuestSession(MaxGuestIdAttempts, std::move(done));
        return;
    }
    AskForTicket(std::move(done));
}

void RoomTicketRequest::StartGuestSession(int attemptsLeft, Done done) {
    APIManager* api = APIManager::Instance;
    if (!api) {
        done(std::nullopt);
        return;
    }
    PlayerProfile* profile = PlayerProfile::Instance();
    engine::net::HttpRequest request = Request(*api, "POST", APILinks::GUEST_LOGIN);
    request.body = engine::json::Write(GuestLoginRequest{profile->GetPlayerID(), engine::DeviceIdentity::UniqueIdentifier()});
    engine::net::HttpClient::Shared().Send(request, [attemptsLeft, done](const engine::net::HttpResponse& r) {
        if (r.completed && r.status == Conflict && attemptsLeft > 1) {
            // Another device holds this id: the guest takes a new one and keeps it.
            PlayerProfile* guest = PlayerProfile::Instance();
            const int id = engine::Random::Range(GuestIdFirst, GuestIdEnd);
            engine::Log::Warning("guest id " + std::to_string(guest->GetPlayerID()) + " is held by another device; now " +
                                 std::to_string(id));
            guest->SetPlayerID(id);
            guest->SetPlayerName("Guest_" + std::to_string(id));
            guest->SavePlayerData();
            StartGuestSession(attemptsLeft - 1, done);
            return;
        }
        const auto session = r.succeeded() ? engine::json::Read<GuestLoginResponse>(r.body) : std::nullopt;
        if (!session || !session->status || !session->data || !session->data->access_token) {
            engine::Log::Error("no guest session with the backend (" + Reason(r) +
                               "); connecting to the room service without a ticket");
            done(std::nullopt);
            return;
        }
        if (APIManager::Instance) APIManager::Instance->AccessToken = *session->data->access_token;
        AskForTicket(done);
    });
}

void RoomTicketRequest::AskForTicket(Done done) {
    APIManager* api = APIManager::Instance;
    if (!api) {
        done(std::nullopt);
        return;
    }
    engine::net::HttpClient::Shared().Send(Request(*api, "GET", APILinks::ROOMS_TICKET), [done](const engine::net::HttpResponse& r) {
        const auto reply = r.succeeded() ? engine::json::Read<RoomTicketResponse>(r.body) : std::nullopt;
        const std::string me = std::to_string(PlayerProfile::Instance()->GetPlayerID());
        if (!reply || !reply->status || !reply->data || !reply->data->ticket || reply->data->user_id != me) {
            engine::Log::Error("the backend gave no room ticket for player " + me + " (" + Reason(r) +
                               "); connecting to the room service without one");
            done(std::nullopt);
            return;
        }
        done(*reply->data->ticket);
    });
}
