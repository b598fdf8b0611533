#pragma once
#include <string>
#include <string_view>

namespace engine {

// What a state is doing: normalised time is 0 at the state's start and 1 at the end of one
// play (it keeps rising while the state loops or holds its last frame).
struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one play
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
    bool IsTag(std::string_view stateTag) const { return tag == stateTag; }
};

}  // namespace engine
