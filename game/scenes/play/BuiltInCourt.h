#pragma once
#include <string_view>

// The shipped assets/play/court.json as it was when the game was built: the play scene's
// values when the file cannot be read at run time.
class BuiltInCourt {
public:
    static std::string_view Json();
};
