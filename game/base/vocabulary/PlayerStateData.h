/*
 * Holds a match character's state and converts it to and from JSON. Writing and reading are
 * separate functions that share nothing but the key strings, so a new or renamed field must be
 * changed in the struct and in both of them. The speed is the one field converted on its way out;
 * it is read back straight into the float.
 */
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"
#include "game/base/vocabulary/TeamType.h"

// The per-player record of a match character; travels between peers as JSON.
struct PlayerStateData {
    bool isInitialized = false;
    bool inKitchenArea = false;
    bool restrictMovement = false;
    bool isServing = false;
    bool isRecieving = false;
    bool isFirstServer = false;
    int32_t ballServerNumber = 0;
    float playerSpeed = 0.0f;
    // An empty optional means that no code is set, which stays distinct from an empty string.
    std::optional<std::string> shortCode;
    std::optional<std::string> outfitShortCode;
    std::optional<std::string> paddleShortCode;
    // There is no unset team: a default record belongs to Team_A.
    TeamType teamType = TeamType::Team_A;
};

// A float speed is written as its shortest decimal form (6 as 6.0, 0.1 as 0.1), not as
// the widened double.
double PlayerSpeedForJson(float speed);

// The constraint limits this overload to nlohmann's basic_json types, ordered_json included; the
// library finds it by argument-dependent lookup, so it must stay in the namespace of
// PlayerStateData.
template <class BasicJsonType,
          ::nlohmann::detail::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const PlayerStateData& s) {
    // Replaces whatever j held, so no earlier keys survive into the record.
    j = BasicJsonType::object();
    j["isInitialized"] = s.isInitialized;
    j["inKitchenArea"] = s.inKitchenArea;
    j["restrictMovement"] = s.restrictMovement;
    j["isServing"] = s.isServing;
    j["isRecieving"] = s.isRecieving;
    j["isFirstServer"] = s.isFirstServer;
    j["ballServerNumber"] = s.ballServerNumber;
    // Assigning the float directly would widen it, and 0.1 would appear as 0.10000000149011612.
    j["playerSpeed"] = PlayerSpeedForJson(s.playerSpeed);
    j["shortCode"] = s.shortCode;
    j["outfitShortCode"] = s.outfitShortCode;
    j["paddleShortCode"] = s.paddleShortCode;
    // The enum is stored as its number, Team_B as 1, so renumbering TeamType changes the exchanged
    // data.
    j["teamType"] = s.teamType;
}

template <class BasicJsonType,
          ::nlohmann::detail::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void from_json(const BasicJsonType& j, PlayerStateData& s) {
    ::engine::json::RequireObject(j, "PlayerStateData");
    ::engine::json::ReadField(j, "isInitialized", s.isInitialized);
    ::engine::json::ReadField(j, "inKitchenArea", s.inKitchenArea);
    ::engine::json::ReadField(j, "restrictMovement", s.restrictMovement);
    ::engine::json::ReadField(j, "isServing", s.isServing);
    ::engine::json::ReadField(j, "isRecieving", s.isRecieving);
    ::engine::json::ReadField(j, "isFirstServer", s.isFirstServer);
    ::engine::json::ReadField(j, "ballServerNumber", s.ballServerNumber);
    ::engine::json::ReadField(j, "playerSpeed", s.playerSpeed);
    ::engine::json::ReadField(j, "shortCode", s.shortCode);
    ::engine::json::ReadField(j, "outfitShortCode", s.outfitShortCode);
    ::engine::json::ReadField(j, "paddleShortCode", s.paddleShortCode);
    ::engine::json::ReadField(j, "teamType", s.teamType);
}
