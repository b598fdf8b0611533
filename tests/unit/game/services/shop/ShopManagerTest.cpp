/*
 * Drives the shop and the player profile through guest and signed-in purchases, with an in-memory
 * settings store in place of a file. A purchase goes from the shop to the profile's coins, then to
 * the catalogue flags, and for guests into the store under "shop_data" and "player_data". Its
 * outcome comes back through a callback. The catalogue must be in place before a purchase, so
 * tests call LoadData or assign the default catalogue first. The profile is a singleton, so the
 * fixture sets the fields it relies on before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "FrameDriver.h"
#include "TinyHttpServer.h"
#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/http/HttpClient.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/CharacterSelectionData.h"
#include "game/services/shop/ShopManager.h"

namespace {

// The engine is a plain member, so it is constructed before SetUp creates game objects and is
// still there while the test body runs.
class ShopManagerTest : public ::testing::Test {
protected:
    // A new in-memory store per test keeps one test's purchases out of the next. The previews get
    // ids 0 to 5 in list order, so female_2 has id 4, the same position it has in the stored
    // catalogue.
    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        profile = PlayerProfile::Instance();
        profile->SetLoginType(LoginType::GuestLogin);
        profile->playerData.coins = 1000;
        profile->playerData.selected_character = "male_1";
        shop = engine::GameObject::Create("ShopManager")->AddComponent<ShopManager>();
        int id = 0;
        for (const char* code : {"male_1", "male_2", "male_3", "female_1", "female_2", "female_3"}) {
            auto* preview = engine::GameObject::Create(code)->AddComponent<CharacterSelectionData>();
            preview->id = id++;
            preview->characterShortCode = code;
            shop->characterSelectionDataList.push_back(preview);
        }
    }
    // The reference points into the live catalogue, so do not hold it across an assignment to
    // shopData_Ref or a LoadData call. An unknown code throws, which fails the test.
    const CharacterData& Character(const char* code) {
        for (auto& c : shop->shopData_Ref.characters)
            if (c.shortcode == code) return c;
        throw std::runtime_error("no such character");
    }
    // Parses the saved text anew on each call, so it shows what was written to the store and not
    // what the shop holds in memory.
    std::optional<ShopData> Stored() {
        return engine::json::Read<ShopData>(engine::SettingsStore::Default().GetString("shop_data"));
    }
    // Has three states: empty means the callback has not run, otherwise it holds the reported
    // outcome. Reset it before checking that a later call reports nothing.
    std::optional<bool> result;
    ShopManager::Result record = [this](bool ok) { result = ok; };

    engine::Engine engine;
    PlayerProfile* profile = nullptr;
    ShopManager* shop = nullptr;
};

TEST_F(ShopManagerTest, NewGuestBuysACharacterWithoutSelectingIt) {
    shop->LoadData();
    EXPECT_FALSE(engine::SettingsStore::Default().HasKey("shop_data"));  // nothing saved by loading
    // rfind with position 0 can match only at the start, so a result of 0 means the JSON begins
    // with this text. That pins the field order and spelling of the saved format.
    EXPECT_EQ(engine::json::Write(shop->shopData_Ref).rfind(R"({"paddles":[{"isSelected":true,"isPurchased":true,"id":0,"price":100,"shortcode":"paddle_1"})", 0), 0u);
    EXPECT_EQ(shop->GetSelectedCharacter()->characterShortCode, "male_1");

    // The first call on an unowned character buys it and leaves the selection alone: 1000 - 100 =
    // 900 coins, with male_1 still selected.
    shop->PurchaseOrSelectCharacter("female_2", record);
    EXPECT_EQ(result, true);
    EXPECT_EQ(profile->CurrentCoins(), 900);
    EXPECT_TRUE(Character("female_2").isPurchased);
    EXPECT_FALSE(Character("female_2").isSelected);
    EXPECT_TRUE(Character("male_1").isSelected);
    ASSERT_TRUE(Stored());
    EXPECT_TRUE(Stored()->characters[4].isPurchased);
    EXPECT_EQ(engine::json::Read<User>(engine::SettingsStore::Default().GetString("player_data"))->coins, 900);

    // A second start reads the stored catalogue instead of the default one.
    shop->shopData_Ref = ShopData{};
    shop->LoadData();
    EXPECT_TRUE(Character("female_2").isPurchased);
}

TEST_F(ShopManagerTest, TooFewCoinsBuysNothingButOwnedItemsCanStillBeSelected) {
    shop->LoadData();
    profile->playerData.coins = 40;
    // The capture has to exist before the purchase, or the message would be logged unseen.
    engine::LogCapture log;
    shop->PurchaseOrSelectOutfit("outfit_2", record);
    EXPECT_TRUE(log.Contains("Show insufficient coins"));
    // On an optional this checks that no value is present, so the callback must not have run at
    // all. A reported false would fail here.
    EXPECT_FALSE(result);
    EXPECT_FALSE(Character("male_1").outfits[1].isPurchased);
    EXPECT_EQ(profile->CurrentCoins(), 40);

    // outfit_1 is already owned, so the same call selects it even though 40 coins could not pay
    // for outfit_2.
    shop->PurchaseOrSelectOutfit("outfit_1", record);
    EXPECT_EQ(result, true);
    EXPECT_EQ(profile->GetSelectedOutfit(), "outfit_1");

    // The selection above left true here, which would hide whether the unknown items below report
    // anything.
    result.reset();
    shop->PurchaseOrSelectPaddle("paddle_9", record);
    // This overload takes an id, and 42 lies outside the 0 to 5 handed out in SetUp.
    shop->PurchaseOrSelectCharacter(42, record);
    EXPECT_FALSE(result);
}

TEST_F(ShopManagerTest, OutfitsBelongToTheirCharacter) {
    shop->LoadData();
    shop->PurchaseOrSelectCharacter("male_2", record);   // buy
    shop->PurchaseOrSelectCharacter("male_2", record);   // select
    ASSERT_EQ(shop->GetSelectedCharacter()->characterShortCode, "male_2");
    // Outfits are bought for the selected character, so male_2 had to be bought and selected
    // first.
    shop->PurchaseOrSelectOutfit("outfit_3", record);    // buy
    shop->PurchaseOrSelectOutfit("outfit_3", record);    // select
    // Only the first call of each pair costs coins: 100 for the character and 50 for the outfit
    // leave 850.
    EXPECT_EQ(profile->CurrentCoins(), 1000 - 100 - 50);
    auto selectedOutfit = [](const CharacterData& c) {
        for (auto& o : c.outfits)
            if (o.isSelected) return o.shortCode.value_or("");
        return std::string();
    };
    EXPECT_EQ(selectedOutfit(Character("male_2")), "outfit_3");
    EXPECT_EQ(selectedOutfit(Character("male_1")), "outfit_1");
    // Index 2 is outfit_3. male_1 has its own copy, which must stay unbought.
    EXPECT_FALSE(Character("male_1").outfits[2].isPurchased);
    int selectedCharacters = 0;
    for (auto& c : shop->shopData_Ref.characters) selectedCharacters += c.isSelected;
    EXPECT_EQ(selectedCharacters, 1);
    EXPECT_EQ(profile->GetSelectedCharacter(), "male_2");
    EXPECT_EQ(profile->GetSelectedOutfit(), "outfit_3");
}

TEST_F(ShopManagerTest, SignedInPurchaseRefusedByTheBackendChangesNothing) {
    // The HTTP status is 200 and the refusal sits in the body's status field, so the purchase must
    // be judged by the body.
    testing_support::TinyHttpServer server(200, R"({"data":null,"message":"Not enough coins","status":false})");
    engine::Configuration::Set("backend.dev_url", server.url("/velbrook/api/"));
    engine::GameObject::Create("APIManager")->AddComponent<APIManager>();
    shop->shopData_Ref = ShopManager::DefaultCatalogue();
    // Replaces the guest login from SetUp, which sends the purchase to the backend instead of
    // settling it locally.
    profile->SetLoginType(LoginType::SocialLogin);
    shop->PurchaseOrSelectPaddle("paddle_2", record);
    // The reply arrives while the engine runs, so frames are driven until the callback has filled
    // the result.
    ASSERT_GE(testing_support::RunUntilRealTime(engine, [&] { return result.has_value(); }), 0);
    // Unlike EXPECT_FALSE, this needs a present value of false: the callback ran and reported the
    // refusal.
    EXPECT_EQ(result, false);
    EXPECT_EQ(profile->CurrentCoins(), 1000);
    EXPECT_FALSE(shop->shopData_Ref.paddles[1].isPurchased);
    EXPECT_NE(server.requests().at(0).find(R"({"paddle_shortCode":"paddle_2"})"), std::string::npos);
    // The configuration is static, so the local server's address would otherwise stay set for
    // later tests.
    engine::Configuration::Clear();
}

}  // namespace

namespace {

TEST_F(ShopManagerTest, GuestSignInTakesItsSelectionsFromTheCatalogueAndIsKeptForTheNextStart) {
    // Blanks the values from SetUp, so the ones checked below must come from LoadData.
    profile->playerData = User{};
    shop->LoadData();
    profile->LoadData();
    const User& guest = profile->playerData;
    EXPECT_GE(guest.id, 111111);
    EXPECT_LT(guest.id, 999999);
    EXPECT_EQ(guest.name, "Guest_" + std::to_string(guest.id));
    EXPECT_EQ(guest.coins, 1000);
    EXPECT_EQ(guest.avatar, 1);
    EXPECT_EQ(guest.experience_points, 100);
    EXPECT_EQ(guest.selected_character, "male_1");
    EXPECT_EQ(guest.selected_outfit, "outfit_1");
    EXPECT_EQ(guest.selected_paddle, "paddle_1");
    auto stored = engine::json::Read<User>(engine::SettingsStore::Default().GetString("player_data"));
    ASSERT_TRUE(stored);
    // Comparing the written JSON covers all serialized fields at once.
    EXPECT_EQ(engine::json::Write(*stored), engine::json::Write(guest));

    // The id is copied because guest refers to the live record, which the next line blanks.
    // Getting the same id back then proves it was read from the store.
    int id = guest.id;
    profile->playerData = User{};
    profile->LoadData();
    EXPECT_EQ(profile->playerData.id, id);

    profile->ChangeAvatar(4);
    EXPECT_EQ(engine::json::Read<User>(engine::SettingsStore::Default().GetString("player_data"))->avatar, 4);
}

// The broken text is moved to a second key before a new guest is saved, so the old data is not
// lost.
TEST_F(ShopManagerTest, UnreadableStoredGuestIsKeptAsideAndANewGuestStarts) {
    engine::SettingsStore::Default().SetString("player_data", "{not json");
    shop->LoadData();
    profile->LoadData();
    EXPECT_GE(profile->playerData.id, 111111);
    EXPECT_EQ(engine::SettingsStore::Default().GetString("player_data.unreadable"), "{not json");
}

}  // namespace
