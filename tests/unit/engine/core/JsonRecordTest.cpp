#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"

namespace {

struct Counts {
    int32_t coins = 0;
    std::optional<int32_t> rank;
    uint8_t avatar = 0;
};
JSON_RECORD(Counts, coins, rank, avatar)

constexpr int32_t Most = std::numeric_limits<int32_t>::max();
constexpr int32_t Least = std::numeric_limits<int32_t>::min();

// Numbers past a field's range are held to its nearest end instead of wrapping round, whichever
// way the JSON writes them; numbers inside it are read as they are.
TEST(JsonRecordTest, WholeNumbersAreHeldToTheirFieldsRange) {
    struct Case {
        const char* number;
        int32_t read;
        bool beyond;
    };
    const Case cases[] = {
        {"950", 950, false},
        {"-950", -950, false},
        {"2147483647", Most, false},
        {"-2147483648", Least, false},
        {"12.9", 12, false},
        {"2147483647.5", Most, false},
        {"2147483648", Most, true},
        {"-2147483649", Least, true},
        {"18446744073709551615", Most, true},
        {"-9223372036854775808", Least, true},
        {"1e20", Most, true},
        {"-1e20", Least, true},
        {"1e308", Most, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const std::string number = c.number;
        auto read = engine::json::Read<Counts>(R"({"coins":)" + number + R"(,"rank":)" + number + "}");
        ASSERT_TRUE(read) << c.number;
        EXPECT_EQ(read->coins, c.read) << c.number;
        EXPECT_EQ(read->rank, c.read) << c.number;
        EXPECT_EQ(log.Contains("beyond its range"), c.beyond) << c.number;
    }
    auto small = engine::json::Read<Counts>(R"({"avatar":300})");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->avatar, 255);
    auto negative = engine::json::Read<Counts>(R"({"avatar":-3})");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->avatar, 0);
    // A number written as text is no number: the record does not fit.
    EXPECT_FALSE(engine::json::Read<Counts>(R"({"coins":"950"})"));
}

}  // namespace
