/*
 * Checks that a player whose request cannot be served gets an alert with fitting advice and is not
 * left behind a loading panel. Each test runs against several entries of one table of backends,
 * and its parameter is the index into that table. SetUp starts the chosen backend and puts its
 * address in the configuration before the engine is built, then the test taps its way to a request
 * and ExpectAlert checks and closes the alert. The running servers are held in static members,
 * which the table's start functions fill and TearDown empties.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "FrameDriver.h"
#include "ScriptedHttpServer.h"
#include "TinyHttpServer.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/scenes/home/HomeScene.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/ShopManager.h"
#include "game/services/signin/FacebookClient.h"

namespace {
using testing_support::ScriptedHttpServer;
using testing_support::TinyHttpServer;

// A backend that is down, too slow for the time-out, failing, or saying no.
struct Backend {
    // Also used as the suffix of the generated test names, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::function<std::string()> start;  // gives the server's address; the server lives in `keep`
    const char* advice;                  // a part of what the player is told
};

class RequestFailureAlertTest : public ::testing::TestWithParam<int> {
public:
    // Public because the name generators passed to INSTANTIATE_TEST_SUITE_P call it from outside
    // the class.
    static std::vector<Backend>& Backends();

protected:
    void SetUp() override {
        // The parameter and the process number keep parallel runs in separate files. Tests with
        // the same parameter in one process share the name, so the file is removed both here and
        // in TearDown.
        storeFile = std::filesystem::temp_directory_path() /
                    ("request_failure_" + std::to_string(GetParam()) + "_" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(storeFile);
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(storeFile));
        // Lets the stalled backend run into the time-out after 0.3 seconds, far inside the 20
        // seconds the waits below allow.
        engine::Configuration::Set("rest.timeout_seconds", "0.3");
        const Backend& backend = Backends()[GetParam()];
        // The server has to be running before the addresses are set, as its port is known only
        // then.
        const std::string url = backend.start();
        engine::Configuration::Set("backend.dev_url", url + "velbrook/api/");
        engine::Configuration::Set("providers.url", url + "providers");
        // The client is shared by the whole process, so the result of an earlier test would
        // otherwise carry over into this one.
        FacebookClient::Shared().Reset();
        running = std::make_unique<engine::Engine>();
        HomeScene::Register(running->scenes());
        running->scenes().LoadScene(HomeScene::kIndex);
        testing_support::RunFrames(*running, 1);
    }
    void TearDown() override {
        // The engine is destroyed before the servers, so nothing in it is still talking to a
        // server that has gone.
        running.reset();
        stall.reset();
        answer.reset();
        engine::Configuration::Clear();
        FacebookClient::Shared().Reset();
        std::filesystem::remove(storeFile);
    }

    HomeSceneUIManager& Ui() { return *HomeSceneManager::Instance->HomeSceneUIManager_Instance; }
    // Measured in real time, because answers and time-outs do not get nearer by running frames
    // faster.
    bool WaitForAlert() {
        return testing_support::RunUntilRealTime(*running, [] { return UiProbe::IsShown("AlertPopUp"); }, 20.0) >= 0;
    }
    // Waits for a button's flight into place to end, and for a loading panel over it to go
    // (Facebook's start-up holds one until the backend has answered or given up), then taps it.
    bool Press(const std::string& name) {
        if (testing_support::RunUntil(*running, [&] { return UiProbe::IsShown(name); }, 600) < 0) return false;
        if (testing_support::RunUntilRealTime(*running, [] { return !UiProbe::IsShown("LoadingPanel"); }, 20.0) < 0)
            return false;
        testing_support::RunFrames(*running, 90);
        return UiProbe::Press(*running, name);
    }
    // The alert is up with its title and advice, the waiting is over, and OK closes it.
    void ExpectAlert(const std::string& title) {
        ASSERT_TRUE(WaitForAlert()) << "no alert for " << title;
        EXPECT_EQ(Ui().AlertPopUp->Title(), title);
        EXPECT_NE(Ui().AlertPopUp->Message().find(Backends()[GetParam()].advice), std::string::npos) << Ui().AlertPopUp->Message();
        // Checked while the alert is still up: the wait must have ended by itself and not through
        // the tap on OK.
        EXPECT_FALSE(UiProbe::IsShown("LoadingPanel"));
        testing_support::RunFrames(*running, 90);  // the panel drops in
        ASSERT_TRUE(UiProbe::Press(*running, "ConfirmButton"));
        EXPECT_FALSE(UiProbe::IsShown("AlertPopUp"));
    }
    // Enters as a guest, which needs no answer from the backend, then takes on the login type and
    // token of a signed-in player so that the screens send their requests.
    void SignInAsPlayer() {
        ASSERT_TRUE(Press("GuestLoginButton"));
        PlayerProfile::Instance()->SetLoginType(LoginType::SocialLogin);
        APIManager::Instance->AccessToken = "token";
    }

    std::filesystem::path storeFile;
    std::unique_ptr<engine::Engine> running;
    // Static because the table's start functions are lambdas without captures and have no fixture
    // object to store a server in.
    static inline std::unique_ptr<ScriptedHttpServer> stall;
    static inline std::unique_ptr<TinyHttpServer> answer;
};

// Built on the first call, so the table is ready whenever it is first needed, be it by a name
// generator or by SetUp.
std::vector<Backend>& RequestFailureAlertTest::Backends() {
    static std::vector<Backend> backends = {
        {"down",
         [] {
             int port;
             {
                 // Opens a server just to learn a free port and closes it at the end of the block.
                 // Connections to that port are then refused at once, unlike the slow case.
                 TinyHttpServer closed(200, "");
                 port = closed.port();
             }
             return "http://127.0.0.1:" + std::to_string(port) + "/";
         },
         "Check your connection"},
        {"slow",
         [] {
             stall = std::make_unique<ScriptedHttpServer>(ScriptedHttpServer::Stall());
             return stall->url();
         },
         "Check your connection"},
        {"failing",
         [] {
             // An error status with a body that is HTML, so the alert's text cannot come from a
             // JSON message.
             answer = std::make_unique<TinyHttpServer>(503, "<html>maintenance</html>", "text/html");
             return answer->url();
         },
         "try again"},
        {"refusing",
         [] {
             // The HTTP status is a success and the refusal sits in the body. The player must be
             // shown the server's own message.
             answer = std::make_unique<TinyHttpServer>(200, R"({"status":false,"message":"Closed for the night."})");
             return answer->url();
         },
         "Closed for the night."},
    };
    return backends;
}

TEST_P(RequestFailureAlertTest, StartingATournamentEndsTheWaitWithAnAlert) {
    SignInAsPlayer();
    ASSERT_TRUE(Press("NewGameButton"));
    ASSERT_TRUE(Press("TournamentRoomButton"));
    ExpectAlert("No tournament");
}

TEST_P(RequestFailureAlertTest, TheLeaderboardAndTheShopAlertWhenTheyCannotLoad) {
    SignInAsPlayer();
    ASSERT_TRUE(Press("LeaderboardButton"));
    ExpectAlert("Leaderboard unavailable");
    // Called directly, without opening the shop. The leaderboard's alert was closed by
    // ExpectAlert, so the alert found next belongs to this call.
    HomeSceneManager::Instance->ShopManager_Instance->LoadData();
    ExpectAlert("Shop unavailable");
}

// The end of the range is not included: 0 to 3, one index for each of the four backends. A new
// table entry needs a higher end to be tested.
INSTANTIATE_TEST_SUITE_P(Backends, RequestFailureAlertTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(RequestFailureAlertTest::Backends()[info.param].name); });

// Facebook itself out of reach: the button says so instead of doing nothing.
class FacebookOutOfReachTest : public RequestFailureAlertTest {};

TEST_P(FacebookOutOfReachTest, ContinueWithFacebookAlerts) {
    ASSERT_TRUE(Press("FacebookLoginButton"));
    ExpectAlert("Facebook sign-in failed");
    EXPECT_EQ(PlayerProfile::Instance()->GetLoginType(), LoginType::None);
    EXPECT_TRUE(UiProbe::IsShown("LoginScreen"));
}

// Only "down" and "slow", the two that send no answer at all.
INSTANTIATE_TEST_SUITE_P(Backends, FacebookOutOfReachTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(RequestFailureAlertTest::Backends()[info.param].name); });

}  // namespace
