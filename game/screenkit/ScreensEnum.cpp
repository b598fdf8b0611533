/*
 * Converts screens to names and back by searching one table, so both directions agree.
 */
#include "game/screenkit/ScreensEnum.h"

#include <array>
#include <utility>

namespace {
// The size is written out by hand, so a new screen needs a row here and a higher count. A count
// above the number of rows would leave a null name, which ParseScreensEnum must not compare.
constexpr std::array<std::pair<ScreensEnum, const char*>, 15> kNames{{
    {ScreensEnum::SplashScreen, "SplashScreen"},
    {ScreensEnum::LoginScreen, "LoginScreen"},
    {ScreensEnum::HomeScreen, "HomeScreen"},
    {ScreensEnum::TournamentMatchUpScreen, "TournamentMatchUpScreen"},
    {ScreensEnum::MatchFoundScreen, "MatchFoundScreen"},
    {ScreensEnum::GameModeScreen, "GameModeScreen"},
    {ScreensEnum::ShopScreen, "ShopScreen"},
    {ScreensEnum::SettingsScreen, "SettingsScreen"},
    {ScreensEnum::AvatarScreen, "AvatarScreen"},
    {ScreensEnum::LeaderboardScreen, "LeaderboardScreen"},
    {ScreensEnum::CreditScreen, "CreditScreen"},
    {ScreensEnum::GameOver, "GameOver"},
    {ScreensEnum::GamePlay, "GamePlay"},
    {ScreensEnum::CharacterSelection, "CharacterSelection"},
    {ScreensEnum::OutfitSelection, "OutfitSelection"},
}};
}  // namespace

std::string ScreensEnumName(ScreensEnum screen) {
    for (const auto& [value, name] : kNames) {
        if (value == screen) return name;
    }
    // A value without a row, such as 3, comes out as "3", which ParseScreensEnum does not read
    // back.
    return std::to_string(static_cast<int>(screen));
}

std::optional<ScreensEnum> ParseScreensEnum(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}
