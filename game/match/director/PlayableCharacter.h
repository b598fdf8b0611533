#pragma once
#include <functional>
#include <string>

#include "game/base/vocabulary/ConstantKeys.h"

// The character a match creates for the local player: the profile's selection, or the
// default character when the selection (empty, or from an old or damaged record) names none
// the match can build, so that the match always has its player.
class PlayableCharacter {
public:
    static constexpr const char* Default = ConstantKeys::MALE_1;

    // `canBuild` tells whether the match has a character of that short code.
    static std::string Choose(const std::string& selected, const std::function<bool(const std::string&)>& canBuild);
};
