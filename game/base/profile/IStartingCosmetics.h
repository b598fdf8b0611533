#pragma once
#include <optional>
#include <string>

// What a new guest starts wearing: the shop catalogue's selected character, that
// character's selected outfit and the selected paddle. Each is empty when the catalogue
// marks none.
struct StartingCosmetics {
    std::optional<std::string> character;
    std::optional<std::string> outfit;
    std::optional<std::string> paddle;
};

// Offered by the shop catalogue, found in the scene by the profile when it makes a new guest.
class IStartingCosmetics {
public:
    virtual ~IStartingCosmetics() = default;
    virtual StartingCosmetics SelectedCosmetics() const = 0;
};
