/*
 * Checks how settings are read back: numbers against a range the caller gives, and settings files
 * against a size limit. Values go in through Set, a file or an environment variable and come out
 * through the typed getters, while a LogCapture shows what was reported. The store is static, so
 * the fixture clears it before and after each test to keep values from leaking between them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"

namespace {
using engine::Configuration;

class ConfigurationLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { Configuration::Clear(); }
    void TearDown() override { Configuration::Clear(); }
};

// Seconds, rates and sizes must be finite and in their range: anything else gives the
// caller's default and says so, from the file and from the environment alike.
TEST_F(ConfigurationLimitsTest, NumbersOutsideTheirRangeOrNotFiniteGiveTheDefaultWithALogLine) {
    struct Case {
        const char* text;
        double read;
    };
    const Case cases[] = {
        {"2.5", 2.5}, {"0", 0.0},   {"60", 60.0},  {"1e30", 5.0}, {"inf", 5.0},   {"-inf", 5.0}, {"nan", 5.0},
        {"-1", 5.0},  {"60.01", 5.0}, {"abc", 5.0}, {"2.5s", 5.0}, {" 2.5", 5.0}, {"0x10", 5.0},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        Configuration::Set("ads.show_seconds", c.text);
        EXPECT_EQ(Configuration::GetNumber("ads.show_seconds", 5.0, 0.0, 60.0), c.read) << c.text;
        // No case reads a legitimate 5.0, so the default doubles as the sign of a refusal, and the
        // log line must appear in exactly those cases. Both ends of the range count as inside it:
        // 0 and 60 are read, 60.01 is not.
        const bool refused = log.Contains("configuration ads.show_seconds is '" + std::string(c.text) + "'");
        EXPECT_EQ(refused, c.read == 5.0) << c.text;
    }
    // The variable's name is the key in capitals with the dot turned into an underscore, after a
    // PICKLEBALL_ prefix.
    setenv("PICKLEBALL_ADS_SHOW_SECONDS", "inf", 1);
    EXPECT_EQ(Configuration::GetNumber("ads.show_seconds", 5.0, 0.0, 60.0), 5.0);
    unsetenv("PICKLEBALL_ADS_SHOW_SECONDS");
    EXPECT_EQ(Configuration::GetNumber("unset.key", 5.0, 0.0, 60.0), 5.0);

    // Whole numbers must be written as plain digits: 1e3 is refused although 1000 lies within 64
    // to 16384.
    for (const char* refused : {"1920.5", "99999999999", "-5", "1e3", ""}) {
        Configuration::Set("window.width", refused);
        EXPECT_EQ(Configuration::GetInteger("window.width", 1280, 64, 16384), 1280) << refused;
    }
    Configuration::Set("window.width", "2400");
    EXPECT_EQ(Configuration::GetInteger("window.width", 1280, 64, 16384), 2400);
}

TEST_F(ConfigurationLimitsTest, ASettingsFileOverTheSizeLimitIsRefusedUnread) {
    const auto file = std::filesystem::temp_directory_path() / "pickleball-config-size-test.json";
    // Pads the JSON with x to exactly the given size. That size must be at least head plus tail,
    // or the unsigned subtraction wraps. The temporary stream closes at the end of its statement,
    // so the file is complete before LoadFile sees it.
    auto write = [&](size_t bytes) {
        const std::string head = R"({"backend.url": "http://file", "padding": ")";
        const std::string tail = "\"}";
        std::ofstream(file, std::ios::binary) << head << std::string(bytes - head.size() - tail.size(), 'x') << tail;
    };
    write(Configuration::MaxFileBytes);
    ASSERT_TRUE(Configuration::LoadFile(file));
    EXPECT_EQ(Configuration::Get("backend.url"), "http://file");

    // Without this the address from the first load would still be there and hide whether the
    // second file was read.
    Configuration::Clear();
    write(Configuration::MaxFileBytes + 1);
    engine::LogCapture log;
    EXPECT_FALSE(Configuration::LoadFile(file));
    EXPECT_TRUE(log.Contains("is larger than 1024 KiB"));
    EXPECT_EQ(Configuration::Get("backend.url", "unset"), "unset");
    std::filesystem::remove(file);
}

}  // namespace
