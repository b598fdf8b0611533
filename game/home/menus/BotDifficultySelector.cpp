/*
 * Steps the bot difficulty on each press and mirrors it in a label. The settings store is the only
 * source: a press reads the stored value, writes back what Next gives, and Show reads it again, so
 * no copy is kept here.
 */
#include "game/home/menus/BotDifficultySelector.h"

#include <cctype>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

BotDifficulty BotDifficultySelector::Next(BotDifficulty difficulty) {
    switch (difficulty) {
        case BotDifficulty::Easy: return BotDifficulty::Normal;
        case BotDifficulty::Normal: return BotDifficulty::Hard;
        case BotDifficulty::Hard: break;
    }
    return BotDifficulty::Easy;
}

std::string BotDifficultySelector::LabelFor(BotDifficulty difficulty) {
    std::string name = BotDifficultyChoice::Name(difficulty);
    // toupper needs a value in the unsigned char range; passing a negative char would be undefined
    // behaviour.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "BOT: " + name;
}

void BotDifficultySelector::Start() {
    Show();
    if (button) {
        button->onClick.AddListener([this] {
            BotDifficultyChoice::Store(Next(BotDifficultyChoice::Stored()));
            Show();
        });
    }
}

void BotDifficultySelector::Show() {
    if (label) label->text = LabelFor(BotDifficultyChoice::Stored());
}
