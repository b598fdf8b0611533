#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

struct LeaderboardUser {
    int userRank = 0;
    std::optional<std::string> username;
    int score = 0;
};
JSON_RECORD(LeaderboardUser, userRank, username, score)

struct LeaderboardData {
    std::vector<LeaderboardUser> users;
    std::optional<LeaderboardUser> myUser;
};
JSON_RECORD(LeaderboardData, users, myUser)

// Also the record the account-deletion answer is read into; only its status is used there.
struct LeaderboardResponse {
    bool status = false;
    std::optional<std::string> message;
    std::optional<LeaderboardData> data;
};
JSON_RECORD(LeaderboardResponse, status, message, data)
