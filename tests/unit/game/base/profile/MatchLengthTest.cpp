/*
 * Checks in one table how a configured match score is accepted or refused. The argument 11 is the
 * fallback, used when the setting is absent or invalid, and only an invalid one is logged.
 */
#include <gtest/gtest.h>

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"
#include "game/base/profile/MatchLength.h"

namespace {

TEST(MatchLengthTest, TheConfiguredScoreWinsOnlyWhenItIsAWholeNumberInRange) {
    struct Case { const char* configured; int32_t expected; bool complaint; };
    // The accepted range is 1 to 99. The whole text must be digits, so a trailing space or an
    // exponent is refused, and 2147483648 is one more than int32_t holds.
    const Case cases[] = {
        {nullptr, 11, false}, {"3", 3, false},  {"1", 1, false},      {"99", 99, false}, {"0", 11, true},
        {"100", 11, true},    {"-3", 11, true}, {"3.5", 11, true},    {"abc", 11, true}, {"7 ", 11, true},
        {"1e1", 11, true},    {"2147483648", 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured ? c.configured : "(unset)");
        engine::Configuration::Clear();
        if (c.configured) engine::Configuration::Set("match.max_score", c.configured);
        engine::LogCapture log;
        EXPECT_EQ(MatchLength::MaxScore(11), c.expected);
        EXPECT_EQ(log.Contains("match.max_score must be a whole number"), c.complaint);
    }
    engine::Configuration::Clear();
}

}  // namespace
