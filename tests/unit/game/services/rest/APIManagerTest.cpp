/*
 * Sends requests from the API manager to small local servers and checks both ends: the raw text
 * the server received, and which handler got the answer. The two basic calls treat errors
 * differently: a POST refused with 401 goes to the failure handler, while a GET answered with 500
 * still goes to success with its body. Further tests cover the loading panel, refused totals, what
 * may appear in the log, and the time and size limits. A server has to be running before the
 * manager is set up, because its address goes into the configuration.
 */
#include <gtest/gtest.h>

#include <optional>

#include "FrameDriver.h"
#include "ScriptedHttpServer.h"
#include "TinyHttpServer.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/http/HttpClient.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/APIManager.h"
#include "game/services/rest/RequestRecords.h"

namespace {
using testing_support::TinyHttpServer;

class APIManagerTest : public ::testing::Test {
protected:
    void Start(const TinyHttpServer& server) {
        // The address is configured before the component is added, so it is in place whenever the
        // manager reads it.
        engine::Configuration::Set("backend.dev_url", server.url("/velbrook/api/"));
        api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
        panel = engine::GameObject::Create("LoadingPanel");
        panel->SetActive(false);
        api->loadingPanel = panel;
    }
    void TearDown() override { engine::Configuration::Clear(); }
    // Runs the engine in real time until the shared client has no request open. It returns false
    // when the waiting time runs out first, so tests assert on it before reading results.
    bool Settle() {
        return testing_support::RunUntilRealTime(engine, [] { return engine::net::HttpClient::Shared().inFlight() == 0; }) >= 0;
    }

    engine::Engine engine;
    APIManager* api = nullptr;
    engine::GameObject* panel = nullptr;
    // An empty optional means the handler was not called, which a plain string could not tell from
    // a call with empty text.
    std::optional<std::string> failed, succeeded;
    APIManager::Handler onFailed = [this](const std::string& t) { failed = t; };
    APIManager::Handler onSuccess = [this](const std::string& t) { succeeded = t; };
};

TEST_F(APIManagerTest, PostRefusedWithJsonReachesOnlyTheFailureHandler) {
    TinyHttpServer server(401, R"({"status":false,"message":"Unauthenticated."})");
    Start(server);
    api->PostData(engine::json::Ordered(CoinsData{950}), "update-profile", onFailed, onSuccess, true);
    // The panel shows as soon as PostData returns, because the last argument asks for it, and it
    // is hidden again once the answer is in.
    EXPECT_TRUE(panel->activeSelf());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(failed, R"({"status":false,"message":"Unauthenticated."})");
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(panel->activeSelf());
    std::string raw = server.requests().at(0);
    EXPECT_NE(raw.find("POST /velbrook/api/update-profile HTTP/1.1\r\n"), std::string::npos);
    // No token has been set, and the header is still sent with nothing after "Bearer ". The check
    // also fixes the order of the three headers.
    EXPECT_NE(raw.find("\r\nAuthorization: Bearer \r\nAccept: application/json\r\nContent-Type: application/json\r\n"),
              std::string::npos);
    // Adding 4 steps over the blank line "\r\n\r\n" that ends the headers, leaving just the body.
    EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), R"({"coins":950})");
}

TEST_F(APIManagerTest, GetHandsErrorStatusesToSuccessAndConnectionFailuresToFailure) {
    {
        // The server lives in this inner block, so it is gone when the second GetData below is
        // sent, and that request meets a failed connection.
        TinyHttpServer server(500, "<html>down</html>", "text/html");
        Start(server);
        api->AccessToken = "tok";
        api->GetData("get-shop", onFailed, onSuccess);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(succeeded, "<html>down</html>");
        EXPECT_FALSE(failed);
        std::string raw = server.requests().at(0);
        EXPECT_NE(raw.find("\r\nAuthorization: Bearer tok\r\nContent-Type: application/json\r\n\r\n"), std::string::npos);
        // Unlike a POST, a GET sends no Accept header.
        EXPECT_EQ(raw.find("Accept"), std::string::npos);
    }
    // The handlers' results last for the whole test, so the first answer must be cleared or the
    // check for no success would find it.
    succeeded.reset();
    engine::LogCapture log;
    api->GetData("get-shop", onFailed, onSuccess);  // the server is gone
    ASSERT_TRUE(Settle());
    EXPECT_EQ(failed, "Network Error");
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(log.Contains("Error While Sending: "));
}

TEST_F(APIManagerTest, PostWithoutLoaderHidesAShownPanelAndLogoutSendsNull) {
    TinyHttpServer server(200, R"({"status":true})");
    Start(server);
    // The panel is shown beforehand to prove that a request without a loader hides it at once,
    // before any answer.
    panel->SetActive(true);
    // A missing body is sent as the JSON text null, not as an empty body.
    api->PostData(std::nullopt, "logout", onFailed, onSuccess, false);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(succeeded, R"({"status":true})");
    std::string raw = server.requests().at(0);
    EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), "null");
}

TEST_F(APIManagerTest, LoginDetailsAndAnswerStayOutOfTheLog) {
    TinyHttpServer server(200, R"({"status":true,"data":{"access_token":"secret-token"}})");
    Start(server);
    // Both directions carry something private here, the email in the request and the access token
    // in the answer, and the capture covers the two.
    engine::LogCapture log;
    api->PostData(engine::json::Ordered(SocialLoginData{"1234", "1234@players.test", "Ann"}), "login", onFailed, onSuccess,
                  true);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(succeeded);
    EXPECT_FALSE(log.Contains("secret-token"));
    EXPECT_FALSE(log.Contains("1234@players.test"));
}

TEST(ParseResponseTest, BodyThatIsNotTheRecordReachesNoCallbackAndNamesTheEndpoint) {
    engine::LogCapture log;
    bool called = false;
    APIManager::ParseResponse<CoinsData>("<html>502</html>", [&](const CoinsData&) { called = true; }, "get-shop");
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("\"get-shop\""));
    // A key the record does not know is ignored. The flag turns true only if the callback runs and
    // coins was read as 3.
    APIManager::ParseResponse<CoinsData>(R"({"coins":3,"other":1})", [&](const CoinsData& c) { called = c.coins == 3; });
    EXPECT_TRUE(called);
}

}  // namespace

TEST_F(APIManagerTest, RefusedTotalsAreReplacedByTheBackendsRecordAndOthersAreKept) {
    struct Case { const char* answer; int coins; int experience; };
    // The profile starts each case at 1400 coins and 300 experience. Just the first answer, a
    // refusal that brings the backend's record, changes it to 1100 and 150. An accepted update
    // keeps the local totals even though it carries the same record, and a refusal without a
    // record has nothing to replace them with.
    const Case cases[] = {
        {R"({"status":false,"message":"Totals refused","data":{"user":{"id":7,"coins":1100,"experience_points":150}}})",
         1100, 150},
        {R"({"status":true,"message":"Profile updated","data":{"user":{"id":7,"coins":1100,"experience_points":150}}})",
         1400, 300},
        {R"({"status":false,"message":"Totals refused"})", 1400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TinyHttpServer server(200, c.answer);
        Start(server);
        PlayerProfile* profile = PlayerProfile::Instance();
        profile->SetCurrentCoins(1400);
        profile->SetCurrentScore(300);
        bool called = false;
        // The score comes before the coins in this call, the other way round from the record's
        // keys. The callback runs for refusals as well as for success.
        api->UpdateScoreAndCoins_Call(300, 1400, false, [&](const SocialLoginResponse&) { called = true; });
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(called);
        EXPECT_EQ(profile->CurrentCoins(), c.coins);
        EXPECT_EQ(profile->CurrentScore(), c.experience);
        engine::Destroy(&api->gameObject());
        // A frame after Destroy lets the engine finish the removal before the next case creates
        // its own manager.
        engine.Frame(0.016);
    }
}

namespace {
size_t LinesWith(const std::vector<std::string>& lines, const std::string& fragment) {
    size_t count = 0;
    // Adds 0 or 1 per line, so a line holding the fragment many times still counts once.
    for (const std::string& line : lines) count += line.find(fragment) != std::string::npos;
    return count;
}
}  // namespace

// A long answer costs the log one short line: its start and its size, under the endpoint's line.
TEST_F(APIManagerTest, BodiesReachTheLogOnceEachCutToTheirStart) {
    // The same long name goes out in the request and comes back in the answer, so both log lines
    // have to be cut.
    const std::string name(5000, 'n');
    const std::string answer = R"({"status":true,"message":")" + name + R"("})";
    TinyHttpServer server(200, answer);
    Start(server);
    engine::LogCapture log;
    bool called = false;
    api->PurchaseCharacter_Call(name, true, [&](const SocialLoginResponse& r) { called = r.status; });
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(called);
    const auto lines = log.Lines();
    EXPECT_EQ(LinesWith(lines, "nnnnnnnnnn"), 2u);  // once in the request's line, once in the answer's
    // A run of 201 letters appears nowhere, so no more than 200 of the 5000 reach any line.
    EXPECT_EQ(LinesWith(lines, std::string(201, 'n')), 0u);
    // The size given is that of the whole answer before cutting: 5000 letters and 28 characters of
    // JSON around them make 5028 bytes.
    EXPECT_EQ(LinesWith(lines, "... (" + std::to_string(answer.size()) + " bytes)"), 1u);
    EXPECT_EQ(LinesWith(lines, "Purchase Character Json: "), 1u);
}

// The configured limits end a request that would otherwise hang or flood the game, with a reason.
TEST_F(APIManagerTest, TheConfiguredTimeOutAndSizeLimitFailARequestWithItsReason) {
    struct Case {
        const char* setting;
        const char* value;
        testing_support::ScriptedHttpServer::Answer answer;
        RequestFailure::Kind kind;
        const char* reason;
    };
    // The first server stalls, and a limit of 0.2 seconds is reported as 200 ms. The second sends
    // 5000 bytes against a limit of 1000. The failure must carry a kind for the code and a reason
    // naming the limit.
    const Case cases[] = {
        {"rest.timeout_seconds", "0.2", testing_support::ScriptedHttpServer::Stall(), RequestFailure::Kind::TimedOut,
         "no answer within 200 ms"},
        {"rest.max_answer_bytes", "1000", testing_support::ScriptedHttpServer::Body(5000, false), RequestFailure::Kind::TooLarge,
         "the answer is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        testing_support::ScriptedHttpServer server(c.answer);
        // Start accepts a TinyHttpServer, so the set-up is written out here, with both settings
        // made before the manager exists.
        engine::Configuration::Set(c.setting, c.value);
        engine::Configuration::Set("backend.dev_url", server.url("/velbrook/api/"));
        api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
        std::optional<RequestFailure> failure;
        bool answered = false;
        api->GetShop_Call([&](const ShopResponse&) { answered = true; }, [&](const RequestFailure& f) { failure = f; });
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(answered);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, c.kind);
        EXPECT_NE(failure->reason.find(c.reason), std::string::npos) << failure->reason;
        engine::Destroy(&api->gameObject());
        engine.Frame(0.016);
        // Clearing per case keeps the short time-out of the first from ending the request of the
        // second.
        engine::Configuration::Clear();
    }
}
