#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

class PlayerProfileUI;

// One pairing of the tournament bracket: two player slots and the line that leads from the
// pairing to the slot its winner takes in the next stage.
class TournamentBracketUI : public engine::Component {
public:
    // The bracket id of the tournament server's entries this pairing displays.
    int id = 0;
    PlayerProfileUI* player_1_Profile = nullptr;  // even slot index
    PlayerProfileUI* player_2_Profile = nullptr;  // odd slot index
    // The slots' backings, marked for the local player.
    engine::ui::Image* player_1_Backing = nullptr;
    engine::ui::Image* player_2_Backing = nullptr;
    // The segments of the line to the next stage, lit while the local player is on that way.
    std::vector<engine::ui::Image*> pathLine;

    glm::vec4 slotColor{1.0f};
    glm::vec4 mineColor{1.0f};
    glm::vec4 lineColor{1.0f};
    glm::vec4 pathColor{1.0f};
    glm::vec4 waitingColor{1.0f};
    glm::vec4 lostColor{1.0f};

    // Fills the slot of that index (odd: second slot) and shows it; tournament_status is not used.
    void UpdateBracketData(int playerIndex, const std::string& playerName, const std::string& status,
                           const std::string& tournament_status, bool isMine, std::shared_ptr<engine::Texture> playerAvatar);
    void SetPathHighlighted(bool highlighted);
    // Both slots back to their unmarked colour.
    void ClearMarks();
    bool IsPathHighlighted() const { return pathHighlighted_; }

private:
    bool pathHighlighted_ = false;
};
