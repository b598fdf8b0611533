/*
 * Feeds a ReconnectWatch reported losses and returns at hand-picked times and checks what it
 * answers at later ones. Time reaches the watch as an argument, so no test waits on a clock and
 * each deadline can be probed from both sides. The watch keeps this client's own loss apart from
 * the absences of other members, and the tests cover how the two share the status text and the
 * hold on the rally.
 */
#include "game/match/online/ReconnectWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double Grace = 20.0;
constexpr std::int32_t Opponent = 2, Partner = 3;

TEST(ReconnectWatch, ThisClientIsWaitedForUntilItsGraceEndsAndItsOwnTextWins) {
    ReconnectWatch watch(Grace);
    watch.MemberAway(Opponent, 5.0);
    EXPECT_EQ(watch.StatusText(6.0), ReconnectWatch::OpponentReconnectingText);
    watch.LinkLost(10.0);
    watch.LinkLost(15.0);  // a failed attempt to come back: the grace still runs from the first loss
    EXPECT_EQ(watch.StatusText(11.0), ReconnectWatch::ConnectionLostText) << "its own loss comes first";
    EXPECT_TRUE(watch.HoldRallyStart(29.9));
    EXPECT_FALSE(watch.LocalGraceOver(29.9));
    // The grace includes its last moment as an end: lost at 10.0 with 20.0 of grace, it is over at
    // 30.0 exactly, not at 35.0 from the second report.
    EXPECT_TRUE(watch.LocalGraceOver(30.0));
    watch.LinkBack();
    EXPECT_FALSE(watch.LocalAway());
    EXPECT_FALSE(watch.LocalGraceOver(40.0));
    // The opponent's own grace runs from 5.0 to 25.0, so 24.0 still falls inside it.
    EXPECT_EQ(watch.StatusText(24.0), ReconnectWatch::OpponentReconnectingText) << "the opponent is still away";
}

TEST(ReconnectWatch, AMemberPastItsGraceIsToldOnceAndNoLongerHoldsTheRally) {
    ReconnectWatch watch(Grace);
    watch.MemberAway(Opponent, 10.0);
    watch.MemberAway(Partner, 12.0);
    watch.MemberAway(Opponent, 20.0);  // told twice: the first moment counts
    EXPECT_TRUE(watch.TakeMembersPastGrace(29.9).empty());
    EXPECT_EQ(watch.TakeMembersPastGrace(30.0), std::vector<std::int32_t>{Opponent});
    EXPECT_TRUE(watch.TakeMembersPastGrace(30.5).empty()) << "told once";
    // The partner left at 12.0, so its wait ends at 32.0.
    EXPECT_TRUE(watch.HoldRallyStart(30.5)) << "the partner is still within its grace";
    watch.StopWaitingFor(Partner);
    EXPECT_FALSE(watch.HoldRallyStart(30.5));
    EXPECT_EQ(watch.StatusText(30.5), "");
    EXPECT_TRUE(watch.TakeMembersPastGrace(60.0).empty()) << "a member who came back is not given up";
}

TEST(ReconnectWatch, WithNoGraceNobodyIsWaitedFor) {
    ReconnectWatch watch(0.0);
    watch.LinkLost(1.0);
    watch.MemberAway(Opponent, 1.0);
    // The wait ends at 1.0 + 0.0, the very moment of the loss, so both sides are given up at once.
    EXPECT_FALSE(watch.HoldRallyStart(1.0));
    EXPECT_TRUE(watch.LocalGraceOver(1.0));
    EXPECT_EQ(watch.TakeMembersPastGrace(1.0), std::vector<std::int32_t>{Opponent});
}

}  // namespace
