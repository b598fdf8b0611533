#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackendProcess.h"
#include "FrameDriver.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/http/HttpClient.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/APIManager.h"
#include "game/services/tournament/TournamentEvents.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"

namespace {

// A guest's bearer token from the real backend, as the game gets it before a tournament.
std::string GuestToken(const std::string& backend, int playerId) {
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = backend + "/velbrook/api/guest-login";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = R"({"player_id":)" + std::to_string(playerId) + R"(,"device_id":"tournament-test-device"})";
    request.timeoutMilliseconds = 10000;
    std::string token;
    engine::net::HttpClient::Shared().Send(request, [&](const engine::net::HttpResponse& r) {
        auto body = nlohmann::json::parse(r.body, nullptr, false);
        if (r.succeeded() && body.is_object() && body["data"].is_object()) token = body["data"]["access_token"];
    });
    engine::net::HttpClient::Shared().WaitForAll(10000);
    return token;
}

TEST(TournamentServerTest, AGuestJoinsSeesItselfInTheQuarterFinalsAndLeaves) {
    testing_support::BackendProcess backend;
    engine::Engine engine;
    engine::net::HttpClient::Shared().AttachTo(engine);
    engine::Configuration::Set("tournament.url", backend.url());
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetLoginType(LoginType::GuestLogin);
    profile->SetPlayerID(345678);
    profile->SetPlayerName("Guest_345678");

    auto* api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
    api->BaseURLForAPIs = backend.url() + "/velbrook/api/";
    api->AccessToken = GuestToken(backend.url(), profile->GetPlayerID());
    ASSERT_FALSE(api->AccessToken.empty());

    auto* manager = engine::GameObject::Create("TournamentManager")->AddComponent<TournamentManager>();
    TournamentSocketManager* socket = manager->TournamentSocketManager_Instance;
    int connected = 0, disconnected = 0, updates = 0;
    socket->onConnected.Add([&] { ++connected; });
    socket->onDisconnected.Add([&] { ++disconnected; });
    manager->onTournamentDataUpdated.Add([&](const TournamentGame::TournamentData&) { ++updates; });
    std::vector<std::string> received;
    const auto recorder = TournamentEvents::onReceived.Add(
        [&](const std::string& name, const TournamentGame::TournamentData&) { received.push_back(name); });

    manager->StartTournament();
    EXPECT_EQ(profile->GetTournamentMatchType(), "QF");
    auto inBracket = [&] {
        for (const auto& p : manager->CurrentTournamentData_Ref.qf_players)
            if (p.user_id == profile->GetPlayerID()) return true;
        return false;
    };
    ASSERT_GE(testing_support::RunUntilRealTime(engine, [&] { return connected == 1 && updates > 0 && inBracket(); }, 20.0), 0)
        << "connected " << connected << ", updates " << updates;
    EXPECT_GT(manager->CurrentTournamentData_Ref.id, 0);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), "tournament_" + std::to_string(manager->CurrentTournamentData_Ref.id));
    TournamentEvents::onReceived.Remove(recorder);

    socket->LeaveTournament();
    ASSERT_GE(testing_support::RunUntilRealTime(engine, [&] { return disconnected == 1; }, 10.0), 0);
    engine::Configuration::Clear();
}

}  // namespace
