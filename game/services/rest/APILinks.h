/*
 * Holds the static vocabulary of the REST client: request kinds, endpoint names and the builders
 * of bodies. Nothing here ties a kind to its endpoint name, so a caller has to pass a matching
 * pair, the kind to GetDataObject and the name to the method that sends. The only mutable state is
 * apiDataSet, which is shared by the whole program.
 */
#pragma once
#include <map>
#include <string>

#include "engine/core/JsonRecord.h"

// Endpoint names of the backend and the builders of request bodies.
class APILinks {
public:
    // Selects the record inside a GetDataObject overload. The number itself is not written into
    // the body.
    enum class ApiType {
        SocialLogin = 0,
        LinkSocialAccount = 1,
        GetProfile = 2,
        GetShop = 3,
        PurchaseCharacter = 4,
        SelectCharacter = 5,
        PurchaseOutfit = 6,
        SelectOutfit = 7,
        PurchasePaddle = 8,
        SelectPaddle = 9,
        UpdateCoins = 10,
        UpdateScoreAndCoins = 11,
        UpdateExperiencePoints = 12,
        UpdateAvatar = 13,
        Leaderboard = 14,
        UpdateTournamentCount = 15,
        DeleteAccount = 16,
        GetTournamentData = 17,
    };

    // PlatformName returns these spellings unchanged, androd included.
    enum class SocialLoginPlatform { ios = 0, androd = 1, facebook = 2, guest = 3 };

    // The names have no leading slash, since the base address ends with one. APIManager also
    // compares against SOCIAL_LOGIN to decide what stays out of the log, so the login must be sent
    // under this name.
    static inline const std::string SOCIAL_LOGIN = "login";
    static inline const std::string LINK_SOCIAL_ACCOUNT = "linkAccount";
    static inline const std::string GET_PROFILE = "get-profile";
    static inline const std::string SHOP = "get-shop";
    static inline const std::string PURCHASE_CHARACTER = "buy-character";
    static inline const std::string SELECT_CHARACTER = "select-character";
    static inline const std::string PURCHASE_OUTFIT = "buy-outfit";
    static inline const std::string SELECT_OUTFIT = "select-outfit";
    static inline const std::string PURCHASE_PADDLE = "buy-paddle";
    static inline const std::string SELECT_PADDLE = "select-paddle";
    static inline const std::string LOGOUT = "logout";
    // The avatar, coins, score with coins, and tournament count updates share the value
    // "update-profile"; the fields in the body say what changes.
    static inline const std::string UPDATE_AVATAR = "update-profile";
    static inline const std::string UPDATE_COINS = "update-profile";
    static inline const std::string UPDATE_SCORE = "update-score";
    static inline const std::string UPDATE_SCORE_AND_COINS = "update-profile";
    static inline const std::string UPDATE_TOURNAMENT_COUNT = "update-profile";
    static inline const std::string LEADERBOARD = "get-leaderboard";
    static inline const std::string GUEST_LOGIN = "guest-login";
    static inline const std::string ROOMS_TICKET = "rooms-ticket";
    static inline const std::string DELETE_ACCOUNT = "delete-profile";
    static inline const std::string GET_TOURNAMENT_ID = "start-tournament";

    // The base addresses come from configuration ("backend.live_url", "backend.dev_url").
    static std::string BASE_URL_APIs_LIVE();
    static std::string BASE_URL_APIs_DEV();

    // The body built by the last request for a kind its overload does not handle: written as "{}".
    static inline std::map<std::string, std::string> apiDataSet;

    using Body = engine::json::Ordered;
    static Body GetDataObject(ApiType type, const std::string& playerName, const std::string& playerID,
                              const std::string& playerEmail, SocialLoginPlatform platform);
    // Handles buying and selecting a character or a paddle.
    static Body GetDataObject(ApiType type, const std::string& shortCode);
    // Handles buying and selecting an outfit. Both codes are strings, so a swapped order compiles.
    static Body GetDataObject(ApiType type, const std::string& character_shortcode, const std::string& outfit_shortcode);
    // The kind gives value its meaning: coins, experience, an avatar id, a tournament count or,
    // for DeleteAccount, the player's id.
    static Body GetDataObject(ApiType type, int value);
    // Handles GetTournamentData, with the player's id as value.
    static Body GetDataObject(ApiType type, int value, const std::string& name, const std::string& profilePicture);
    static Body GetDataObject(ApiType type, int score, int coins);

    static const char* PlatformName(SocialLoginPlatform platform);

private:
    static Body EmptyBody();
};
