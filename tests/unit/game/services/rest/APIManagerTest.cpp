#include <gtest/gtest.h>

#include <optional>

#include "FrameDriver.h"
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
        engine::Configuration::Set("backend.dev_url", server.url("/velbrook/api/"));
        api = engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
        panel = engine::GameObject::Create("LoadingPanel");
        panel->SetActive(false);
        api->loadingPanel = panel;
    }
    void TearDown() override { engine::Configuration::Clear(); }
    bool Settle() {
        return testing_support::RunUntilRealTime(engine, [] { return engine::net::HttpClient::Shared().inFlight() == 0; }) >= 0;
    }

    engine::Engine engine;
    APIManager* api = nullptr;
    engine::GameObject* panel = nullptr;
    std::optional<std::string> failed, succeeded;
    APIManager::Handler onFailed = [this](const std::string& t) { failed = t; };
    APIManager::Handler onSuccess = [this](const std::string& t) { succeeded = t; };
};

TEST_F(APIManagerTest, PostRefusedWithJsonReachesOnlyTheFailureHandler) {
    TinyHttpServer server(401, R"({"status":false,"message":"Unauthenticated."})");
    Start(server);
    api->PostData(engine::json::Ordered(CoinsData{950}), "update-profile", onFailed, onSuccess, true);
    EXPECT_TRUE(panel->activeSelf());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(failed, R"({"status":false,"message":"Unauthenticated."})");
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(panel->activeSelf());
    std::string raw = server.requests().at(0);
    EXPECT_NE(raw.find("POST /velbrook/api/update-profile HTTP/1.1\r\n"), std::string::npos);
    EXPECT_NE(raw.find("\r\nAuthorization: Bearer \r\nAccept: application/json\r\nContent-Type: application/json\r\n"),
              std::string::npos);
    EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), R"({"coins":950})");
}

TEST_F(APIManagerTest, GetHandsErrorStatusesToSuccessAndConnectionFailuresToFailure) {
    {
        TinyHttpServer server(500, "<html>down</html>", "text/html");
        Start(server);
        api->AccessToken = "tok";
        api->GetData("get-shop", onFailed, onSuccess);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(succeeded, "<html>down</html>");
        EXPECT_FALSE(failed);
        std::string raw = server.requests().at(0);
        EXPECT_NE(raw.find("\r\nAuthorization: Bearer tok\r\nContent-Type: application/json\r\n\r\n"), std::string::npos);
        EXPECT_EQ(raw.find("Accept"), std::string::npos);
    }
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
    panel->SetActive(true);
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
    APIManager::ParseResponse<CoinsData>(R"({"coins":3,"other":1})", [&](const CoinsData& c) { called = c.coins == 3; });
    EXPECT_TRUE(called);
}

}  // namespace

TEST_F(APIManagerTest, RefusedTotalsAreReplacedByTheBackendsRecordAndOthersAreKept) {
    struct Case { const char* answer; int coins; int experience; };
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
        api->UpdateScoreAndCoins_Call(300, 1400, false, [&](const SocialLoginResponse&) { called = true; });
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(called);
        EXPECT_EQ(profile->CurrentCoins(), c.coins);
        EXPECT_EQ(profile->CurrentScore(), c.experience);
        engine::Destroy(&api->gameObject());
        engine.Frame(0.016);
    }
}
