/*
 * Joins a tournament on a live backend with only the managers and no scene, then leaves it again.
 * The test sets up a guest profile and bare APIManager and TournamentManager components, and hooks
 * counters and a recorder onto their events. StartTournament sets things going, and the test runs
 * frames until the counters and the bracket data show that the guest is in. The hooks are added
 * before the start so that no early event is missed.
 */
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
    // No token yet: the tournament starts the guest's session first.
    ASSERT_TRUE(api->AccessToken.empty());

    auto* manager = engine::GameObject::Create("TournamentManager")->AddComponent<TournamentManager>();
    TournamentSocketManager* socket = manager->TournamentSocketManager_Instance;
    // These are captured by reference in the handlers below and read by the waits, so they live as
    // long as the test body.
    int connected = 0, disconnected = 0, updates = 0;
    socket->onConnected.Add([&] { ++connected; });
    socket->onDisconnected.Add([&] { ++disconnected; });
    manager->onTournamentDataUpdated.Add([&](const TournamentGame::TournamentData&) { ++updates; });
    std::vector<std::string> received;
    // The handle is kept because this event belongs to the type and not to an object of this test;
    // the recorder has to be removed before the vector it writes to goes away.
    const auto recorder = TournamentEvents::onReceived.Add(
        [&](const std::string& name, const TournamentGame::TournamentData&) { received.push_back(name); });

    manager->StartTournament();
    EXPECT_EQ(profile->GetTournamentMatchType(), "QF");
    // Looks the guest up by id in the latest quarter-final list, whichever slot the server gave
    // it.
    auto inBracket = [&] {
        for (const auto& p : manager->CurrentTournamentData_Ref.qf_players)
            if (p.user_id == profile->GetPlayerID()) return true;
        return false;
    };
    // Asking for exactly one connection means that a second connect before the bracket arrives
    // makes this wait time out, and the message then shows the counts.
    ASSERT_GE(testing_support::RunUntilRealTime(engine, [&] { return connected == 1 && updates > 0 && inBracket(); }, 20.0), 0)
        << "connected " << connected << ", updates " << updates;
    EXPECT_FALSE(api->AccessToken.empty()) << "the guest session's token is kept for the tournament";
    EXPECT_GT(manager->CurrentTournamentData_Ref.id, 0);
    ASSERT_FALSE(received.empty());
    // The first event received must carry the tournament's own id in its name: for id 12 that is
    // "tournament_12".
    EXPECT_EQ(received.front(), "tournament_" + std::to_string(manager->CurrentTournamentData_Ref.id));
    TournamentEvents::onReceived.Remove(recorder);

    socket->LeaveTournament();
    ASSERT_GE(testing_support::RunUntilRealTime(engine, [&] { return disconnected == 1; }, 10.0), 0);
    // The configuration is shared by the whole process, so the backend's address is taken out
    // again for later tests.
    engine::Configuration::Clear();
}

}  // namespace
