/*
 * Fills a player's bracket panel from one of three result formats: two enums, or a status string
 * with an enum or string stage. Each UpdateUI sets name and picture, turns the result into a
 * status text and a fader, then activates the panel. The widgets are optional, and the private
 * setters skip those not set.
 */
#include "game/home/menus/PlayerProfileUI.h"

#include "engine/core/GameObject.h"

void PlayerProfileUI::SetName(const std::string& name) {
    if (playerNameText) playerNameText->text = name;
}

void PlayerProfileUI::SetPicture(std::shared_ptr<engine::Texture> picture) {
    if (profilePictureImage) profilePictureImage->sprite = std::move(picture);
}

void PlayerProfileUI::ShowStatus(bool shown, const std::string& text) {
    if (!matchSataus) return;
    if (shown) matchSataus->text = text;
    matchSataus->gameObject().SetActive(shown);
}

void PlayerProfileUI::ShowFader(bool shown) {
    if (profileFaderImage) profileFaderImage->gameObject().SetActive(shown);
}

void PlayerProfileUI::UpdateUI(const std::string& name, MatchStatus status, TournamentState stage,
                               std::shared_ptr<engine::Texture> picture) {
    SetName(name);
    SetPicture(std::move(picture));
    if (status == MatchStatus::Winner) {
        ShowStatus(false);
    } else if (stage != TournamentState::QuaterFinals && profileFaderImage) {
        // Reached only outside the quarter-finals and with a fader present; otherwise a player who
        // is not the winner keeps the status and fader as they were.
        ShowStatus(true, status == MatchStatus::Looser ? "LOST" : "WAITING");
        ShowFader(true);
    }
    Show();
}

// The stage is ignored here, so LOST or WAITING can show in any round. An empty status gives
// WAITING, "won" removes status and fader, and any other text, such as "lost", gives LOST.
void PlayerProfileUI::UpdateUI(const std::string& name, const std::string& status, TournamentState,
                               std::shared_ptr<engine::Texture> picture, bool isMine) {
    SetPicture(std::move(picture));
    SetName(isMine ? "Me" : name);
    if (status == "won") {
        ShowStatus(false);
        ShowFader(false);
    } else {
        ShowStatus(true, status.empty() ? "WAITING" : "LOST");
        ShowFader(true);
    }
    Show();
}

void PlayerProfileUI::UpdateUI(const std::string& name, const std::string& status, const std::string& stage,
                               std::shared_ptr<engine::Texture> picture) {
    SetName(name);
    SetPicture(std::move(picture));
    if (status == "winner") {
        ShowStatus(false);
    } else if (stage != "QF" && profileFaderImage) {
        // A player who left counts as having lost; other statuses that get here, such as an empty
        // one, show WAITING.
        ShowStatus(true, status == "lost" || status == "leave" ? "LOST" : "WAITING");
        ShowFader(true);
    }
    Show();
}

void PlayerProfileUI::Show() { gameObject().SetActive(true); }

// Empties the panel without deactivating it: the game object and the status text's object keep
// their active state.
void PlayerProfileUI::Hide() {
    if (matchSataus) matchSataus->text.clear();
    if (playerNameText) playerNameText->text.clear();
    SetPicture(defaultSprite);
    ShowFader(false);
}
