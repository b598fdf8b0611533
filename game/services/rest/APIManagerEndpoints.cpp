/*
 * Implements the backend operations on top of SendPost and SendGet. An operation pairs an endpoint
 * name with a body from APILinks and goes through PostRecord or GetRecord, which turn the answer
 * into a typed record for the callback or a RequestFailure for onFailed. Purchases first pass
 * through AfterWaitingResults, and the login merges results still waiting in the outbox into the
 * record it shows. A callback gets the record whatever its status, so callers have to check that
 * status themselves.
 */
#include "game/services/rest/APIManager.h"

#include "engine/core/WeakRef.h"
#include "engine/net/http/HttpRequest.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/services/rest/LogExcerpt.h"

using Type = APILinks::ApiType;

namespace {
// Used when an operation gives no success prefix of its own.
const char* const kPostAnswerLine = "POST request successful: ";
const char* const kGetAnswerLine = "Received: ";
const char* const kAvatarNotChanged = "Avatar not changed";

// Prefers the server's own text, cut to an excerpt, and falls back to the failure's reason when
// the transfer did not complete or the body is empty.
void LogFailure(const std::string& prefix, const engine::net::HttpResponse& r, const RequestFailure& failure) {
    engine::Log::Error(prefix + (r.completed && !r.body.empty() ? LogExcerpt::Of(r.body) : failure.reason));
}

// Hands the answer's record to the callback, or the reason there is none to onFailed.
template <class T>
void Deliver(const std::string& endpoint, const engine::net::HttpResponse& r, const std::string& failurePrefix,
             const APIManager::Callback<T>& callback, const APIManager::Failed& onFailed) {
    // ParseResponse also returns true when callback is null, so only an unreadable body gets past
    // this line. One answer therefore never reaches both callback and onFailed.
    if (APIManager::ParseResponse<T>(r.body, callback, endpoint)) return;
    const RequestFailure failure = RequestFailure::Unreadable(r, endpoint);
    LogFailure(failurePrefix, r, failure);
    if (onFailed) onFailed(failure);
}
}  // namespace

// This template is defined here and not in the header, so using it from another source file needs
// an explicit instantiation in this one. T is normally deduced from the callback, which means the
// callback's signature decides how the answer is read.
template <class T>
void APIManager::PostRecord(const std::string& endpoint, const engine::json::Ordered& body, bool showLoader,
                            const std::string& successPrefix, const std::string& failurePrefix, Callback<T> callback,
                            Failed onFailed) {
    // std::in_place builds the JSON inside the optional directly from body, so the optional is
    // never empty and an empty object is sent as {}, not as null.
    SendPost(std::optional<engine::json::Ordered>(std::in_place, body), endpoint, showLoader,
             successPrefix.empty() ? kPostAnswerLine : successPrefix,
             [endpoint, failurePrefix, callback, onFailed](const engine::net::HttpResponse& r) {
                 // An error status goes to onFailed even if its body would be a readable record;
                 // GetRecord treats that case differently.
                 if (r.succeeded()) {
                     Deliver<T>(endpoint, r, failurePrefix, callback, onFailed);
                     return;
                 }
                 const RequestFailure failure = RequestFailure::FromResponse(r, endpoint);
                 LogFailure(failurePrefix, r, failure);
                 if (onFailed) onFailed(failure);
             });
}

// A GET answered with an error status is read like any other answer: its record's status tells.
template <class T>
void APIManager::GetRecord(const std::string& endpoint, const std::string& successPrefix, const std::string& failurePrefix,
                           Callback<T> callback, Failed onFailed) {
    SendGet(endpoint, successPrefix.empty() ? kGetAnswerLine : successPrefix,
            [endpoint, failurePrefix, callback, onFailed](const engine::net::HttpResponse& r) {
                // Tests completed, not succeeded(): a 404 with a readable record reaches callback,
                // and a 404 with an unreadable body ends in onFailed through Deliver.
                if (r.completed) {
                    Deliver<T>(endpoint, r, failurePrefix, callback, onFailed);
                    return;
                }
                const RequestFailure failure = RequestFailure::FromResponse(r, endpoint);
                engine::Log::Error(failurePrefix + "Network Error (" + failure.reason + ")");
                if (onFailed) onFailed(failure);
            });
}

void APIManager::SocialLogin_Call(const std::string& playerName, const std::string& playerID, const std::string& playerEmail,
                                  APILinks::SocialLoginPlatform platform, Callback<SocialLoginResponse> callback, Failed onFailed) {
    auto body = APILinks::GetDataObject(Type::SocialLogin, playerName, playerID, playerEmail, platform);
    // The record the player signs in with shows what the outbox still holds for them, and
    // what it holds goes out as soon as their token is in place.
    auto merged = [self = engine::WeakRef<APIManager>(this), callback = std::move(callback)](const SocialLoginResponse& response) {
        // Copied because the response is const and ApplyWaitingTo writes into the user record.
        SocialLoginResponse shown = response;
        APIManager* api = self.get();
        // Only an accepted login with a user record is merged; a refusal reaches the callback as
        // it came.
        if (api && api->outbox_ && shown.status && shown.data && shown.data->user) api->outbox_->ApplyWaitingTo(*shown.data->user);
        if (callback) callback(shown);
        // The callback may have destroyed the component, so self is resolved again. Sending has to
        // follow the callback, because this method does not store the token from the answer
        // itself.
        if ((api = self.get()) && api->outbox_) api->outbox_->SendWaiting();
    };
    // The record type is named here because it cannot be deduced from a lambda.
    PostRecord<SocialLoginResponse>(APILinks::SOCIAL_LOGIN, body, true, "", "Social Login API call failed: ", std::move(merged),
                                    std::move(onFailed));
}

namespace {
// The backend refuses a total it cannot account for and answers with its own record; the
// profile takes that record's coins and experience, so the game shows what the server keeps.
APIManager::Callback<SocialLoginResponse> AdoptingRefusedTotals(APIManager::Callback<SocialLoginResponse> callback) {
    // The profile is corrected before the wrapped callback runs, so the callback already finds the
    // server's totals. If the game reports 500 coins and the refusal carries 450, the profile is
    // told 450 first. A refusal without a user record has nothing to adopt and is only passed on.
    return [callback = std::move(callback)](const SocialLoginResponse& response) {
        if (!response.status && response.data && response.data->user) {
            const User& kept = *response.data->user;
            engine::Log::Warning("the backend kept its own totals: " + std::to_string(kept.coins) + " coins, " +
                                 std::to_string(kept.experience_points) + " experience");
            PlayerProfile::Instance()->AdoptServerTotals(kept.coins, kept.experience_points);
        }
        if (callback) callback(response);
    };
}
}  // namespace

void APIManager::UpdateCoins_Call(int coins, bool showLoader, Callback<SocialLoginResponse> callback) {
    // The nullptr means that a failed update is logged and nothing more: callback does not run,
    // and the caller is not told.
    PostRecord(APILinks::UPDATE_COINS, APILinks::GetDataObject(Type::UpdateCoins, coins), showLoader,
               "Update  Coins API call success: ", "Update Coins API call failed: ", AdoptingRefusedTotals(std::move(callback)), nullptr);
}

void APIManager::UpdateScoreAndCoins_Call(int score, int coins, bool showLoader, Callback<SocialLoginResponse> callback) {
    // score and coins are both int and have to keep this order to match the GetDataObject
    // overload.
    PostRecord(APILinks::UPDATE_SCORE_AND_COINS, APILinks::GetDataObject(Type::UpdateScoreAndCoins, score, coins), showLoader,
               "", "Update Score and Coins API call failed: ", AdoptingRefusedTotals(std::move(callback)), nullptr);
}

void APIManager::UpdateTournamentCountCall(int count, bool showLoader, Callback<TournamentCountData> callback) {
    // The answer is read as TournamentCountData, which is not the record AdoptingRefusedTotals
    // works on, so the callback goes in unwrapped.
    PostRecord(APILinks::UPDATE_TOURNAMENT_COUNT, APILinks::GetDataObject(Type::UpdateTournamentCount, count), showLoader, "",
               "Update Tournament Count API call failed: ", std::move(callback), nullptr);
}

void APIManager::GetLeaderboard_Call(Callback<LeaderboardResponse> callback, Failed onFailed) {
    // An answer with an error status can arrive through callback too, as long as it fits
    // LeaderboardResponse.
    GetRecord(APILinks::LEADERBOARD, "Leaderboard json: ", "Get Leaderboard API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::GetShop_Call(Callback<ShopResponse> callback, Failed onFailed) {
    GetRecord(APILinks::SHOP, "shop json: ", "Get sHOP API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::PurchaseCharacter_Call(const std::string& shortCode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed) {
    // The lambda copies its arguments because it can run after this method has returned, when the
    // caller's references are no longer valid. It holds this as a plain pointer, so it must not
    // run once the component is destroyed. The captures are const inside it, which is why callback
    // and onFailed are copied on and not moved.
    AfterWaitingResults(APILinks::PURCHASE_CHARACTER, onFailed, [=, this] {
        PostRecord(APILinks::PURCHASE_CHARACTER, APILinks::GetDataObject(Type::PurchaseCharacter, shortCode), showLoader,
                   "Purchase Character Json: ", "Purchase Character API call failed: ", callback, onFailed);
    });
}

void APIManager::SelectCharacter_Call(const std::string& shortCode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed) {
    // Goes out at once: the wait for earlier results is for purchases, whose outcome depends on
    // the coins the backend holds.
    PostRecord(APILinks::SELECT_CHARACTER, APILinks::GetDataObject(Type::SelectCharacter, shortCode), showLoader,
               "Select Character Json: ", "Select Character API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::UpdateAvatar_Call(int avatar, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed) {
    PostRecord(APILinks::UPDATE_AVATAR, APILinks::GetDataObject(Type::UpdateAvatar, avatar), showLoader,
               "Update Avatar Json: ", "Update Avatar API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::RequestAvatarChange(int avatarId, Done done) {
    // Reduces the answer to the one optional that done expects: the avatar id on success, or
    // nothing after an alert. done is called without a null check, so it must hold a function.
    UpdateAvatar_Call(
        avatarId, true,
        [done](const SocialLoginResponse& response) {
            if (response.status && response.data && response.data->user) {
                // Reports the avatar in the server's record, not the requested avatarId, so the
                // caller gets what the backend holds.
                done(response.data->user->avatar);
                return;
            }
            // The backend answered, but with a false status or without a user record, so its own
            // message goes into the alert.
            RequestFailure::Refusal(APILinks::UPDATE_AVATAR, response.message).Alert(kAvatarNotChanged);
            done(std::nullopt);
        },
        [done](const RequestFailure& failure) {
            // PostRecord has already logged this failure, so only the alert is left to do.
            failure.Alert(kAvatarNotChanged);
            done(std::nullopt);
        });
}

void APIManager::PurchaseOutfit_Call(const std::string& character_shortcode, const std::string& outfit_shortcode,
                                     bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed) {
    // onFailed goes to the wait as well as to the request, so a failure can be reported before the
    // purchase itself has been sent.
    AfterWaitingResults(APILinks::PURCHASE_OUTFIT, onFailed, [=, this] {
        PostRecord(APILinks::PURCHASE_OUTFIT, APILinks::GetDataObject(Type::PurchaseOutfit, character_shortcode, outfit_shortcode),
                   showLoader, "Purchase Outfit Json: ", "Purchase Outfit API call failed: ", callback, onFailed);
    });
}

void APIManager::SelectOutfit_Call(const std::string& character_shortcode, const std::string& outfit_shortcode,
                                   bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed) {
    PostRecord(APILinks::SELECT_OUTFIT, APILinks::GetDataObject(Type::SelectOutfit, character_shortcode, outfit_shortcode),
               showLoader, "Select ChaOutfitracter Json: ", "Select Outfit API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::PurchasePaddle_Call(const std::string& paddle_shortcode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed) {
    // Say the backend holds 80 coins and a waiting result raises the total to 130: a paddle
    // costing 100 can be bought only once that result has arrived.
    AfterWaitingResults(APILinks::PURCHASE_PADDLE, onFailed, [=, this] {
        PostRecord(APILinks::PURCHASE_PADDLE, APILinks::GetDataObject(Type::PurchasePaddle, paddle_shortcode), showLoader,
                   "Purchase Paddle Json: ", "Purchase Paddle API call failed: ", callback, onFailed);
    });
}

void APIManager::SelectPaddle_Call(const std::string& paddle_shortcode, bool showLoader, Callback<SocialLoginResponse> callback, Failed onFailed) {
    PostRecord(APILinks::SELECT_PADDLE, APILinks::GetDataObject(Type::SelectPaddle, paddle_shortcode), showLoader,
               "Select Paddle Json: ", "Select Paddle API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::DeleteUserData_Call(int playerID, Callback<LeaderboardResponse> callback, Failed onFailed) {
    // The answer must fit LeaderboardResponse. A success status with a body that does not fit
    // still goes to onFailed, so onFailed alone does not prove that the account remains.
    PostRecord(APILinks::DELETE_ACCOUNT, APILinks::GetDataObject(Type::DeleteAccount, playerID), true, "",
               "Delete Account API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::GetTournamentID_Call(int playerID, const std::string& playerName, const std::string& playerAvatar,
                                      Callback<TournamentGame::TournamentRoot> callback, Failed onFailed) {
    // An int followed by two strings selects the tournament overload; the name comes before the
    // picture.
    PostRecord(APILinks::GET_TOURNAMENT_ID, APILinks::GetDataObject(Type::GetTournamentData, playerID, playerName, playerAvatar),
               true, "", "Get Tournament API call failed: ", std::move(callback), std::move(onFailed));
}

void APIManager::LogOut_Call(std::function<void()> callback, Failed onFailed) {
    // Sent with the body "null" and judged by status alone, since the answer is not parsed.
    // AccessToken is left unchanged here, so dropping it is up to the caller.
    SendPost(std::nullopt, APILinks::LOGOUT, true, kPostAnswerLine, [callback, onFailed](const engine::net::HttpResponse& r) {
        if (r.succeeded()) {
            if (callback) callback();
            return;
        }
        const RequestFailure failure = RequestFailure::FromResponse(r, APILinks::LOGOUT);
        LogFailure("Logout API call failed: ", r, failure);
        if (onFailed) onFailed(failure);
    });
}
