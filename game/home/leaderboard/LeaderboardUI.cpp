/*
 * Writes one player's values into a row's labels, skipping labels that are not set.
 */
#include "game/home/leaderboard/LeaderboardUI.h"

#include "engine/core/GameObject.h"

void LeaderboardUI::UpdateUI(const std::string& name, int rank, int score) {
    if (nameText) nameText->text = name;
    if (winsText) winsText->text = std::to_string(score);
    if (rankText) rankText->text = std::to_string(rank);
}
