/*
 * Asks for a room ticket through the API manager, with a small local server giving a prepared
 * answer, and checks which answers yield a ticket. Each case builds its own engine, server and
 * manager, signs in player 4242 and waits for the callback. It then checks the outcome, the log
 * and the raw request the server received.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FrameDriver.h"
#include "TinyHttpServer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/http/HttpClient.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/online/RoomTicketRequest.h"
#include "game/services/rest/APIManager.h"

namespace {

using testing_support::TinyHttpServer;

TEST(RoomTicketRequestTest, OnlyATicketForThisPlayerIsUsedAndItStaysOutOfTheLog) {
    struct Case { long status; const char* answer; std::optional<std::string> expected; };
    // The first two answers are both well-formed successes and differ in whose ticket they carry:
    // user_id "4242" matches the signed-in player and is used, "7" does not and gives nothing. An
    // error status and a body that is not JSON also end in an empty result, so the callback runs
    // in all four cases.
    const Case cases[] = {
        {200, R"({"status":true,"message":"ok","data":{"ticket":"v1.4242.99.ab","user_id":"4242","expires_at":99}})",
         "v1.4242.99.ab"},
        {200, R"({"status":true,"message":"ok","data":{"ticket":"v1.7.99.ab","user_id":"7","expires_at":99}})",
         std::nullopt},
        {503, R"({"status":false,"message":"Room tickets are not configured","data":null})", std::nullopt},
        {200, R"(not json)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        engine::Engine engine;
        TinyHttpServer server(c.status, c.answer);
        auto* api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
        api->BaseURLForAPIs = server.url("/velbrook/api/");
        api->AccessToken = "player-token";
        PlayerProfile* profile = PlayerProfile::Instance();
        profile->SetLoginType(LoginType::SocialLogin);
        profile->SetPlayerID(4242);
        // The HTTP client is shared by the process while the engine is new in each case, so it has
        // to be attached to the current one.
        engine::net::HttpClient::Shared().AttachTo(engine);

        engine::LogCapture log;
        // A separate flag is needed because an empty ticket is a valid outcome and cannot tell
        // "refused" from "not answered yet".
        bool answered = false;
        std::optional<std::string> ticket;
        RoomTicketRequest::Fetch([&](std::optional<std::string> t) {
            answered = true;
            ticket = std::move(t);
        });
        // The request travels over a real socket, so the wait goes by real time and not by a
        // number of simulated frames.
        ASSERT_GE(testing_support::RunUntilRealTime(engine, [&] { return answered; }), 0);
        EXPECT_EQ(ticket, c.expected);
        EXPECT_FALSE(log.Contains("v1.4242"));
        const std::string raw = server.requests().at(0);
        EXPECT_NE(raw.find("GET /velbrook/api/rooms-ticket HTTP/1.1\r\n"), std::string::npos);
        EXPECT_NE(raw.find("Authorization: Bearer player-token\r\n"), std::string::npos);
    }
}

}  // namespace
