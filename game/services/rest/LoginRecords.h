#pragma once
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"
#include "game/base/profile/User.h"

struct ResponseData {
    std::optional<User> user;
    std::optional<std::string> access_token;
};
JSON_RECORD(ResponseData, user, access_token)

// The answer of "login" and of most purchases, selections and profile updates.
struct SocialLoginResponse {
    std::optional<ResponseData> data;
    std::optional<std::string> message;
    bool status = false;
};
JSON_RECORD(SocialLoginResponse, data, message, status)
