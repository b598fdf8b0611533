/*
 * Declares a component that shows one player's name, picture and match result, with three UpdateUI
 * overloads told apart by the types of the status and stage arguments.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/vocabulary/MatchStatus.h"
#include "game/base/vocabulary/TournamentState.h"

// One player's panel in a tournament bracket, and the winner panel.
class PlayerProfileUI : public engine::Component {
public:
    // The picture Hide puts back.
    std::shared_ptr<engine::Texture> defaultSprite;
    engine::ui::Image* profilePictureImage = nullptr;
    engine::ui::Image* profileFaderImage = nullptr;
    engine::ui::Text* matchSataus = nullptr;
    engine::ui::Text* playerNameText = nullptr;

    void UpdateUI(const std::string& name, MatchStatus status, TournamentState stage, std::shared_ptr<engine::Texture> picture);
    // isMine replaces the given name with "Me"; the stage has no effect on the result.
    void UpdateUI(const std::string& name, const std::string& status, TournamentState stage,
                  std::shared_ptr<engine::Texture> picture, bool isMine);
    void UpdateUI(const std::string& name, const std::string& status, const std::string& stage,
                  std::shared_ptr<engine::Texture> picture);
    void Show();
    void Hide();

private:
    void SetName(const std::string& name);
    void SetPicture(std::shared_ptr<engine::Texture> picture);
    // text is used only when shown is true.
    void ShowStatus(bool shown, const std::string& text = "");
    void ShowFader(bool shown);
};
