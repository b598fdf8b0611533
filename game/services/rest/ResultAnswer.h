#pragma once
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"
#include "engine/net/http/HttpRequest.h"
#include "game/base/profile/User.h"
#include "game/services/rest/ResultOutbox.h"

// What the backend's answer to a result from the outbox means for that result. Only a record
// that says so counts as taken; only a verdict on the result itself (the backend's record with
// a refusal, or a body it cannot accept) counts as refused. Everything else (no connection, a
// time-out, an error page, a redirect, a record of the wrong shape) is no answer at all.
struct ResultAnswer {
    ResultOutbox::Answer answer = ResultOutbox::Answer::None;
    // Why it was refused or brought no answer, for the log and the player.
    std::string reason;
    // With a refusal of totals: the record the backend keeps instead.
    std::optional<User> kept;

    static ResultAnswer Of(const engine::net::HttpResponse& response, const std::string& endpoint,
                           const engine::json::Ordered& sent);
};
