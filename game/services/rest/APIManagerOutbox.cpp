/*
 * Carries a player's match and tournament totals to the backend by way of the outbox. The report
 * methods hand a body to the outbox, which comes back to SendOutboxEntry when that entry's turn
 * comes; the response is judged by ResultAnswer and the verdict returned through the callback.
 * SignedInPlayer tells whose results may travel under the current token. AfterWaitingResults makes
 * other requests queue behind those results.
 */
#include "engine/core/WeakRef.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/screenkit/PlayerAlerts.h"
#include "game/services/rest/APIManager.h"
#include "game/services/rest/ResultAnswer.h"

using Type = APILinks::ApiType;

namespace {
const char* const kResultNotSaved = "Progress not saved";

std::string Totals(const User& user) {
    return std::to_string(user.coins) + " coins and " + std::to_string(user.experience_points) + " experience";
}
}  // namespace

// Without an outbox or with an id of zero or less the result is logged and dropped, since an entry
// has to belong to a player who can sign in again.
void APIManager::ReportScoreAndCoins(int playerId, int score, int coins) {
    if (!outbox_ || playerId <= 0) {
        engine::Log::Error("no signed-in player to send this match's totals for");
        return;
    }
    outbox_->Add(playerId, APILinks::UPDATE_SCORE_AND_COINS, APILinks::GetDataObject(Type::UpdateScoreAndCoins, score, coins));
}

void APIManager::ReportTournamentCount(int playerId, int count) {
    if (!outbox_ || playerId <= 0) {
        engine::Log::Error("no signed-in player to send the tournament count for");
        return;
    }
    outbox_->Add(playerId, APILinks::UPDATE_TOURNAMENT_COUNT, APILinks::GetDataObject(Type::UpdateTournamentCount, count));
}

std::optional<int> APIManager::SignedInPlayer() const {
    // A token alone is not enough: a guest session stores one in AccessToken as well, so the login
    // type and a positive id are checked too.
    if (AccessToken.empty()) return std::nullopt;
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->GetLoginType() != LoginType::SocialLogin || profile->GetPlayerID() <= 0) return std::nullopt;
    return profile->GetPlayerID();
}

void APIManager::SendOutboxEntry(const OutboxEntry& entry, ResultOutbox::Done done) {
    SendPost(std::optional<engine::json::Ordered>(std::in_place, entry.body), entry.endpoint, false, "POST request successful: ",
             [self = engine::WeakRef<APIManager>(this), entry, done](const engine::net::HttpResponse& r) {
                 const ResultAnswer answer = ResultAnswer::Of(r, entry.endpoint, entry.body);
                 APIManager* api = self.get();
                 // No answer stays a log warning without an alert, because the entry remains in
                 // the outbox and nothing is lost yet.
                 if (answer.answer == ResultOutbox::Answer::None) {
                     engine::Log::Warning("\"" + entry.endpoint + "\" " + entry.body.dump() + " got no answer (" + answer.reason +
                                          "); it is sent again later");
                 } else if (answer.answer == ResultOutbox::Answer::Refused) {
                     engine::Log::Error("the backend refused \"" + entry.endpoint + "\" " + entry.body.dump() + ": " + answer.reason);
                     std::string message = "The server did not take a result of yours (" + answer.reason + ").";
                     // Only the player the entry was made for takes over the record it was refused with.
                     if (answer.kept && api && api->SignedInPlayer() == entry.playerId && answer.kept->id == entry.playerId) {
                         PlayerProfile::Instance()->AdoptServerTotals(answer.kept->coins, answer.kept->experience_points);
                         message += " It keeps " + Totals(*answer.kept) + " for you.";
                     }
                     PlayerAlerts::Show(kResultNotSaved, message);
                 }
                 // The outbox goes with its client; a late answer leaves the entry for the next start.
                 if (api) done(answer.answer);
             });
}

// Runs the request after the player's waiting results are delivered, or at once when there is no
// outbox. If the client is destroyed in the meantime, neither send nor onFailed is called.
void APIManager::AfterWaitingResults(const std::string& endpoint, const Failed& onFailed, std::function<void()> send) {
    if (!outbox_) {
        send();
        return;
    }
    outbox_->WhenDelivered([self = engine::WeakRef<APIManager>(this), endpoint, onFailed, send](bool delivered) {
        if (!self.get()) return;
        if (delivered) {
            send();
            return;
        }
        // Kind Other puts the reason in the player's text: "Something went wrong (results earned
        // earlier could not be sent yet)."
        const RequestFailure failure{RequestFailure::Kind::Other, endpoint, "results earned earlier could not be sent yet"};
        engine::Log::Error("\"" + endpoint + "\" not sent: " + failure.reason);
        if (onFailed) onFailed(failure);
    });
}
