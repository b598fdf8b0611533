/*
 * Nests outfits inside their character and gathers characters and paddles in one ShopData, which
 * arrives wrapped in a ShopResponse; JSON_RECORD lists the fields of each struct that take part in
 * JSON.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

// The shop catalogue as the backend sends it and as a guest's copy is stored.

struct PaddleData {
    bool isSelected = false;
    bool isPurchased = false;
    int id = 0;
    int price = 0;
    std::optional<std::string> shortcode;
};
JSON_RECORD(PaddleData, isSelected, isPurchased, id, price, shortcode)

struct OutFitData {
    int id = 0;
    int price = 0;
    // Spelled with a capital C here but shortcode in the paddle and character records, so code
    // that handles several item kinds must use the matching spelling.
    std::optional<std::string> shortCode;
    bool isSelected = false;
    bool isPurchased = false;
};
JSON_RECORD(OutFitData, id, price, shortCode, isSelected, isPurchased)

struct CharacterData {
    int id = 0;
    int price = 0;
    std::optional<std::string> shortcode;
    bool isSelected = false;
    bool isPurchased = false;
    std::vector<OutFitData> outfits;
};
JSON_RECORD(CharacterData, id, price, shortcode, isSelected, isPurchased, outfits)

struct ShopData {
    std::vector<PaddleData> paddles;
    std::vector<CharacterData> characters;
};
JSON_RECORD(ShopData, paddles, characters)

struct ShopResponse {
    bool status = false;
    std::optional<std::string> message;
    std::optional<ShopData> data;
};
JSON_RECORD(ShopResponse, status, message, data)
