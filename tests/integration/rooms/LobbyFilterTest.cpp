/*
 * Drives the lobby filter directly, without a server: a table of readable filters is checked
 * against two property sets, then a list of unreadable ones must fail to parse.
 */
#include "server/rooms/LobbyFilter.h"

#include <gtest/gtest.h>

namespace pickleball::rooms {
namespace {

using engine::rooms::Properties;

TEST(LobbyFilter, MatchesListedProperties) {
  const Properties quick = {{"GameType", std::int64_t{1}}, {"Type", std::int64_t{0}}, {"RoomName", std::string("random")}};
  // This set has no GameType and the other has no Speed, so rows that name those keys also show
  // that a comparison with a missing property is false.
  const Properties named = {{"Type", std::int64_t{1}}, {"RoomName", std::string("t-9")}, {"Speed", 0.5f}};
  struct Case {
    const char* filter;
    bool quickMatches;
    bool namedMatches;
  };
  // A row with a single word or quoted text and no operator matches the set whose RoomName is that
  // text.
  const Case cases[] = {
      {"", true, true},
      {"random", true, false},
      {"'t-9'", false, true},
      {"GameType = 1", true, false},
      {"GameType == 1 AND RoomName = random", true, false},
      {"Type != 0", false, true},
      {"Type <> 0 and RoomName = \"t-9\"", false, true},
      {"Type >= 0", true, true},
      {"Type < 1", true, false},
      {"Speed <= 0.5", false, true},
      {"Speed > 0.5", false, false},
      {"Missing = 1", false, false},
      {"RoomName = 1", false, false},  // text never equals a number
  };
  for (const Case& c : cases) {
    const auto filter = LobbyFilter::Parse(c.filter);
    // Stops here on a failed parse, because the next lines dereference the filter.
    ASSERT_TRUE(filter) << c.filter;
    EXPECT_EQ(filter->Matches(quick), c.quickMatches) << c.filter;
    EXPECT_EQ(filter->Matches(named), c.namedMatches) << c.filter;
  }
}

TEST(LobbyFilter, RejectsWhatItCannotRead) {
  for (const char* bad : {"GameType = = 1", "GameType =", "= 1", "a AND", "a OR b", "'open", "a; DROP TABLE rooms",
                          "Type ! 1", "1 = Type", "x = 1e99999"}) {
    EXPECT_FALSE(LobbyFilter::Parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace pickleball::rooms
