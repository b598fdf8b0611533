#pragma once
#include <optional>
#include <string>

namespace engine {

// One row of the settings table: a key with a string or a float.
struct SettingsRow {
    std::string key;
    int kind = 0;
    std::optional<std::string> text;
    std::optional<double> number;
};

}  // namespace engine
