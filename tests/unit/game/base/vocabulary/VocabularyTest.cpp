/*
 * Pins down the small shared types of the game: the JSON form of the player and seat records, the
 * account page address, the relays for triggers and collisions, and the switchable log component.
 * The JSON tests compare complete strings, so renaming, reordering or adding a field breaks them.
 * The component tests call the callbacks directly and need no physics step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/DebugLogMessages.h"
#include "game/base/vocabulary/DetectCollision.h"
#include "game/base/vocabulary/DetectTrigger.h"
#include "game/base/vocabulary/IDetectCollision.h"
#include "game/base/vocabulary/IDetectTrigger.h"
#include "game/base/vocabulary/PlayerStateData.h"
#include "game/base/vocabulary/SeatData.h"
#include "game/match/director/GameManager.h"

namespace {

TEST(VocabularyTest, PlayerStateDataIsWrittenFieldByFieldWithNullsAndTheTeamAsAnInteger) {
    // A default record shows the form of every kind of field: an unset text is null, a float keeps
    // its decimal point even at zero, and the team is a number.
    EXPECT_EQ(GameManager::ConvertToJson(PlayerStateData{}),
              R"({"isInitialized":false,"inKitchenArea":false,"restrictMovement":false,"isServing":false,)"
              R"("isRecieving":false,"isFirstServer":false,"ballServerNumber":0,"playerSpeed":0.0,"shortCode":null,)"
              R"("outfitShortCode":null,"paddleShortCode":null,"teamType":0})");

    PlayerStateData state;
    state.isInitialized = true;
    state.isFirstServer = true;
    state.ballServerNumber = 2;
    state.playerSpeed = 6.0f;
    state.shortCode = "female_2";
    state.outfitShortCode = "outfit_3";
    state.paddleShortCode = "paddle_1";
    state.teamType = TeamType::Team_B;
    // The copy differs in speed and short code only, so the two array entries show a set and an
    // unset optional side by side. The speed must be written as 0.1, without the digits of its
    // float rounding error.
    PlayerStateData slow = state;
    slow.playerSpeed = 0.1f;
    slow.shortCode.reset();
    const std::string json = GameManager::ConvertToJson(std::vector<PlayerStateData>{state, slow});
    EXPECT_EQ(json,
              R"([{"isInitialized":true,"inKitchenArea":false,"restrictMovement":false,"isServing":false,)"
              R"("isRecieving":false,"isFirstServer":true,"ballServerNumber":2,"playerSpeed":6.0,)"
              R"("shortCode":"female_2","outfitShortCode":"outfit_3","paddleShortCode":"paddle_1","teamType":1},)"
              R"({"isInitialized":true,"inKitchenArea":false,"restrictMovement":false,"isServing":false,)"
              R"("isRecieving":false,"isFirstServer":true,"ballServerNumber":2,"playerSpeed":0.1,)"
              R"("shortCode":null,"outfitShortCode":"outfit_3","paddleShortCode":"paddle_1","teamType":1}])");

    auto back = GameManager::ConvertToClass<std::vector<PlayerStateData>>(json);
    // An assertion that stops the test, because the lines below dereference the result and index
    // into it.
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].shortCode, "female_2");
    EXPECT_EQ((*back)[0].teamType, TeamType::Team_B);
    EXPECT_FLOAT_EQ((*back)[1].playerSpeed, 0.1f);
    EXPECT_FALSE((*back)[1].shortCode.has_value());
    EXPECT_EQ(GameManager::ConvertToJson((*back)[0]), GameManager::ConvertToJson(state));

    // Two kinds of bad input give no value instead of an error: text that breaks off in the
    // middle, and valid JSON that is not an object.
    EXPECT_FALSE(GameManager::ConvertToClass<PlayerStateData>("[1, 2").has_value());
    EXPECT_FALSE(GameManager::ConvertToClass<PlayerStateData>("42").has_value());
}

TEST(VocabularyTest, SeatDataKeysAreTheFieldNames) {
    // The keys keep the capitals of the fields, and a seat without a user is still written, with
    // null in place of the id.
    EXPECT_EQ(GameManager::ConvertToJson(std::vector<SeatData>{{1, "u-1"}, {2, std::nullopt}}),
              R"([{"SeatNo":1,"PhotonUserID":"u-1"},{"SeatNo":2,"PhotonUserID":null}])");
}

TEST(VocabularyTest, AccountDeletionPageIsOnTheConfiguredWebHost) {
    // The configured host ends in a slash, and the expected address has just one slash at the
    // join. The setting is cleared afterwards because it is shared by the whole process.
    engine::Configuration::Set("backend.web_host", "https://games.example.org/");
    EXPECT_EQ(ConstantKeys::ACCOUNT_DELETION_URL(), "https://games.example.org/velbrook/account-deletion");
    engine::Configuration::Clear();
}

// One component implements both interfaces, so the output of both relays lands in a single list in
// the order of arrival. The prefixes tell the three callbacks apart.
struct TagReceiver : engine::Component, IDetectTrigger, IDetectCollision {
    std::vector<std::string> events;
    void TriggerEnter(const std::string& tag) override { events.push_back("enter " + tag); }
    void TriggerExit(const std::string& tag) override { events.push_back("exit " + tag); }
    void CollisionEnter(const std::string& tag) override { events.push_back("touch " + tag); }
};

TEST(VocabularyTest, RelaysPassTheOtherObjectsTagToTheReceiverOfTheirObject) {
    engine::Engine engine;
    auto* feet = engine::GameObject::Create("feet");
    auto* trigger = feet->AddComponent<DetectTrigger>();
    auto* collision = feet->AddComponent<DetectCollision>();
    // The receiver is added after both relays, so they have to find it although it did not exist
    // when they were created.
    auto* receiver = feet->AddComponent<TagReceiver>();
    auto* lonely = engine::GameObject::Create("lonely")->AddComponent<DetectTrigger>();
    auto* kitchen = engine::GameObject::Create("kitchen");
    // The receiver gets this tag and not the object's name. The two differ here, so a mix-up would
    // show in the events.
    kitchen->SetTag("KitchenArea");
    testing_support::RunFrames(engine, 1);

    trigger->OnTriggerEnter(*kitchen);
    trigger->OnTriggerExit(*kitchen);
    engine::Collision contact;
    // Only the other object is filled in, which is all the relay needs to pass on its tag.
    contact.gameObject = kitchen;
    collision->OnCollisionEnter(contact);
    lonely->OnTriggerEnter(*kitchen);  // no receiver: nothing happens
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"enter KitchenArea", "exit KitchenArea", "touch KitchenArea"}));
}

TEST(VocabularyTest, DebugLogMessagesWritesOnlyWhenSwitchedOn) {
    engine::Engine engine;
    auto* logger = engine::GameObject::Create("log")->AddComponent<DebugLogMessages>();
    engine::LogCapture log;
    // Logging is off until it is switched on, so this line is dropped and does not turn up later
    // when the switch changes.
    logger->ShowErrorMessage("hidden line");
    logger->showLogMessages = true;
    logger->ShowErrorMessage("shown line");
    logger->DebugBreak();  // no debugger attached: carries on
    EXPECT_FALSE(log.Contains("hidden line"));
    EXPECT_TRUE(log.Contains("shown line"));
}

}  // namespace
