#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every full-screen page of the menus and the match. Value 3 names no screen.
enum class ScreensEnum : int32_t {
    SplashScreen = 0,
    LoginScreen = 1,
    HomeScreen = 2,
    TournamentMatchUpScreen = 4,
    MatchFoundScreen = 5,
    GameModeScreen = 6,
    ShopScreen = 7,
    SettingsScreen = 8,
    AvatarScreen = 9,
    LeaderboardScreen = 10,
    CreditScreen = 11,
    GameOver = 12,
    GamePlay = 13,
    CharacterSelection = 14,
    OutfitSelection = 15,
};

// The enumerator's own name ("HomeScreen"), and back.
std::string ScreensEnumName(ScreensEnum screen);
std::optional<ScreensEnum> ParseScreensEnum(std::string_view name);
