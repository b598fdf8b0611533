/*
 * Plays a guest's way from the home scene into a tournament and back out, against a live backend
 * process, and checks the result through what UiProbe reports and through the tournament socket.
 * The backend, the settings store and the tournament.url setting are put in place before the
 * engine starts. APIManager is then pointed at the same backend and given a token from GuestToken,
 * fetched for the player the guest login produced. From there the test alternates between UI calls
 * and running frames, since the screens and the connection advance while the engine runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BackendProcess.h"
#include "FrameDriver.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/http/HttpClient.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/menus/PlayerProfileUI.h"
#include "game/home/tournament/TournamentBracketUI.h"
#include "game/home/tournament/TournamentMatchUpScreen.h"
#include "game/scenes/home/HomeScene.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/rest/APIManager.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"

namespace {

// Turns the asynchronous client into a blocking call: the response callback fills the local token,
// and the wait below gives it up to ten seconds to do so before the function returns. A failed
// request, a body that is not JSON or a reply without a data object leaves the token empty, which
// the caller asserts on.
std::string GuestToken(const std::string& backend, int playerId) {
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = backend + "/velbrook/api/guest-login";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = R"({"player_id":)" + std::to_string(playerId) + R"(,"device_id":"home-tournament-test-device"})";
    request.timeoutMilliseconds = 10000;
    std::string token;
    engine::net::HttpClient::Shared().Send(request, [&](const engine::net::HttpResponse& r) {
        // With exceptions switched off, a malformed body parses to a discarded value for which
        // is_object() is false, so it ends as an empty token instead of a throw.
        auto body = nlohmann::json::parse(r.body, nullptr, false);
        if (r.succeeded() && body.is_object() && body["data"].is_object()) token = body["data"]["access_token"];
    });
    engine::net::HttpClient::Shared().WaitForAll(10000);
    return token;
}

// The mode screen's TOURNAMENT button against the real tournament server: the match-up
// screen opens on the connection with the player in the quarter-finals, and back leaves.
TEST(HomeTournamentTest, TheTournamentButtonOpensTheBracketAndBackLeavesTheTournament) {
    // Declared outside the block that holds the engine, so the server is still running while the
    // engine shuts down.
    testing_support::BackendProcess backend;
    const auto storeFile = std::filesystem::temp_directory_path() / "home_tournament_test.db";
    // A store left behind by an aborted run would otherwise carry its saved settings into this
    // one.
    std::filesystem::remove(storeFile);
    engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(storeFile));
    engine::Configuration::Set("tournament.url", backend.url());
    {
        // The inner block ends the engine's life before the configuration is cleared and the store
        // file is deleted.
        engine::Engine engine;
        engine::net::HttpClient::Shared().AttachTo(engine);
        HomeScene::Register(engine.scenes());
        engine.scenes().LoadScene(HomeScene::kIndex);
        // HomeSceneManager::Instance is read only after the loaded scene has had a frame to run.
        testing_support::RunFrames(engine, 1);
        HomeSceneManager* home = HomeSceneManager::Instance;
        home->LoginWithGuest();
        testing_support::RunFrames(engine, 1);
        PlayerProfile* profile = PlayerProfile::Instance();
        APIManager::Instance->BaseURLForAPIs = backend.url() + "/velbrook/api/";
        // The token must belong to the id that the guest login above stored in the profile, so
        // this comes after the login.
        APIManager::Instance->AccessToken = GuestToken(backend.url(), profile->GetPlayerID());
        ASSERT_FALSE(APIManager::Instance->AccessToken.empty());

        home->HomeSceneUIManager_Instance->ShowGameSelectLevelScreen();
        home->StartTournamentGame();
        EXPECT_EQ(profile->GetRoomType(), RoomType::Tournament);
        EXPECT_TRUE(UiProbe::IsShown("LoadingPanel"));
        // RunUntilRealTime returns the number of frames it ran, which may be 0, or -1 on time-out,
        // so at least 0 means the screen appeared in time.
        ASSERT_GE(testing_support::RunUntilRealTime(engine, [] { return UiProbe::IsShown("TournamentMatchUpScreen"); }, 20.0), 0);

        auto* screen = dynamic_cast<TournamentMatchUpScreen*>(home->HomeSceneUIManager_Instance->tournamentScreen);
        ASSERT_NE(screen, nullptr);
        // The only entrant: the first slot of quarter-final 1, and no match yet.
        ASSERT_GE(testing_support::RunUntilRealTime(
                      engine, [&] { return screen->quaterFinal_Bracket[0]->player_1_Profile->playerNameText->text == "Me"; }, 10.0),
                  0);
        // 150 frames of 1/60 s are 2.5 s of engine time, run so that the two checks below see a
        // settled screen and not the moment of joining.
        testing_support::RunFrames(engine, 150);
        EXPECT_FALSE(UiProbe::IsShown("LoadingPanel"));
        EXPECT_FALSE(UiProbe::IsShown("PlayMatchButton"));

        // Taken before going back, so that the same connection can be asked again once the
        // tournament has been left.
        TournamentSocketManager* socket = TournamentManager::Instance->TournamentSocketManager_Instance;
        ASSERT_TRUE(socket->socket && socket->socket->IsConnected());
        home->HomeSceneUIManager_Instance->Back();
        EXPECT_TRUE(UiProbe::IsShown("GameModeScreen"));
        // The mode screen is expected at once, but the loading panel may stay up for some frames,
        // and the connection is checked only after it has gone.
        ASSERT_GE(testing_support::RunUntilRealTime(engine, [&] { return !UiProbe::IsShown("LoadingPanel"); }, 10.0), 0);
        EXPECT_FALSE(socket->socket->IsConnected());
    }
    engine::Configuration::Clear();
    std::filesystem::remove(storeFile);
}

}  // namespace
