#pragma once
#include "engine/core/Component.h"
#include "game/base/profile/BotDifficulty.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The small button on the training card that says how hard the bot plays; each press moves
// to the next difficulty (easy, normal, hard, easy, ...) and keeps it in the settings store.
class BotDifficultySelector : public engine::Component {
public:
    engine::ui::Button* button = nullptr;
    engine::ui::Text* label = nullptr;

    static BotDifficulty Next(BotDifficulty difficulty);
    // The button's text for a difficulty, e.g. "BOT: NORMAL".
    static std::string LabelFor(BotDifficulty difficulty);

protected:
    void Start() override;

private:
    void Show();
};
