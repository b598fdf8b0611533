/*
 * Draws one pairing from what the match-up screen hands it: slot contents, the local player's
 * marking and the colour of the line onwards. It looks nothing up itself, so marks and highlight
 * stay as last set until the next call.
 */
#include "game/home/tournament/TournamentBracketUI.h"

#include "game/base/vocabulary/TournamentState.h"
#include "game/home/menus/PlayerProfileUI.h"

void TournamentBracketUI::UpdateBracketData(int playerIndex, const std::string& playerName, const std::string& status,
                                            const std::string&, bool isMine, std::shared_ptr<engine::Texture> playerAvatar) {
    // Parity picks the slot: index 4 gives the first, 5 the second. Two players given indexes of
    // equal parity would overwrite each other.
    const bool second = playerIndex % 2 != 0;
    PlayerProfileUI* slot = second ? player_2_Profile : player_1_Profile;
    engine::ui::Image* backing = second ? player_2_Backing : player_1_Backing;
    if (!slot) return;
    slot->UpdateUI(playerName, status, TournamentState::QuaterFinals, std::move(playerAvatar), isMine);
    if (backing) backing->color = isMine ? mineColor : slotColor;
    if (slot->matchSataus) slot->matchSataus->color = status.empty() ? waitingColor : lostColor;
}

void TournamentBracketUI::SetPathHighlighted(bool highlighted) {
    pathHighlighted_ = highlighted;
    for (engine::ui::Image* segment : pathLine) {
        if (segment) segment->color = highlighted ? pathColor : lineColor;
    }
}

void TournamentBracketUI::ClearMarks() {
    if (player_1_Backing) player_1_Backing->color = slotColor;
    if (player_2_Backing) player_2_Backing->color = slotColor;
}
