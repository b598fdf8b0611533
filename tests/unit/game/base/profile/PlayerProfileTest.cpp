/*
 * Exercises the player profile against a real settings store held in memory. Changes go in through
 * the profile's methods and are checked twice: in the profile itself and in the JSON record under
 * player_data. The login type decides whether a change reaches that record, so the storage tests
 * set it first. One test uses a database file instead, to cover a store that cannot write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "OtherSqliteConnection.h"
#include "engine/core/Log.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"

namespace {

class PlayerProfileTest : public ::testing::Test {
protected:
    engine::Engine engine;
    PlayerProfile* profile = nullptr;

    // A fresh store is installed before the profile is requested, so nothing saved by an earlier
    // test can be loaded.
    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        profile = PlayerProfile::Instance();
    }
    engine::SettingsStore& store() { return engine::SettingsStore::Default(); }
    // Parses the record anew on each call, so a test sees what was really written. A missing or
    // unreadable record gives a default User, so a zero read here does not prove that anything was
    // stored.
    User Stored() { return engine::json::Read<User>(store().GetString("player_data")).value_or(User{}); }
};

TEST_F(PlayerProfileTest, UserIsWrittenInFieldOrderWithNullsAndReadBack) {
    User user;
    user.id = 482913;
    user.name = "Guest_482913";
    user.coins = 1000;
    user.avatar = 1;
    user.experience_points = 100;
    user.selected_character = "male_1";
    const std::string json = engine::json::Write(user);
    // The fields never set above split into two kinds: optional texts appear as null, and counters
    // as 0. No key is left out.
    EXPECT_EQ(json,
              R"({"id":482913,"fb_id":null,"name":"Guest_482913","email":null,"coins":1000,"rank":0,"avatar":1,)"
              R"("experience_points":100,"selected_character":"male_1","selected_outfit":null,"selected_paddle":null,)"
              R"("selected_avatar":null,"games_won":0,"games_lose":0,"tournaments_won":0,"winning_streak":0})");
    auto back = engine::json::Read<User>(json);
    ASSERT_TRUE(back.has_value());
    // Comparing the rewritten text covers every field at once, including the difference between
    // null and a value.
    EXPECT_EQ(engine::json::Write(*back), json);
}

TEST_F(PlayerProfileTest, AGuestsEveryChangeIsStoredAtOnce) {
    profile->SetLoginType(LoginType::GuestLogin);
    int coinEvents = 0;
    profile->onPlayerCoinsUpdated.Add([&] { ++coinEvents; });

    // No save call is made in this test, so each value read back was written by the change itself:
    // 250, then 250 - 100 = 150.
    profile->AddCoins(250);
    EXPECT_EQ(Stored().coins, 250);
    profile->DeductCoins(100);
    EXPECT_EQ(Stored().coins, 150);
    EXPECT_EQ(coinEvents, 2);
    profile->AddScore(70);
    profile->DeductScore(20);
    EXPECT_EQ(Stored().experience_points, 50);
    profile->SetSelectedCharacter("female_3");
    profile->SetSelectedOutfit("outfit_2");
    profile->SetSelectedPaddle("paddle_3");
    User stored = Stored();
    EXPECT_EQ(stored.selected_character, "female_3");
    EXPECT_EQ(stored.selected_outfit, "outfit_2");
    EXPECT_EQ(stored.selected_paddle, "paddle_3");
    // Still two, because score and selection changes raise no coin event.
    EXPECT_EQ(coinEvents, 2);

    // Tournament wins are not stored by themselves.
    profile->AddTournamentCount();
    EXPECT_EQ(profile->TournamentCount(), 1);
    EXPECT_EQ(Stored().tournaments_won, 0);
}

TEST_F(PlayerProfileTest, AGuestsWonMatchEndsUpInTheStore) {
    profile->SetLoginType(LoginType::GuestLogin);
    profile->SetPlayerGameWins(profile->GetPlayerGameWins() + 1);
    profile->AddScore(50);
    profile->AddCoins(100);
    // This test promises only the state after the explicit save. It leaves open which of the calls
    // above wrote games_won.
    profile->SavePlayerData();
    User stored = Stored();
    EXPECT_EQ(stored.games_won, 1);
    EXPECT_EQ(stored.experience_points, 50);
    EXPECT_EQ(stored.coins, 100);
}

TEST_F(PlayerProfileTest, ASignedInPlayerIsNeverStoredLocally) {
    profile->SetLoginType(LoginType::SocialLogin);
    int coinEvents = 0;
    profile->onPlayerCoinsUpdated.Add([&] { ++coinEvents; });
    profile->AddCoins(100);
    profile->AddScore(50);
    profile->SetSelectedCharacter("male_2");
    // The key must not exist at all, which is stricter than finding an unchanged record. The
    // values live on in the profile, and the coin event still fires.
    EXPECT_FALSE(store().HasKey("player_data"));
    EXPECT_EQ(profile->CurrentCoins(), 100);
    EXPECT_EQ(profile->CurrentScore(), 50);
    EXPECT_EQ(coinEvents, 1);
}

TEST_F(PlayerProfileTest, CoinsAndAvatarPictures) {
    profile->SetCurrentCoins(100);
    // Owning exactly the price is enough.
    EXPECT_TRUE(profile->CanBuyThisItem(100));
    EXPECT_FALSE(profile->CanBuyThisItem(101));

    // With no pictures loaded the answer is null. The fallback to the first picture needs a list
    // that is not empty.
    EXPECT_EQ(profile->GetCurrentAvatarSprite(), nullptr);
    for (int i = 1; i <= 6; ++i) profile->avatarSpriteList.push_back(std::make_shared<engine::Texture>());
    // Avatar numbers start at 1, so number 6 is element 5 of the list and number 2 is element 1.
    profile->SetCurrentAvatar(6);
    EXPECT_EQ(profile->GetCurrentAvatarSprite(), profile->avatarSpriteList[5]);
    EXPECT_EQ(profile->GetAvatarSpriteByIndex(2), profile->avatarSpriteList[1]);
    // A number outside the list (for instance from the server) shows the first picture.
    EXPECT_EQ(profile->GetAvatarSpriteByIndex(0), profile->avatarSpriteList[0]);
    EXPECT_EQ(profile->GetAvatarSpriteByIndex(9), profile->avatarSpriteList[0]);
}

TEST_F(PlayerProfileTest, OneProfileLivesAcrossScenesAndALaterCopyRemovesItself) {
    EXPECT_EQ(profile->gameObject().name(), "PlayerProfile");
    EXPECT_TRUE(profile->gameObject().keptAcrossScenes());
    EXPECT_EQ(profile->GetLoginType(), LoginType::None);
    EXPECT_EQ(PlayerProfile::Instance(), profile);

    auto* copy = engine::GameObject::Create("scene copy");
    copy->AddComponent<PlayerProfile>();
    // The check on the copy comes after a frame, which gives the engine the chance to carry out
    // the removal.
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(engine::IsAlive(copy));
    EXPECT_EQ(PlayerProfile::Instance(), profile);
}

TEST_F(PlayerProfileTest, AProfilePlacedInTheSceneBecomesTheInstance) {
    // The fixture's profile is gone after this line, so the pointer must not be used for the rest
    // of the test. A component added by hand then takes the free place.
    engine::Engine::Current().DestroyImmediate(&profile->gameObject());
    auto* placed = engine::GameObject::Create("placed")->AddComponent<PlayerProfile>();
    EXPECT_EQ(PlayerProfile::Instance(), placed);
}

// The record set aside is only claimed kept when the store wrote it: here another process holds
// the file, so the store keeps to memory and the claim would be false.
TEST_F(PlayerProfileTest, AnUnreadableRecordIsOnlyReportedKeptAsideWhenTheStoreSavedIt) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time apart, and removing the directory
    // first clears anything left under that name.
    fs::path dir = fs::temp_directory_path() / ("profile-unreadable-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        // This store is a temporary, destroyed at the end of the statement, so it is closed before
        // the second connection opens the file.
        engine::SettingsStore(dir / "settings.db").SetString("player_data", "{not json");
        testing_support::OtherSqliteConnection other(dir / "settings.db");
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so
        // the store opened next finds the file already held.
        ASSERT_TRUE(other.Hold("BEGIN IMMEDIATE"));
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(dir / "settings.db"));
        ASSERT_FALSE(store().saving());

        engine::LogCapture log;
        profile->SetLoginType(LoginType::GuestLogin);
        profile->LoadData();
        // The broken record is replaced by a new guest, whose id is at least 111111, and loading
        // goes on.
        EXPECT_GE(profile->playerData.id, 111111);
        EXPECT_FALSE(log.Contains("it was kept as player_data.unreadable"));
        EXPECT_TRUE(log.Contains("could not be kept as player_data.unreadable"));
        // The file store is replaced here, and the end of the block closes the other connection,
        // both before the directory is deleted.
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
    }
    fs::remove_all(dir);
}

}  // namespace
