/*
 * Plain records that become the JSON bodies of backend requests. The member names serve as the
 * JSON keys, so renaming a member changes what goes over the wire. The defaults are sent as they
 * stand when a caller leaves a member unset.
 */
#pragma once
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"

// Bodies of the backend's POST requests. Every field is always written; a null string as null.

struct SocialLoginData {
    std::optional<std::string> fb_id;
    std::optional<std::string> email;
    std::optional<std::string> name;
    int avatar = 1;
    // A login body whose caller sets no totals claims these starting values, not zero.
    int coins = 1000;
    int experience_points = 100;
    bool link_account = false;
};
JSON_RECORD(SocialLoginData, fb_id, email, name, avatar, coins, experience_points, link_account)

struct CoinsData {
    int coins = 0;
};
JSON_RECORD(CoinsData, coins)

struct ExperiencePointsData {
    int experience_points = 0;
};
JSON_RECORD(ExperiencePointsData, experience_points)

struct ExperiencePointsAndCoinsData {
    int coins = 0;
    int experience_points = 0;
};
JSON_RECORD(ExperiencePointsAndCoinsData, coins, experience_points)

struct AvatarData {
    int avatar = 0;
};
JSON_RECORD(AvatarData, avatar)

// Also the record the answer of the tournament-count update is read into.
struct TournamentCountData {
    // ResultAnswer looks for this key by name, both in the body sent and in the answer, so the two
    // places have to change together.
    int tournaments_won = 0;
};
JSON_RECORD(TournamentCountData, tournaments_won)

struct DeleteAccountData {
    int player_id = 0;
    std::optional<std::string> token;
};
JSON_RECORD(DeleteAccountData, player_id, token)

struct PurchaseOrSelectCharacter {
    std::optional<std::string> character_shortCode;
};
JSON_RECORD(PurchaseOrSelectCharacter, character_shortCode)

struct PurchaseOrSelectOutfit {
    std::optional<std::string> character_shortCode;
    std::optional<std::string> outfit_shortCode;
};
JSON_RECORD(PurchaseOrSelectOutfit, character_shortCode, outfit_shortCode)

struct PurchaseOrSelectPaddle {
    std::optional<std::string> paddle_shortCode;
};
JSON_RECORD(PurchaseOrSelectPaddle, paddle_shortCode)

struct TournamentStartPostingData {
    // The player's id is called user_id in this body but player_id in the account-deletion body.
    int user_id = 0;
    std::optional<std::string> name;
    std::optional<std::string> image;
};
JSON_RECORD(TournamentStartPostingData, user_id, name, image)
