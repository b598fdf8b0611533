/*
 * Puts shot claims before a ShotReferee together with the master's own timed records of ball and
 * hitter, and checks both the verdict and its reason. The main test starts each case from a claim
 * that fits the records, then changes the claim or the records so that one rule is broken or just
 * about kept. The last test covers TimedHistory, the store the referee looks moments up in.
 */
#include "game/match/online/ShotReferee.h"

#include <gtest/gtest.h>

namespace {

// The net along z = 0; Team B's hitter plays from the far half (z > 0), the ball was last
// played by Team A and is coming down towards it.
constexpr double Now = 10000.0;

// Holds one second of records that agree with each other. A claim made from them is acceptable
// until a case alters something.
struct Fixture {
    ShotReferee referee;
    TimedHistory<BallSample> ball;
    TimedHistory<PlayerSample> hitter;
    // Who hit the ball last as of now, passed apart from the history, which tells who had hit it
    // at the claimed moment.
    TeamType lastHitterNow = TeamType::Team_A;

    Fixture() {
        // Gives 51 samples 20 ms apart, from 9000 to 10000. The ball goes from z = 0.5 to 5.5 at 5
        // m/s and counts as bounced after 9800, while the hitter stands still at z = 5.5.
        for (int i = 0; i <= 50; ++i) {
            const double at = Now - 1000.0 + 20.0 * i;
            const float z = 0.5f + 0.1f * static_cast<float>(i);
            ball.Push({at, {1.0f, 1.0f, z}, i > 40 ? 1 : 0, TeamType::Team_A, true, 7});
            hitter.Push({at, {1.5f, 0.0f, 5.5f}, false});
        }
    }

    // Builds the claim from the ball sample nearest to the moment, so contact and bounce count
    // match the record. With none within 30 ms it falls back to the origin and no bounce.
    ShotClaim Claim(double at) const {
        const auto sample = ball.Nearest(at, 30.0);
        return ShotClaim{7, TeamType::Team_B, at, sample ? sample->position : glm::vec3(0.0f), {1.5f, 0.0f, 5.5f}, false,
                         sample ? sample->bounceCount : 0};
    }
};

TEST(ShotRefereeTest, AClaimCountsOnlyWhenItCouldHaveHappened) {
    struct Case {
        const char* what;
        std::function<void(Fixture&, ShotClaim&)> change;
        ShotReferee::Verdict verdict;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"as the hitter saw it, 150 ms ago", [](Fixture&, ShotClaim&) {}, ShotReferee::Verdict::Accepted, ""},
        {"the hitter's flight 60 ms ahead of the master's", [](Fixture& f, ShotClaim& c) {
             // At 5 m/s, 60 ms puts the contact about 0.3 m further on than the master's ball,
             // which must still be accepted.
             c.contact = f.ball.Nearest(c.atMs + 60.0, 10.0)->position;
         }, ShotReferee::Verdict::Accepted, ""},
        {"another rally", [](Fixture&, ShotClaim& c) { c.rally = 6; }, ShotReferee::Verdict::Refused, "not this rally"},
        {"too late", [](Fixture&, ShotClaim& c) { c = Fixture().Claim(Now - 600.0); }, ShotReferee::Verdict::Refused,
         "too late"},
        {"from the future", [](Fixture&, ShotClaim& c) { c.atMs = Now + 500.0; }, ShotReferee::Verdict::Refused,
         "from the future"},
        {"second contact", [](Fixture& f, ShotClaim& c) {
             f.ball.Clear();
             f.ball.Push({c.atMs, c.contact, 0, TeamType::Team_B, true, 7});
         }, ShotReferee::Verdict::Refused, "second contact"},
        {"a partner played it first", [](Fixture& f, ShotClaim&) { f.lastHitterNow = TeamType::Team_B; },
         ShotReferee::Verdict::Refused, "second contact"},
        {"ball dead", [](Fixture& f, ShotClaim& c) {
             f.ball.Clear();
             f.ball.Push({c.atMs, c.contact, 0, TeamType::Team_A, false, 7});
         }, ShotReferee::Verdict::Refused, "ball not in play"},
        {"the hitter stood elsewhere", [](Fixture&, ShotClaim& c) { c.contact.x += 2.0f; c.hitterPosition.x += 2.0f; },
         ShotReferee::Verdict::Refused, "hitter not there"},
        {"the ball was elsewhere, stance moved with it", [](Fixture& f, ShotClaim& c) {
             // The hitter's position is left as recorded, so only the contact, 1 m to the side,
             // disagrees with the master.
             c.contact.x += 1.0f;
             for (int i = 0; i < 5; ++i) f.hitter.Push({Now + i, c.hitterPosition, false});
         }, ShotReferee::Verdict::Refused, "ball not there"},
        {"too far", [](Fixture& f, ShotClaim& c) {
             // The hitter's record is rewritten to match the claim, so the master agrees with both
             // places; what remains is the 4 m between hitter and ball.
             f.hitter.Clear();
             c.hitterPosition = {5.0f, 0.0f, 5.5f};
             f.hitter.Push({c.atMs, c.hitterPosition, false});
         }, ShotReferee::Verdict::Refused, "too far"},
        {"wrong side", [](Fixture& f, ShotClaim& c) {
             // Both records are made to agree with the claim, leaving the hitter's z = -1, on Team
             // A's side of the net, as the ground for refusal.
             f.hitter.Clear();
             c.hitterPosition = {1.0f, 0.0f, -1.0f};
             c.contact = {1.0f, 1.0f, 1.5f};
             f.ball.Clear();
             f.ball.Push({c.atMs, c.contact, 0, TeamType::Team_A, true, 7});
             f.hitter.Push({c.atMs, c.hitterPosition, false});
         }, ShotReferee::Verdict::Refused, "wrong side"},
        {"kitchen volley", [](Fixture& f, ShotClaim& c) {
             // At 9700 the ball has not bounced yet, which makes this a volley; the next case
             // takes 9900, after the bounce, where the kitchen is allowed.
             c = f.Claim(Now - 300.0);
             f.hitter.Clear();
             f.hitter.Push({c.atMs, c.hitterPosition, true});
         }, ShotReferee::Verdict::KitchenFoul, "kitchen volley"},
        {"in the kitchen after the bounce", [](Fixture& f, ShotClaim& c) {
             c = f.Claim(Now - 100.0);
             c.inKitchen = true;
         }, ShotReferee::Verdict::Accepted, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh fixture for each case, since the changes clear and refill its histories.
        Fixture f;
        ShotClaim claim = f.Claim(Now - 150.0);
        k.change(f, claim);
        const ShotReferee::Ruling ruling = f.referee.Judge(claim, Now, 7, f.ball, f.hitter, f.lastHitterNow);
        EXPECT_EQ(ruling.verdict, k.verdict);
        EXPECT_EQ(ruling.reason, k.reason);
    }
}

TEST(ShotRefereeTest, HistoryKeepsItsLengthAndTimeOrder) {
    TimedHistory<PlayerSample> history(100.0);
    for (int i = 0; i < 20; ++i) history.Push({10.0 * i, {static_cast<float>(i), 0, 0}, false});
    // Dropping it matters beyond this stamp: the lookups rely on samples standing in time order.
    history.Push({50.0, {}, false});  // out of order: dropped
    EXPECT_FALSE(history.Nearest(50.0, 5.0));
    ASSERT_TRUE(history.Nearest(186.0, 5.0));
    // The sample at 190 is 4 ms away and within the 5 ms allowed, while 180 is 6 ms away.
    EXPECT_FLOAT_EQ(history.Nearest(186.0, 5.0)->position.x, 19.0f);
    // With the newest at 190 and a length of 100, the stamps 90 to 190 remain, both ends included:
    // 11 samples.
    EXPECT_EQ(history.Between(0.0, 1000.0).size(), 11u);
}

}  // namespace
