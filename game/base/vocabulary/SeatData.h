#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/JsonRecord.h"

// The seat of one player in an online room.
struct SeatData {
    int32_t SeatNo = 0;
    std::optional<std::string> PhotonUserID;
};
JSON_RECORD(SeatData, SeatNo, PhotonUserID)
