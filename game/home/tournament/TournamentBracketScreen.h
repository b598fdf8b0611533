#pragma once
#include "engine/ui/Button.h"
#include "game/screenkit/Screen.h"

class TournamentBracketUI;

// A bracket page kept beside the match-up screen; nothing fills it and its button does nothing.
class TournamentBracketScreen : public CustomScreenNavigation::Screen {
public:
    engine::ui::Button* button = nullptr;
    TournamentBracketUI* quaterFinal_1_Bracket = nullptr;
    TournamentBracketUI* semiFinal_1_Bracket = nullptr;
    TournamentBracketUI* semiFinal_2_Bracket = nullptr;
    TournamentBracketUI* final_Bracket = nullptr;

protected:
    void Start() override {
        if (button) button->onClick.AddListener([] {});
    }
};
