/*
 * Feeds prepared responses to ResultAnswer::Of together with the body that was sent, and checks
 * whether the result counts as taken, refused or not answered. The distinction matters to the
 * outbox, which keeps an entry on None and removes it on the other two. Totals need the backend's
 * own user record to count as taken, while a tournament count is judged by the number in the
 * answer.
 */
#include <gtest/gtest.h>

#include "game/services/rest/ResultAnswer.h"

namespace {
using Answer = ResultOutbox::Answer;
using Json = engine::json::Ordered;

// Builds a response that arrived in full. The "no connection" case uses a default response with an
// error text instead.
engine::net::HttpResponse Response(long status, std::string body) {
    engine::net::HttpResponse r;
    r.completed = true;
    r.status = status;
    r.body = std::move(body);
    return r;
}

const char* const kUser = R"({"id":7,"coins":1100,"experience_points":150})";

TEST(ResultAnswerTest, OnlyTheBackendsRecordTakesOrRefusesTotals) {
    const Json totals = {{"coins", 1200}, {"experience_points", 200}};
    engine::net::HttpResponse cut;
    cut.error = "Connection refused";
    struct Case {
        const char* what;
        engine::net::HttpResponse response;
        Answer expected;
    };
    // None covers whatever may turn out differently later or did not clearly come from the
    // backend: 5xx, an expired token, redirects even with a valid record, and a 200 lacking the
    // record. A 400 or 403 is a refusal even without a record, while a 200 with status false needs
    // the record to be one.
    const Case cases[] = {
        {"no connection", cut, Answer::None},
        {"server error", Response(500, R"({"status":false,"message":"oops"})"), Answer::None},
        {"database away", Response(503, R"({"status":false,"message":"try again"})"), Answer::None},
        {"token expired", Response(401, R"({"status":false,"message":"Unauthenticated."})"), Answer::None},
        {"not this backend", Response(404, "<html>no</html>"), Answer::None},
        {"redirect", Response(302, ""), Answer::None},
        {"redirect with a record", Response(301, std::string(R"({"status":true,"data":{"user":)") + kUser + "}}"), Answer::None},
        {"garbage", Response(200, "<html>portal</html>"), Answer::None},
        {"wrong types", Response(200, R"({"status":"yes","data":{"user":{"coins":"many"}}})"), Answer::None},
        {"status without a record", Response(200, R"({"status":true})"), Answer::None},
        {"refusal without a record", Response(200, R"({"status":false,"message":"busy"})"), Answer::None},
        {"taken", Response(200, std::string(R"({"status":true,"data":{"user":)") + kUser + "}}"), Answer::Taken},
        {"refused with the kept record",
         Response(200, std::string(R"({"status":false,"message":"Totals refused","data":{"user":)") + kUser + "}}"),
         Answer::Refused},
        {"malformed body", Response(400, R"({"status":false,"message":"body/coins must be integer"})"), Answer::Refused},
        {"another player's", Response(403, R"({"status":false,"message":"Forbidden"})"), Answer::Refused},
    };
    for (const Case& c : cases) {
        const ResultAnswer answer = ResultAnswer::Of(c.response, "update-profile", totals);
        EXPECT_EQ(answer.answer, c.expected) << c.what;
        // An answer that is not Taken must say why.
        if (answer.answer != Answer::Taken) {
            EXPECT_FALSE(answer.reason.empty()) << c.what;
        }
    }
    // Index 12 is the "refused with the kept record" row, counting from 0. A row added above it
    // moves it, and this number has to follow.
    const ResultAnswer refused = ResultAnswer::Of(cases[12].response, "update-profile", totals);
    ASSERT_TRUE(refused.kept);
    EXPECT_EQ(refused.kept->coins, 1100);
    EXPECT_EQ(refused.reason, "Totals refused");
}

TEST(ResultAnswerTest, ATournamentCountIsTakenWhenTheAnswerHoldsAtLeastIt) {
    // With 3 sent, an answer of 3 or 5 shows the count has arrived, and 2 shows it has not. A
    // missing count, the text "3" or a body that is not JSON proves nothing, so the entry would
    // stay waiting.
    const Json count = {{"tournaments_won", 3}};
    EXPECT_EQ(ResultAnswer::Of(Response(200, R"({"tournaments_won":3})"), "update-profile", count).answer, Answer::Taken);
    EXPECT_EQ(ResultAnswer::Of(Response(200, R"({"tournaments_won":5})"), "update-profile", count).answer, Answer::Taken);
    EXPECT_EQ(ResultAnswer::Of(Response(200, R"({"tournaments_won":2})"), "update-profile", count).answer, Answer::None);
    EXPECT_EQ(ResultAnswer::Of(Response(200, R"({})"), "update-profile", count).answer, Answer::None);
    EXPECT_EQ(ResultAnswer::Of(Response(200, R"({"tournaments_won":"3"})"), "update-profile", count).answer, Answer::None);
    EXPECT_EQ(ResultAnswer::Of(Response(200, "<html>"), "update-profile", count).answer, Answer::None);
}

}  // namespace
