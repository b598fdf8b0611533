#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/home/menus/PlayerProfileUI.h"
#include "game/home/tournament/TournamentBracketScreen.h"
#include "game/home/tournament/TournamentBracketUI.h"
#include "game/home/tournament/TournamentHomeScreen.h"
#include "game/home/tournament/TournamentMatchUpScreen.h"
#include "game/scenes/home/HomeLayout.h"
#include "game/scenes/home/ScreenFrame.h"
#include "game/screenkit/DrawnIcons.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"

using engine::ui::TextAnchor;

namespace {

// Canvas units (1920x1080 reference, always 1080 high; everything stays within 430 of the middle,
// below the header, and the stage shrinks on screens narrower than 16:9). Columns from the outside in: quarter-finals,
// semi-finals, the final in the middle; the lines run in the gaps between them.
constexpr glm::vec2 kCard{330.0f, 196.0f};
constexpr glm::vec2 kSlot{312.0f, 84.0f};
constexpr float kSlotOffset = 46.0f;
constexpr float kQuarterX = 775.0f;
constexpr float kSemiX = 400.0f;
constexpr float kMiddleY = 10.0f;
constexpr float kQuarterTopY = 125.0f;
constexpr float kQuarterBottomY = -105.0f;
constexpr float kLine = 6.0f;
constexpr float kHeadingY = 262.0f;

constexpr glm::vec4 kLineColor{0.33f, 0.43f, 0.58f, 1.0f};
constexpr glm::vec4 kMineColor{0.45f, 0.36f, 0.06f, 1.0f};

// One player's slot: backing, avatar, name, status; the fader dims the avatar while the
// player has not gone through.
PlayerProfileUI* Slot(engine::Transform& parent, const std::string& name, float y, engine::ui::Image** backing) {
    auto* panel = MenuKit::Panel(name, parent, {0.5f, 0.5f}, {0.0f, y}, kSlot, Palette::PanelRaised, 26.0f);
    *backing = panel;
    auto* slot = panel->gameObject().AddComponent<PlayerProfileUI>();
    slot->defaultSprite = DrawnIcons::Person();
    engine::Transform& t = panel->transform();
    slot->profilePictureImage = MenuKit::Icon("Avatar", t, {0.0f, 0.5f}, {46.0f, 0.0f}, 70.0f, slot->defaultSprite);
    slot->profileFaderImage = MenuKit::Panel("Fader", t, {0.0f, 0.5f}, {46.0f, 0.0f}, {70.0f, 70.0f}, Palette::Dim, 35.0f);
    slot->profileFaderImage->gameObject().SetActive(false);
    slot->playerNameText = MenuKit::Label("Name", t, {0.0f, 0.5f}, {196.0f, 14.0f}, {212.0f, 44.0f}, "", 32.0f, Palette::Text,
                                          TextAnchor::MiddleLeft);
    slot->matchSataus = MenuKit::Label("Status", t, {0.0f, 0.5f}, {196.0f, -22.0f}, {212.0f, 32.0f}, "", 23.0f,
                                       Palette::TextMuted, TextAnchor::MiddleLeft);
    slot->matchSataus->gameObject().SetActive(false);
    return slot;
}

// A pairing's card; secondOnTop puts the odd slot above, so that the lines from the stage
// before do not cross.
TournamentBracketUI* Card(engine::Transform& parent, const std::string& name, int id, glm::vec2 position, bool secondOnTop) {
    auto* card = MenuKit::Panel(name, parent, {0.5f, 0.5f}, position, kCard, Palette::Panel, 34.0f);
    auto* bracket = card->gameObject().AddComponent<TournamentBracketUI>();
    bracket->id = id;
    bracket->slotColor = Palette::PanelRaised;
    bracket->mineColor = kMineColor;
    bracket->lineColor = kLineColor;
    bracket->pathColor = Palette::Ball;
    bracket->waitingColor = Palette::TextMuted;
    bracket->lostColor = Palette::Coral;
    const float first = secondOnTop ? -kSlotOffset : kSlotOffset;
    bracket->player_1_Profile = Slot(card->transform(), name + "Player1", first, &bracket->player_1_Backing);
    bracket->player_2_Profile = Slot(card->transform(), name + "Player2", -first, &bracket->player_2_Backing);
    return bracket;
}

engine::ui::Image* Segment(engine::Transform& parent, glm::vec2 from, glm::vec2 to) {
    glm::vec2 centre = (from + to) * 0.5f;
    glm::vec2 size{std::abs(to.x - from.x) + kLine, std::abs(to.y - from.y) + kLine};
    auto* rect = MenuKit::Rect("Line", parent, {0.5f, 0.5f}, centre, size);
    auto* image = rect->gameObject().AddComponent<engine::ui::Image>();
    image->color = kLineColor;
    image->raycastTarget = false;
    return image;
}

// A line from a card's side at its middle to a slot of the next stage: across, up or down, across.
void Join(engine::Transform& parent, TournamentBracketUI* from, glm::vec2 start, glm::vec2 end) {
    const float bend = (start.x + end.x) * 0.5f;
    from->pathLine.push_back(Segment(parent, start, {bend, start.y}));
    from->pathLine.push_back(Segment(parent, {bend, start.y}, {bend, end.y}));
    from->pathLine.push_back(Segment(parent, {bend, end.y}, end));
    from->SetPathHighlighted(false);
}

void Heading(engine::Transform& parent, const char* name, float x, const char* text) {
    MenuKit::Label(name, parent, {0.5f, 0.5f}, {x, kHeadingY}, {380.0f, 44.0f}, text, 30.0f, Palette::TextMuted);
}

void BuildMatchUp(HomeLayout& layout) {
    auto* root = ScreenRoot(layout, "TournamentMatchUpScreen", &Palette::Backdrop);
    auto* screen = AddScreen<TournamentMatchUpScreen>(layout, root, ScreensEnum::TournamentMatchUpScreen);
    layout.ui->tournamentScreen = screen;
    layout.ui->tournamentBrackets = screen;
    screen->uiManager = layout.ui;
    // The bracket spans 1880 units: on a narrower screen it shrinks as a whole.
    engine::Transform& t = CentredStage(root->transform(), "BracketStage")->transform();
    // The lines go first so that the cards cover their ends.
    auto* lines = MenuKit::Rect("BracketLines", t, {0.5f, 0.5f}, {0.0f, 0.0f}, {1920.0f, 1080.0f});

    Heading(t, "QuarterFinalsHeadingLeft", -kQuarterX, "QUARTER-FINALS");
    Heading(t, "SemiFinalsHeadingLeft", -kSemiX, "SEMI-FINALS");
    Heading(t, "ChampionHeading", 0.0f, "CHAMPION");
    Heading(t, "SemiFinalsHeadingRight", kSemiX, "SEMI-FINALS");
    Heading(t, "QuarterFinalsHeadingRight", kQuarterX, "QUARTER-FINALS");

    // Quarter-final ids 1 and 2 feed semi-final 1 on the left, 3 and 4 semi-final 2 on the right.
    const glm::vec2 quarters[] = {{-kQuarterX, kQuarterTopY}, {-kQuarterX, kQuarterBottomY},
                                  {kQuarterX, kQuarterTopY}, {kQuarterX, kQuarterBottomY}};
    for (int i = 0; i < 4; ++i) {
        screen->quaterFinal_Bracket.push_back(Card(t, "QuarterFinal" + std::to_string(i + 1), i + 1, quarters[i], false));
    }
    const glm::vec2 semis[] = {{-kSemiX, kMiddleY}, {kSemiX, kMiddleY}};
    for (int i = 0; i < 2; ++i) {
        // Its odd slot holds the winner of the odd quarter-final, drawn above.
        screen->semiFinals_Bracket.push_back(Card(t, "SemiFinal" + std::to_string(i + 1), i + 1, semis[i], true));
    }
    // The winner of semi-final 1 takes the odd slot, on top.
    screen->final_Bracket = Card(t, "Final", 1, {0.0f, kMiddleY}, true);
    MenuKit::Label("FinalHeading", t, {0.5f, 0.5f}, {0.0f, kMiddleY - kCard.y * 0.5f - 26.0f}, {380.0f, 44.0f}, "FINAL", 30.0f,
                   Palette::TextMuted);
    screen->quaterFinal_1_Bracket = screen->quaterFinal_Bracket[0];
    screen->semiFinal_1_Bracket = screen->semiFinals_Bracket[0];

    engine::Transform& l = lines->transform();
    const float halfCard = kCard.x * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const float side = i < 2 ? -1.0f : 1.0f;
        const bool top = i % 2 == 0;
        const float slotY = kMiddleY + (top ? kSlotOffset : -kSlotOffset);
        Join(l, screen->quaterFinal_Bracket[i], {side * (kQuarterX - halfCard), quarters[i].y},
             {side * (kSemiX + halfCard), slotY});
    }
    Join(l, screen->semiFinals_Bracket[0], {-(kSemiX - halfCard), kMiddleY}, {-halfCard, kMiddleY + kSlotOffset});
    Join(l, screen->semiFinals_Bracket[1], {kSemiX - halfCard, kMiddleY}, {halfCard, kMiddleY - kSlotOffset});

    // The winner slot above the final, with a trophy until someone has won.
    const float winnerY = 180.0f;
    auto* podium = MenuKit::Panel("WinnerPlace", t, {0.5f, 0.5f}, {0.0f, winnerY}, {kCard.x, 96.0f}, Palette::Panel, 34.0f);
    MenuKit::Icon("WinnerTrophy", podium->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, 76.0f, DrawnIcons::Trophy(), Palette::Ball);
    screen->final_Bracket->pathLine.push_back(Segment(l, {0.0f, kMiddleY + kCard.y * 0.5f}, {0.0f, winnerY - 48.0f}));
    screen->final_Bracket->SetPathHighlighted(false);
    engine::ui::Image* winnerBacking = nullptr;
    screen->tournamentWinner = Slot(podium->transform(), "TournamentWinner", 0.0f, &winnerBacking);
    winnerBacking->color = Palette::Court;
    screen->tournamentWinner->gameObject().SetActive(false);

    screen->PlayMatchButton = MenuKit::Button("PlayMatchButton", t, {0.5f, 0.5f}, {0.0f, -300.0f}, {480.0f, 110.0f}, "PLAY MATCH",
                                              Palette::Court, DrawnIcons::Play());
    screen->PlayMatchButton->gameObject().SetActive(false);
    screen->statusText = MenuKit::Label("TournamentStatus", t, {0.5f, 0.5f}, {0.0f, -420.0f}, {1200.0f, 48.0f}, "", 32.0f,
                                        Palette::Text);
}

void BuildBracketPages(HomeLayout& layout) {
    // Registered under no screen of their own: nothing navigates to them.
    auto* bracketRoot = ScreenRoot(layout, "TournamentBracketScreen", &Palette::Backdrop);
    auto* bracket = bracketRoot->AddComponent<TournamentBracketScreen>();
    bracket->button = MenuKit::Button("BracketButton", bracketRoot->transform(), {0.5f, 0.0f}, {0.0f, 120.0f}, {420.0f, 110.0f},
                                      "OK", Palette::Court);
    auto* homeRoot = ScreenRoot(layout, "TournamentHomeScreen", &Palette::Backdrop);
    auto* home = homeRoot->AddComponent<TournamentHomeScreen>();
    home->startButton = MenuKit::Button("TournamentStartButton", homeRoot->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                        {420.0f, 110.0f}, "START", Palette::Court);
}

}  // namespace

void BuildTournamentScreens(HomeLayout& layout) {
    BuildMatchUp(layout);
    BuildBracketPages(layout);
}
