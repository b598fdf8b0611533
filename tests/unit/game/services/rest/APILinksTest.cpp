/*
 * Builds one request body after another with GetDataObject and compares its dumped text with the
 * exact JSON expected. Comparing text fixes the key order and the value types too, such as the
 * image "4" as a string beside the avatar 4 as a number.
 */
#include <gtest/gtest.h>

#include "game/services/rest/APILinks.h"

namespace {
using Type = APILinks::ApiType;

TEST(APILinksTest, BodiesAreTheRecordsOfTheirKind) {
    struct Case { APILinks::Body body; const char* json; };
    // Argument order and key order differ: UpdateScoreAndCoins takes the score first, so (400,
    // 950) becomes 400 experience points and 950 coins, with coins written first. The last two
    // rows pass arguments that have no record for their kind, a number for Leaderboard and a
    // string for UpdateCoins, and get an empty object.
    const Case cases[] = {
        {APILinks::GetDataObject(Type::SocialLogin, "Ann", "1234", "1234@players.test", APILinks::SocialLoginPlatform::facebook),
         R"({"fb_id":"1234","email":"1234@players.test","name":"Ann","avatar":1,"coins":1000,"experience_points":100,"link_account":false})"},
        {APILinks::GetDataObject(Type::UpdateScoreAndCoins, 400, 950), R"({"coins":950,"experience_points":400})"},
        {APILinks::GetDataObject(Type::UpdateTournamentCount, 3), R"({"tournaments_won":3})"},
        {APILinks::GetDataObject(Type::UpdateAvatar, 4), R"({"avatar":4})"},
        {APILinks::GetDataObject(Type::UpdateCoins, 10), R"({"coins":10})"},
        {APILinks::GetDataObject(Type::DeleteAccount, 0), R"({"player_id":0,"token":null})"},
        {APILinks::GetDataObject(Type::GetTournamentData, 77, "Ann", std::to_string(4)), R"({"user_id":77,"name":"Ann","image":"4"})"},
        {APILinks::GetDataObject(Type::SelectOutfit, "male_2", "outfit_3"), R"({"character_shortCode":"male_2","outfit_shortCode":"outfit_3"})"},
        {APILinks::GetDataObject(Type::PurchasePaddle, "paddle_3"), R"({"paddle_shortCode":"paddle_3"})"},
        {APILinks::GetDataObject(Type::SelectCharacter, "female_2"), R"({"character_shortCode":"female_2"})"},
        {APILinks::GetDataObject(Type::Leaderboard, 5), "{}"},
        {APILinks::GetDataObject(Type::UpdateCoins, "male_1"), "{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.body.dump(), c.json);
    // The bodies are handed back to the caller, and building them must leave nothing behind in
    // this shared set.
    EXPECT_TRUE(APILinks::apiDataSet.empty());
}

}  // namespace
