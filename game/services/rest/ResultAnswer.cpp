/*
 * Sorts a response into taken, refused or no answer, which decides whether the outbox drops the
 * entry or keeps it. Transport and status are judged first, then the body, whose expected shape
 * depends on what was sent: a bare tournament count or a login-style record.
 */
#include "game/services/rest/ResultAnswer.h"

#include "game/services/rest/LoginRecords.h"
#include "game/services/rest/RequestFailure.h"
#include "game/services/rest/RequestRecords.h"

namespace {
using Answer = ResultOutbox::Answer;

// Statuses that judge the body itself: sending the same body again gets the same status.
bool RefusesTheBody(long status) { return status == 400 || status == 403 || status == 413 || status == 415 || status == 422; }

bool OnlyTournamentCount(const engine::json::Ordered& sent) { return sent.size() == 1 && sent.contains("tournaments_won"); }
}  // namespace

ResultAnswer ResultAnswer::Of(const engine::net::HttpResponse& r, const std::string& endpoint,
                              const engine::json::Ordered& sent) {
    if (!r.completed) return {Answer::None, RequestFailure::FromResponse(r, endpoint).reason, std::nullopt};
    if (RefusesTheBody(r.status)) return {Answer::Refused, RequestFailure::FromResponse(r, endpoint).reason, std::nullopt};
    // Statuses such as 302, 401 or 500 say nothing about the result itself, so the entry is kept
    // for another try.
    if (r.status < 200 || r.status >= 300) return {Answer::None, "HTTP " + std::to_string(r.status), std::nullopt};

    const std::string unreadable = RequestFailure::Unreadable(r, endpoint).reason;
    if (OnlyTournamentCount(sent)) {
        // The backend answers with the count it keeps, never below what it was sent.
        auto count = engine::json::Read<TournamentCountData>(r.body);
        // The raw JSON is checked for the key as well, because the record's default of 0 cannot
        // tell a missing count from a real zero.
        auto json = engine::json::Ordered::parse(r.body, nullptr, false);
        if (!count || !json.is_object() || !json.contains("tournaments_won")) return {Answer::None, unreadable, std::nullopt};
        // With 5 sent, an answer of 4 leaves the entry waiting, while 5 or 6 counts as taken.
        if (count->tournaments_won < sent["tournaments_won"].get<int>())
            return {Answer::None, "the answer holds a lower tournament count", std::nullopt};
        return {Answer::Taken, "", std::nullopt};
    }
    auto record = engine::json::Read<SocialLoginResponse>(r.body);
    // The user record is required even for a refusal, since the caller may take over the totals in
    // it.
    if (!record || !record->data || !record->data->user) return {Answer::None, unreadable, std::nullopt};
    if (record->status) return {Answer::Taken, "", std::nullopt};
    return {Answer::Refused, record->message.value_or("no reason given"), record->data->user};
}
