/*
 * Checks the small helpers of the engine core: Base64, random numbers, opening web pages, the
 * order of configuration sources, PNG coding and JSON records. Most tests pair a round trip or an
 * accepted value with inputs that must be refused. Random, WebPage and Configuration keep static
 * state, so their tests seed, replace or clear it themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Base64.h"
#include "engine/core/Configuration.h"
#include "engine/core/Image.h"
#include "engine/core/Random.h"
#include "engine/core/WebPage.h"

namespace {
using namespace engine;

TEST(Base64Test, EncodesAndRejects) {
    struct Case { const char* plain; const char* encoded; };
    // The lengths cover each remainder of three bytes. For f, the bits 01100110 split into 011001,
    // which is Z, and 10 filled up with zeros to 100000, which is g; two padding signs complete
    // the group of four.
    for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded);
        auto decoded = Base64::Decode(c.encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
    }
    // In turn: a length that is no multiple of four, a single digit whose six bits make no byte, a
    // sign outside the alphabet, and padding before the end.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg=="}) EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(RandomTest, RangesStayInBoundsAndRepeatWithTheSeed) {
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Whole numbers leave out the upper bound, while the float range below may reach it.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // With 2000 draws from three values each must have turned up, which catches a range that never
    // gives its last value.
    EXPECT_EQ(seen.size(), 3u);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(WebPageTest, OnlyHttpAndHttpsAddressesOpen) {
    std::string opened;
    // Stands in for the real opener, so no browser starts and the address passed on can be
    // examined.
    WebPage::SetOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(WebPage::Open("https://example.test/velbrook/account-deletion"));
    EXPECT_EQ(opened, "https://example.test/velbrook/account-deletion");
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "http://", "https://a b", "ftp://x",
                                "https://x\"; rm -rf /", "-x https://a"}) {
        // Emptied each round, so a leftover address cannot pass for a new call and the check below
        // shows the opener was not reached.
        opened.clear();
        EXPECT_FALSE(WebPage::Open(refused)) << refused;
        EXPECT_TRUE(opened.empty());
    }
    // The opener refers to the local string, so it must be taken out before the test returns.
    WebPage::SetOpener(nullptr);
}

TEST(ConfigurationTest, EnvironmentWinsOverFileWinsOverDefault) {
    auto file = std::filesystem::temp_directory_path() / "pickleball-config-test.json";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(R"({"backend.url": "http://file", "ads.delay": 2.5, "live": true})", f);
        std::fclose(f);
    }
    Configuration::Clear();
    ASSERT_TRUE(Configuration::LoadFile(file));
    EXPECT_EQ(Configuration::Get("backend.url", "x"), "http://file");
    EXPECT_DOUBLE_EQ(Configuration::GetNumber("ads.delay", 0, 0, 10), 2.5);
    EXPECT_TRUE(Configuration::GetBool("live", false));
    EXPECT_EQ(Configuration::Get("missing", "fallback"), "fallback");
    // Set after the file was loaded and still wins, so the environment is consulted when a value
    // is asked for.
    setenv("PICKLEBALL_BACKEND_URL", "http://env", 1);
    EXPECT_EQ(Configuration::Get("backend.url"), "http://env");
    // The environment belongs to the whole process and would otherwise reach later tests.
    unsetenv("PICKLEBALL_BACKEND_URL");
    Configuration::Clear();
    std::filesystem::remove(file);
}

TEST(ImageCodecTest, PngRoundTripAndGarbageRefused) {
    Image image;
    image.width = 3;
    image.height = 2;
    // Red runs from 0 to 200 in steps of 40, so the six pixels all differ and a swapped row or
    // column would show.
    for (int i = 0; i < 6; ++i) image.pixels.insert(image.pixels.end(), {uint8_t(i * 40), 7, 200, 255});
    auto png = ImageCodec::EncodePng(image);
    ASSERT_GT(png.size(), 8u);
    auto back = ImageCodec::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->pixels, image.pixels);
    EXPECT_FALSE(ImageCodec::Decode({1, 2, 3, 4}));
}

}  // namespace

#include <optional>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace json_record_test {
enum class Side { Left = 0, Right = 1 };
struct Entry {
    int id = 0;
    // Left empty it is written as null, not omitted.
    std::optional<std::string> name;
    Side side = Side::Left;
    std::vector<int> scores;
    bool flag = false;
};
JSON_RECORD(Entry, id, name, side, scores, flag)
struct Outer {
    std::string zeta;
    Entry alpha;
};
JSON_RECORD(Outer, zeta, alpha)

TEST(JsonRecordTest, WritesInDeclarationOrderWithNullsAndReadsLeniently) {
    Outer outer{"z", Entry{7, std::nullopt, Side::Right, {3, 4}, true}};
    // zeta stays ahead of alpha, so keys follow the record and are not sorted, and the enum is
    // written as its number.
    EXPECT_EQ(engine::json::Write(outer), R"({"zeta":"z","alpha":{"id":7,"name":null,"side":1,"scores":[3,4],"flag":true}})");
    // The unknown key extra is skipped, the absent scores stay empty, and null for a plain string
    // leaves its default.
    auto back = engine::json::Read<Outer>(R"({"alpha":{"id":9,"name":"Ann","side":1,"extra":5},"zeta":null})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->alpha.id, 9);
    EXPECT_EQ(back->alpha.name, "Ann");
    EXPECT_EQ(back->alpha.side, Side::Right);
    EXPECT_TRUE(back->alpha.scores.empty());
    EXPECT_EQ(back->zeta, "");
    // Leniency ends at a wrong type: text where a number belongs fails the whole record, even
    // inside a nested one.
    for (const char* bad : {"", "<html>", "[1,2]", R"({"alpha":{"id":"seven"}})"}) EXPECT_FALSE(engine::json::Read<Outer>(bad)) << bad;
}
}  // namespace json_record_test
