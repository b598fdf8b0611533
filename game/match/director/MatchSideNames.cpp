/*
 * Compares the team with the local player's and reads the profile anew at each call; the offline
 * check comes before the game type, so training doubles also give "Bot".
 */
#include "game/match/director/MatchSideNames.h"

#include "game/base/profile/PlayerProfile.h"

std::string MatchSideNames::Of(TeamType team) {
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (team == profile->GetTeamType()) {
        std::string name = profile->GetPlayerName();
        return name.empty() ? "You" : name;
    }
    if (profile->GetNetworkType() == NetworkType::Offline) return "Bot";
    return profile->GetGameType() == GameType::Doubles ? "Opponents" : "Opponent";
}
