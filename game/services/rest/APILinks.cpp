/*
 * Supplies the configurable base addresses and turns plain arguments into JSON request bodies. The
 * argument types pick a GetDataObject overload, and inside it the ApiType picks the record, which
 * converts to Body on return. A kind that the overload does not handle raises no error: it yields
 * an empty object through EmptyBody, which also clears the shared apiDataSet.
 */
#include "game/services/rest/APILinks.h"

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"
#include "game/services/rest/RequestRecords.h"

// The configured value has to end in a slash, because APIManager::Request appends the endpoint
// name with nothing in between.
std::string APILinks::BASE_URL_APIs_LIVE() {
    return engine::Configuration::Get("backend.live_url", "http://127.0.0.1:8080/api/user/");
}

std::string APILinks::BASE_URL_APIs_DEV() {
    return engine::Configuration::Get("backend.dev_url", "http://127.0.0.1:8080/velbrook/api/");
}

const char* APILinks::PlatformName(SocialLoginPlatform platform) {
    switch (platform) {
        case SocialLoginPlatform::ios: return "ios";
        case SocialLoginPlatform::androd: return "androd";
        case SocialLoginPlatform::facebook: return "facebook";
        case SocialLoginPlatform::guest: return "guest";
    }
    // Reached only by a value outside the enumerators. A null pointer here would break the string
    // concatenation in GetDataObject.
    return "";
}

APILinks::Body APILinks::EmptyBody() {
    apiDataSet.clear();
    return Body::object();
}

APILinks::Body APILinks::GetDataObject(ApiType type, const std::string& playerName, const std::string& playerID,
                                       const std::string& playerEmail, SocialLoginPlatform platform) {
    if (type != ApiType::SocialLogin) return EmptyBody();
    // The platform goes to the log and not into the body; fb_id takes the player id whichever
    // platform is given.
    engine::Log::Info(std::string("platform ") + PlatformName(platform));
    SocialLoginData data;
    data.fb_id = playerID;
    data.email = playerEmail;
    data.name = playerName;
    return data;
}

APILinks::Body APILinks::GetDataObject(ApiType type, const std::string& shortCode) {
    // Buying and selecting share a record, so only the endpoint tells the backend which of the two
    // is meant.
    switch (type) {
        case ApiType::PurchaseCharacter:
        case ApiType::SelectCharacter: return PurchaseOrSelectCharacter{shortCode};
        case ApiType::PurchasePaddle:
        case ApiType::SelectPaddle: return PurchaseOrSelectPaddle{shortCode};
        default: return EmptyBody();
    }
}

APILinks::Body APILinks::GetDataObject(ApiType type, const std::string& character_shortcode, const std::string& outfit_shortcode) {
    if (type != ApiType::PurchaseOutfit && type != ApiType::SelectOutfit) return EmptyBody();
    return PurchaseOrSelectOutfit{character_shortcode, outfit_shortcode};
}

APILinks::Body APILinks::GetDataObject(ApiType type, int value) {
    switch (type) {
        case ApiType::UpdateCoins: return CoinsData{value};
        case ApiType::UpdateExperiencePoints: return ExperiencePointsData{value};
        case ApiType::UpdateAvatar: return AvatarData{value};
        case ApiType::UpdateTournamentCount: return TournamentCountData{value};
        case ApiType::DeleteAccount: return DeleteAccountData{value, std::nullopt};
        default: return EmptyBody();
    }
}

APILinks::Body APILinks::GetDataObject(ApiType type, int value, const std::string& name, const std::string& profilePicture) {
    if (type != ApiType::GetTournamentData) return EmptyBody();
    return TournamentStartPostingData{value, name, profilePicture};
}

APILinks::Body APILinks::GetDataObject(ApiType type, int score, int coins) {
    if (type != ApiType::UpdateScoreAndCoins) return EmptyBody();
    // The record takes coins first while the parameters start with score: score 120 and coins 30
    // become {30, 120}. Both are int, so the compiler would not notice a swap.
    return ExperiencePointsAndCoinsData{coins, score};
}
