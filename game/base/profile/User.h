/*
 * Describes one player as plain data and registers its fields for JSON, so that one type serves
 * both the stored guest record and the backend's user.
 */
#pragma once
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"

// The player record: the backend's user and the guest's stored "player_data".
struct User {
    int id = 0;
    // Optional text keeps a missing value distinct from an empty one; the profile's getters turn
    // missing into "".
    std::optional<std::string> fb_id;
    std::optional<std::string> name;
    std::optional<std::string> email;
    int coins = 0;
    int rank = 0;
    int avatar = 0;
    int experience_points = 0;
    std::optional<std::string> selected_character;
    std::optional<std::string> selected_outfit;
    std::optional<std::string> selected_paddle;
    std::optional<std::string> selected_avatar;
    int games_won = 0;
    int games_lose = 0;
    int tournaments_won = 0;
    int winning_streak = 0;
};
// A field added to the struct must be listed here as well to be read and written.
JSON_RECORD(User, id, fb_id, name, email, coins, rank, avatar, experience_points, selected_character, selected_outfit,
            selected_paddle, selected_avatar, games_won, games_lose, tournaments_won, winning_streak)
