/*
 * Fills a RemotePlayerBuffer with stamped states of a player in steady motion and compares what it
 * returns for a moment with the state that motion gives directly. Because each value changes
 * evenly with time, blending two neighbouring records must reproduce the motion itself, which
 * makes the expected results exact. The tests go from moments among the records to refused
 * records, and then to moments past the newest one.
 */
#include "game/match/online/RemotePlayerBuffer.h"

#include <gtest/gtest.h>

namespace {

// A player running along x at 5 m/s, turning about y, with its sticks moving with it.
RemotePlayerState Running(double atMs) {
    // Stamps are in milliseconds and the motion in seconds: 1050 ms gives s = 1.05 and x = 5.25.
    const float s = static_cast<float>(atMs / 1000.0);
    RemotePlayerState state;
    state.position = {5.0f * s, 0.0f, 1.0f};
    state.rotation = glm::angleAxis(s, glm::vec3(0, 1, 0));
    state.horizontalMove = s;
    state.verticalMove = -s;
    state.horizontalPrecision = 2.0f * s;
    state.verticalPrecision = -2.0f * s;
    return state;
}

// Rotations are compared by their angle, which is enough here as both turn about y. The label
// names the failing case, since the check runs from several places.
void ExpectNear(const RemotePlayerState& got, const RemotePlayerState& want, const char* what) {
    EXPECT_NEAR(got.position.x, want.position.x, 1e-4f) << what;
    EXPECT_NEAR(got.position.z, want.position.z, 1e-4f) << what;
    EXPECT_NEAR(glm::angle(got.rotation), glm::angle(want.rotation), 1e-4f) << what;
    EXPECT_NEAR(got.horizontalMove, want.horizontalMove, 1e-4f) << what;
    EXPECT_NEAR(got.verticalMove, want.verticalMove, 1e-4f) << what;
    EXPECT_NEAR(got.horizontalPrecision, want.horizontalPrecision, 1e-4f) << what;
    EXPECT_NEAR(got.verticalPrecision, want.verticalPrecision, 1e-4f) << what;
}

TEST(RemotePlayerBuffer, DrawsTheStateBetweenTheTwoAroundTheMoment) {
    RemotePlayerBuffer buffer;
    EXPECT_FALSE(buffer.At(1000).has_value()) << "nothing to draw before the first record";
    // Records 50 ms apart, the one of 1150 lost.
    for (double t : {1000.0, 1050.0, 1100.0, 1200.0, 1250.0}) ASSERT_TRUE(buffer.Add(t, Running(t)));
    // The gap case lies between the records of 1100 and 1200, 0.3 of the way along: x goes from
    // 5.5 to 6.0, so 5.65 is due, the same as Running(1130).
    struct Case {
        const char* what;
        double at;
        RemotePlayerState want;
    };
    const Case cases[] = {
        {"on a record", 1050, Running(1050)},
        {"between two records", 1025, Running(1025)},
        {"across the gap of a lost record", 1130, Running(1130)},
        {"before the oldest: held", 900, Running(1000)},
    };
    for (const Case& c : cases) {
        const auto got = buffer.At(c.at);
        ASSERT_TRUE(got.has_value()) << c.what;
        ExpectNear(*got, c.want, c.what);
    }
}

TEST(RemotePlayerBuffer, LateAndRepeatedRecordsAreDropped) {
    RemotePlayerBuffer buffer;
    ASSERT_TRUE(buffer.Add(1000, Running(1000)));
    ASSERT_TRUE(buffer.Add(1100, Running(1100)));
    // The stray state sits at x = 25, far from the 5.25 due at 1050, so keeping it under either
    // stamp would show in the last check.
    RemotePlayerState stray = Running(5000);
    EXPECT_FALSE(buffer.Add(1050, stray)) << "older than the newest";
    EXPECT_FALSE(buffer.Add(1100, stray)) << "the same moment again";
    EXPECT_EQ(buffer.NewestStampMs(), 1100);
    ExpectNear(*buffer.At(1050), Running(1050), "the dropped records left no trace");
}

TEST(RemotePlayerBuffer, RunsOnBrieflyPastTheNewestRecordThenHolds) {
    RemotePlayerBuffer buffer;
    buffer.Add(1000, Running(1000));
    buffer.Add(1050, Running(1050));
    const RemotePlayerState newest = Running(1050);

    // Half the limit keeps the moment inside the stretch where position still moves on; sticks and
    // rotation must already stand at the newest record's values.
    const auto shortlyAfter = buffer.At(1050 + RemotePlayerBuffer::MaxExtrapolationMs / 2);
    ASSERT_TRUE(shortlyAfter.has_value());
    EXPECT_NEAR(shortlyAfter->position.x, Running(1050 + RemotePlayerBuffer::MaxExtrapolationMs / 2).position.x, 1e-4f)
        << "carried on at the last speed";
    EXPECT_NEAR(shortlyAfter->horizontalMove, newest.horizontalMove, 1e-6f) << "the sticks are not guessed";
    EXPECT_NEAR(glm::angle(shortlyAfter->rotation), glm::angle(newest.rotation), 1e-5f);

    // Past the limit the position stays where the run reached it. The first moment tried is the
    // limit itself, the others lie well beyond, and all must give the same x.
    const float heldAt = Running(1050 + RemotePlayerBuffer::MaxExtrapolationMs).position.x;
    for (double later : {RemotePlayerBuffer::MaxExtrapolationMs, 1000.0, 60'000.0}) {
        EXPECT_NEAR(buffer.At(1050 + later)->position.x, heldAt, 1e-4f) << later << " ms past the newest record";
    }

    // A jump (the player put back on its spot) is not carried on.
    RemotePlayerState putBack = newest;
    // From x = 5.25 to -6 in 50 ms would be 225 m/s. Carrying that on for another 50 ms would
    // throw the player more than 11 m further.
    putBack.position = {-6.0f, 0.0f, 1.0f};
    buffer.Add(1100, putBack);
    EXPECT_NEAR(buffer.At(1150)->position.x, -6.0f, 1e-4f);

    // A single record is all there is to draw.
    RemotePlayerBuffer single;
    // One record gives no speed to run on with, so 40 ms later the player is still at x = 5.0.
    single.Add(1000, Running(1000));
    ExpectNear(*single.At(1040), Running(1000), "one record only");
}

}  // namespace
