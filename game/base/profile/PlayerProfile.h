#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/base/profile/Singleton.h"
#include "game/base/profile/User.h"
#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/base/vocabulary/LoginType.h"
#include "game/base/vocabulary/NetworkType.h"
#include "game/base/vocabulary/RoomType.h"
#include "game/base/vocabulary/TeamType.h"

namespace engine {
class Texture;
}
class IAvatarRequests;

// Everything the game knows about the local player between screens and scenes: the
// player record, how the player signed in and the choices for the next match. A guest's
// record is written to the settings store ("player_data") at every change.
class PlayerProfile : public Singleton<PlayerProfile> {
public:
    int seatNumber = 0;
    ::GameType GameType = ::GameType::Singles;
    ::TeamType TeamType = ::TeamType::Team_A;
    ::NetworkType NetworkType = ::NetworkType::Offline;
    ::LoginType LoginType = ::LoginType::None;
    RoomType roomType = RoomType::Normal;
    User playerData;
    // Avatar number n is entry n - 1.
    std::vector<std::shared_ptr<engine::Texture>> avatarSpriteList;
    // The tournament round being played: "QF", "SF" or "FF".
    std::string TournamentMatchType;

    HubEvent<> onPlayerCoinsUpdated{"onPlayerCoinsUpdated"};
    HubEvent<> onPlayerAvtarUpdated{"onPlayerAvtarUpdated"};

    // Direct views of the record: no saving, no event.
    int GetPlayerID() const { return playerData.id; }
    void SetPlayerID(int value) { playerData.id = value; }
    std::string GetPlayerName() const { return playerData.name.value_or(""); }
    void SetPlayerName(const std::string& value) { playerData.name = value; }
    int GetPlayerGameWins() const { return playerData.games_won; }
    void SetPlayerGameWins(int value) { playerData.games_won = value; }
    int GetPlayerGameLose() const { return playerData.games_lose; }
    void SetPlayerGameLose(int value) { playerData.games_lose = value; }
    int CurrentAvatar() const { return playerData.avatar; }
    void SetCurrentAvatar(int value) { playerData.avatar = value; }
    int CurrentCoins() const { return playerData.coins; }
    void SetCurrentCoins(int value) { playerData.coins = value; }
    // The experience total, which the game calls the score.
    int CurrentScore() const { return playerData.experience_points; }
    void SetCurrentScore(int value) { playerData.experience_points = value; }
    int TournamentCount() const { return playerData.tournaments_won; }
    void SetTournamentCount(int value) { playerData.tournaments_won = value; }
    std::string GetPlayerAvatar() const { return playerData.selected_avatar.value_or(""); }
    void SetPlayerAvatar(const std::string& value) { playerData.selected_avatar = value; }

    // Prepares the guest profile at a guest sign-in; does nothing for anyone else.
    void LoadData();
    void SavePlayerData();
    void SetPlayerData(const User& user) { playerData = user; }

    void SetLoginType(::LoginType value) { LoginType = value; }
    ::LoginType GetLoginType() const { return LoginType; }
    void SetRoomType(RoomType value) { roomType = value; }
    RoomType GetRoomType() const { return roomType; }
    void SetSeatNumber(int value) { seatNumber = value; }
    int GetSeatNumber() const { return seatNumber; }
    void SetGameType(::GameType value) { GameType = value; }
    ::GameType GetGameType() const { return GameType; }
    void SetTeamType(::TeamType value) { TeamType = value; }
    ::TeamType GetTeamType() const { return TeamType; }
    void SetNetworkType(::NetworkType value) { NetworkType = value; }
    ::NetworkType GetNetworkType() const { return NetworkType; }
    void SetTournamentMatchType(const std::string& value) { TournamentMatchType = value; }
    std::string GetTournamentMatchType() const { return TournamentMatchType; }

    void AddCoins(int value);
    void DeductCoins(int value);
    void AddScore(int value);
    void DeductScore(int value);
    void AddTournamentCount();
    // Takes the totals the backend keeps for a signed-in player (after it refused ours).
    void AdoptServerTotals(int coins, int experience);
    bool CanBuyThisItem(int value) const { return playerData.coins >= value; }

    void SetSelectedCharacter(const std::string& shortCode);
    void SetSelectedOutfit(const std::string& shortCode);
    void SetSelectedPaddle(const std::string& shortCode);
    std::string GetSelectedCharacter() const { return playerData.selected_character.value_or(""); }
    std::string GetSelectedOutfit() const { return playerData.selected_outfit.value_or(""); }
    std::string GetSelectedPaddle() const { return playerData.selected_paddle.value_or(""); }

    // Changes the avatar number through the avatar screen's flow.
    void ChangeAvatar(int newAvatarID);
    // Run after the backend confirmed a signed-in player's new avatar (the home scene goes back one screen).
    std::function<void()> onAvatarChangeConfirmed;
    // Where a signed-in player's avatar change goes; the REST client sets it while alive.
    static inline IAvatarRequests* avatarRequests = nullptr;
    // The picture of the current avatar number; the first picture for a number outside the list.
    std::shared_ptr<engine::Texture> GetCurrentAvatarSprite() const { return GetAvatarSpriteByIndex(playerData.avatar); }
    std::shared_ptr<engine::Texture> GetAvatarSpriteByIndex(int index) const;

private:
    void SaveIfGuest();
};
